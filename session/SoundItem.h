#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// A sound the session knows, named by the SHA-256 of its final WAV.
struct SoundItem
{
    juce::String artifactId;
    juce::String title;
    juce::String sampleClass;
    juce::String createdAt;
    juce::String jobId;
    juce::File file;
    double duration = 0.0;
    double tempo = 0.0;
    double measuredTempo = 0.0;
    int sampleRate = 0;
    int channels = 0;
    bool kept = false;
    bool cached = false;
    juce::StringArray qualityFlags;

    bool operator== (const SoundItem&) const = default;
};

// Fills the item from an engine artifact record (file and cached are left alone); false for an
// invalid record, whose item must not reach any list.
bool readArtifact (const juce::var& record, SoundItem& item);
// The name shown for a sound, in the Library and in LAB's source lists: its title without ".wav",
// without a six-digit lower-case hex tail, without a leading "<class>_", with blanks for "_" and
// "-", first letter upper-cased; the title itself when nothing is left.
juce::String soundDisplayName (const SoundItem& sound);
} // namespace marrowick
