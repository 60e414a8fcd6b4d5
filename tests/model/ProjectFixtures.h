/*
 * Builds model values for tests in memory, with ids numbered so that a check can name them. uuid
 * supplies the ids, slotOf the inserts and object the free-form JSON values, and fullProject joins
 * them into one project with varied values, so that a dropped or swapped one can show up after
 * writing and reading. Assets are built before the tracks, whose clips refer to them by sha256.
 * Nothing here touches the disk: a test that saves the project has to create the asset files
 * itself.
 */
#pragma once

#include "model/EffectCatalogue.h"
#include "model/Project.h"

namespace modeltest
{
// A UUID text numbered n, so fixtures can name ids they check.
inline juce::String uuid (int n) { return juce::String::formatted ("00000000-0000-4000-8000-%012d", n); }

// An insert of the given kind with the catalogue's default values.
inline marrowick::lab::InsertSlot slotOf (const char* kind, int n)
{
    marrowick::lab::InsertSlot s;
    s.instanceId = uuid (n);
    s.kind = kind;
    // kind has to name a catalogue entry, because the result of the lookup is dereferenced
    // straight away.
    s.parameters = marrowick::lab::findEffectType (kind)->defaultParameters();
    return s;
}
// Two content ids for fixtures.
inline const juce::String shaA = juce::String::repeatedString ("a", 64);
inline const juce::String shaB = juce::String::repeatedString ("b", 64);

// An object with these members, in this order.
inline juce::var object (std::initializer_list<std::pair<const char*, juce::var>> members)
{
    // The var returned below holds the object by reference count, so copies of the result share
    // this one object and the last of them frees it.
    auto* o = new juce::DynamicObject();
    for (const auto& [name, value] : members)
        o->setProperty (name, value);
    return juce::var (o);
}

// A project with every kind of record the format holds.
inline marrowick::lab::Project fullProject()
{
    using namespace marrowick::lab;
    Project p;
    p.projectId = uuid (1);
    // A two-byte character, quotation marks and a four-byte character put both UTF-8 handling and
    // JSON escaping to work.
    p.title = juce::CharPointer_UTF8 ("Caf\xc3\xa9 \"night\" \xf0\x9f\x8e\xb5");
    p.createdAt = "2026-12-30T10:00:00.000+01:00";
    p.updatedAt = "2026-12-30T11:30:15.250+01:00";
    p.projectSampleRate = 48000;
    p.tempoBpm = 123.456;
    p.hasTimeSignature = true;
    p.numerator = 7;
    p.denominator = 8;
    p.renderRange = RenderRange { 480, 96000 };
    p.revision = 42;
    p.masterGainDb = -3.5;
    p.masterInserts.push_back (slotOf ("osken", 500));
    p.masterEq.on = true;
    p.masterEq.bands[1].gainDb = 2.25;

    Asset a;
    a.sha256 = shaA;
    a.path = "assets/" + shaA + ".wav";
    a.kind = "marrowick-artifact";
    a.sourceName = "Kick";
    a.artifactId = "art-1";
    a.sampleRate = 44100;
    a.channels = 2;
    a.frames = 441000;
    a.extraProvenance = object ({ { "kept", true } });
    // b starts as a copy of a, so whatever must differ is set again below; without the reset of
    // extraProvenance both assets would share one object.
    Asset b = a;
    b.sha256 = shaB;
    b.path = "assets/" + shaB + ".wav";
    b.kind = "local";
    b.sourceName = "";
    b.artifactId = "";
    b.channels = 1;
    b.sampleRate = 48000;
    b.frames = 48000;
    b.extraProvenance = juce::var();
    p.assets = { a, b };

    Track t1;
    t1.trackId = uuid (10);
    t1.name = "Drums";
    t1.colorToken = "cyan";
    t1.gainDb = 1.5;
    t1.pan = -0.25;
    t1.mute = true;
    Clip c1;
    c1.clipId = uuid (11);
    c1.assetSha256 = shaA;
    c1.sourceInFrame = 0;
    c1.sourceOutFrame = 44100;
    c1.timelineStartFrame = 0;
    // 44100 source frames at 44100 Hz last one second, which is 48000 frames at the project rate.
    c1.timelineDurationFrames = 48000;
    c1.fadeOutFrames = 4800;
    c1.fadeCurve = "equal-power";
    c1.gainDb = -6.0;
    Clip c2 = c1;
    c2.clipId = uuid (12);
    // c1 ends at 48000 and fades out over its last 4800 frames, so c2 starts at 48000 - 4800 =
    // 43200 and fades in over that same stretch.
    c2.timelineStartFrame = 43200;
    c2.fadeOutFrames = 0;
    c2.fadeInFrames = 4800;
    c2.locked = true;
    t1.clips = { c1, c2 };
    auto delay = slotOf ("delay", 501);
    delay.parameters[3] = 0.1f;  // feedback; not exactly representable
    delay.bypass = true;
    delay.extraParameters = object ({ { "legacyKnob", "soft" } });
    t1.inserts = { slotOf ("stereo-filter", 502), delay };
    t1.channelEq.bands[3].q = 2.0;

    Track t2;
    t2.trackId = uuid (20);
    t2.name = "Reversed";
    Clip c3;
    c3.clipId = uuid (21);
    c3.assetSha256 = shaB;
    c3.sourceOutFrame = 48000;
    c3.timelineStartFrame = 1000;
    c3.timelineDurationFrames = 48000;
    auto* params = new juce::DynamicObject();
    params->setProperty ("pitchSemitones", 0.0);
    params->setProperty ("pitchCents", 0.0);
    params->setProperty ("timeRatio", 1.0);
    params->setProperty ("targetFrames", -1);
    params->setProperty ("quality", "default");
    params->setProperty ("provider", "rubberband-3.1.2");
    params->setProperty ("cacheKey", "");
    params->setProperty ("processedSha256", "");
    params->setProperty ("processedFrames", 0);
    params->setProperty ("processedChannels", 0);
    params->setProperty ("reverse", true);
    c3.processors = juce::Array<juce::var> { object ({ { "processorId", uuid (22) }, { "algorithmId", "drovelin-pt-offline" },
                                                       { "version", "0.1.0-p0" }, { "bypass", false }, { "parameters", juce::var (params) } }) };
    t2.clips = { c3 };
    p.tracks = { t1, t2 };

    p.uiState.mode = "mix";
    p.uiState.shelfTab = "review";
    p.uiState.scrollTopTrackId = uuid (20);
    p.uiState.selectedClipIds = { uuid (11), uuid (21) };
    p.uiState.leftFrame = 1234;
    p.uiState.pixelsPerSecond = 87.5;
    p.uiState.keptKeys = object ({ { "zoomLock", true }, { "loopEnabled", true } });
    // The nested masterGainDb of 9 differs from p.masterGainDb, which is -3.5, so a reader that
    // took the gain from here would change the project.
    p.extensions = object ({ { "futureThing", object ({ { "a", 1 } }) },
                             { "labMixer", object ({ { "meterMode", "rms" }, { "masterGainDb", 9 } }) } });
    return p;
}
} // namespace modeltest
