/*
 * Names cache files by artifact id and accepts a file only when its SHA-256 matches and it opens
 * as mono or stereo audio.
 */
#include "session/SoundCache.h"

#include "core/WavChecks.h"
#include "core/ContentId.h"

namespace marrowick
{
juce::File soundCacheFile (const juce::File& clientStateFolder, const juce::String& artifactId)
{
    return clientStateFolder.getChildFile ("cache").getChildFile (artifactId + ".wav");
}

juce::Result verifyCachedAudio (const juce::File& file, const juce::String& expectedSha256)
{
    const auto size = file.getSize();
    // The hash comes last, so a missing, empty or oversized file is refused without being read;
    // exactly 268435456 bytes still passes.
    if (! isContentId (expectedSha256) || ! file.existsAsFile() || size <= 0 || size > maxSoundFileBytes
        || sha256OfFile (file) != expectedSha256)
        return juce::Result::fail ("Audio cache is missing or its content hash changed.");
    if (! isMonoOrStereoWithSamples (openWavReader (file).get()))
        return juce::Result::fail ("Audio is not a supported mono/stereo WAV.");
    return juce::Result::ok();
}
} // namespace marrowick
