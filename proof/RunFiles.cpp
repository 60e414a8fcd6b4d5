#include "proof/RunFiles.h"

#include "core/AtomicWrite.h"

namespace marrowick
{
juce::String runJsonText (const juce::var& report)
{
    const auto text = juce::JSON::toString (report, false, 15);
    return text.replace ("\r\n", "\n").replace ("\n", "\r\n");
}

bool writeRunBytes (const juce::File& target, const juce::MemoryBlock& bytes)
{
    // The folder may be new; a run creates its output folder, and a file in a subfolder needs it too.
    if (! target.getParentDirectory().createDirectory())
        return false;
    return replaceWithBytes (target, bytes.getData(), bytes.getSize());
}

bool writeRunText (const juce::File& target, const juce::String& text)
{
    const auto utf8 = text.toUTF8();
    return writeRunBytes (target, juce::MemoryBlock (utf8.getAddress(), utf8.sizeInBytes() - 1));
}

bool writeRunJson (const juce::File& target, const juce::var& report) { return writeRunText (target, runJsonText (report)); }
} // namespace marrowick
