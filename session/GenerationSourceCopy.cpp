#include "session/GenerationSourceCopy.h"

#include "session/SoundCache.h"
#include "core/ContentId.h"
#include "core/AtomicWrite.h"

namespace marrowick
{
juce::File privateSourceCopyFile (const juce::File& clientStateFolder, const juce::String& sha256)
{
    return clientStateFolder.getChildFile ("sources").getChildFile (sha256 + ".wav");
}

bool ensurePrivateSourceCopy (const juce::File& clientStateFolder,
                              const juce::String& sha256,
                              const juce::MemoryBlock& bytes,
                              const char* folderFailure,
                              const char* saveFailure,
                              juce::File& copy,
                              juce::String& message)
{
    copy = juce::File();
    const auto target = privateSourceCopyFile (clientStateFolder, sha256);
    juce::String ignored;
    if (verifyCachedAudio (target, sha256, ignored))
    {
        copy = target;
        return true;
    }
    if (clientStateFolder == juce::File() || ! isContentId (sha256) || ! target.getParentDirectory().createDirectory())
    {
        message = folderFailure;
        return false;
    }
    AtomicWrite write (target);
    if (write.write (bytes.getData(), bytes.getSize()).failed() || ! write.moveOverTarget (true))
    {
        message = saveFailure;
        return false;
    }
    copy = target;
    return true;
}
} // namespace marrowick
