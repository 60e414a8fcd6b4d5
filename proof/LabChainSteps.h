#pragma once

#include "audio/BounceResult.h"
#include "braxel/RunState.h"
#include "lab/LabWorkspace.h"

namespace marrowick
{
// The check sentences of one run of the LAB chain: it starts from the chain's list so far, a
// failed check appends its sentence, and the run stores the list back at its end.
struct ChainChecks
{
    juce::StringArray failures;

    void check (bool passed, const juce::String& sentence)
    {
        if (! passed)
            failures.add (sentence);
    }
};

// The chain's fixtures folder, labRunFolder/"inputs".
juce::File chainInputs (const RunState& state);

// The timeline's lane rows: y of lane k at `fraction` of its height (0.45 for the render run's
// gestures, 0.5 for the middle), and x of a frame, as the timeline maps them.
float laneRowY (const lab::TimelineGeometry& view, int lane, float fraction);
float timelineX (const lab::TimelineGeometry& view, int64_t frame);
// The integer point on lane k's middle at the frame (x rounded half to even, y to nearest).
juce::Point<float> laneMiddlePoint (const lab::TimelineGeometry& view, int64_t frame, int lane);

// The LAB workspace's import of an audio file at the frame on a new track, titled; false with the
// reason in `error`.
bool importAudioFile (lab::LabWorkspace& lab, const juce::File& file, const juce::String& title, int64_t frame, juce::String& error);

// Saves the project and waits (at most 30 s) until its write on the job thread is done.
void saveAndWait (lab::LabWorkspace& lab);

// Copies a bounce's WAV and its provenance sidecar into the folder as `name` and `name` +
// ".provenance.json", each replacing its target; a bounce that failed leaves nothing.
void copyBounce (const lab::BounceResult& bounce, const juce::File& folder, const juce::String& name);

// The asset of a track's first clip, or null.
const lab::Asset* firstClipAsset (const lab::Project& project, const lab::Track& track);
// A provenance value of an asset: "kind" and "artifactId" from the record, the rest from its
// other provenance keys.
juce::var provenanceValue (const lab::Asset& asset, const juce::String& key);
} // namespace marrowick
