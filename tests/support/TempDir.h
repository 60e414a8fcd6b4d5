#pragma once

#include <juce_core/juce_core.h>

namespace qvtest
{
// A fresh folder under the temporary folder, removed with everything in it at the end of the test.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir (const TempDir&) = delete;
    TempDir& operator= (const TempDir&) = delete;

    const juce::File& file() const { return root; }
    juce::File operator/ (const juce::String& relative) const { return root.getChildFile (relative); }
    juce::String path() const { return root.getFullPathName(); }

private:
    juce::File root;
};
} // namespace qvtest
