#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace marrowick::lab
{
// Shows a folder in the system's file browser. The LAB asks through this, so tests answer it
// themselves and the page's component files need no platform service.
class FolderReveal
{
public:
    virtual ~FolderReveal() = default;
    // False when the folder is not there or no file browser could be started.
    virtual bool revealFolder (const juce::File& folder) = 0;
};

// The platform's file browser service.
std::shared_ptr<FolderReveal> makeDesktopFolderReveal();
} // namespace marrowick::lab
