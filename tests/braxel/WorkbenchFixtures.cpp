/*
 * Builds plain values for tests, and nothing here opens a file, so the paths put in sounds and
 * sources need not exist. readyViewWithLibrary fills its Library from librarySound, where the
 * index alone decides each field, so a test can work out beforehand which sounds a search or class
 * filter will leave.
 */
#include "WorkbenchFixtures.h"

using namespace marrowick;

namespace qvtest
{
SessionView readyView()
{
    SessionView v;
    v.connection.checked = v.connection.valid = v.connection.stateFound = v.connection.stateWritable = true;
    v.connection.libraryFound = v.connection.libraryWritable = v.connection.engineVerified = v.connection.engineKnown = true;
    v.sessionRestored = true;
    v.connected = v.ready = true;
    return v;
}

SessionView readyViewWithLibrary (int count)
{
    auto v = readyView();
    for (int i = 0; i < count; ++i)
        v.libraryItems.push_back (librarySound (i));
    return v;
}

SoundItem sound (const juce::String& id, bool local, bool kept)
{
    SoundItem s;
    // Cut to exactly 64 characters whatever the id's length: "ab" repeats to 128 and loses half.
    // Ids that repeat to the same text, such as "a" and "aa", get the same artifactId, so sounds
    // in one test need ids that differ after this.
    s.artifactId = juce::String::repeatedString (id, 64).substring (0, 64);
    s.title = "sound " + id;
    s.kept = kept;
    s.cached = local;
    if (local)
        s.file = juce::File ("/cache/" + s.artifactId + ".wav");
    return s;
}

SoundItem librarySound (int i)
{
    // Titles and classes pair up by position, so both arrays must keep eight entries and the same
    // order. 160 sounds give 20 of each pair.
    static const char* const titles[] { "kick_punchy_0f0f0f.wav", "Rain on tin roof", "drum_loop_a1b2c3.wav", "pad-wide_A1B2C3",
                                        "Take 9", "take 10", "Glass shatter", "Warm bass pluck" };
    static const char* const classes[] { "kick", "ambience", "drum", "pad", "", "", "impact", "bass" };
    SoundItem s;
    s.artifactId = juce::String::toHexString (i * 7919 + 17).paddedLeft ('a', 64);
    s.title = titles[i % 8];
    s.sampleClass = classes[i % 8];
    // Days run from 01 to 28 and then start again, so sounds 0 and 28 share a date and tie when
    // sorted by it.
    s.createdAt = "2026-12-" + juce::String (1 + i % 28).paddedLeft ('0', 2) + "T10:00:00Z";
    s.duration = 0.5 + i * 0.75;
    s.channels = i % 3 == 0 ? 2 : 1;
    s.sampleRate = 44100;
    return s;
}

juce::StringArray titlesOf (const std::vector<SoundItem>& sounds)
{
    juce::StringArray titles;
    for (const auto& s : sounds)
        titles.add (s.title);
    return titles;
}

GenerationSource sourceOf (double durationSec, const juce::String& modelId)
{
    GenerationSource s;
    s.artifactId = juce::String::repeatedString ("5", 64);
    s.title = "kick.wav";
    s.modelId = modelId;
    s.duration = durationSec;
    s.file = juce::File ("/sources/kick.wav");
    s.valid = true;
    return s;
}

WorkbenchState loadedState (WorkbenchMode mode, const juce::String& operation)
{
    WorkbenchState s;
    s.mode = mode;
    s.draftsLoaded = true;
    s.options.operation = operation;
    s.prompt = "a short metallic hit";
    s.overlayEnded = true;
    return s;
}
} // namespace qvtest
