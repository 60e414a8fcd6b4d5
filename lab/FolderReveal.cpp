/*
 * Passes a reveal request straight to the platform layer and returns its result unchanged; callers
 * get the class through the factory alone.
 */
#include "lab/FolderReveal.h"

#include "platform/FileBrowser.h"

namespace marrowick::lab
{
namespace
{
class DesktopFolderReveal final : public FolderReveal
{
public:
    bool revealFolder (const juce::File& folder) override { return platform::openFolderInFileBrowser (folder); }
};
} // namespace

std::shared_ptr<FolderReveal> makeDesktopFolderReveal() { return std::make_shared<DesktopFolderReveal>(); }
} // namespace marrowick::lab
