#include "session/SoundCache.h"

#include "core/WavChecks.h"
#include "core/ContentId.h"

namespace marrowick
{
juce::File soundCacheFile (const juce::File& clientStateFolder, const juce::String& artifactId)
{
    return clientStateFolder.getChildFile ("cache").getChildFile (artifactId + ".wav");
}

bool verifyCachedAudio (const juce::File& file, const juce::String& expectedSha256, juce::String& message)
{
    message.clear();
    const auto size = file.getSize();
    if (! isContentId (expectedSha256) || ! file.existsAsFile() || size <= 0 || size > maxSoundFileBytes
        || sha256OfFile (file) != expectedSha256)
    {
        message = "Audio cache is missing or its content hash changed.";
        return false;
    }
    if (! isMonoOrStereoWithSamples (openWavReader (file).get()))
    {
        message = "Audio is not a supported mono/stereo WAV.";
        return false;
    }
    return true;
}
} // namespace marrowick
