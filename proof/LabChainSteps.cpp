/*
 * Shared steps for the runs of the LAB chain: they turn lanes and frames into timeline points,
 * import and save through the workspace, copy bounce results and look up asset provenance. They
 * keep no state of their own and work on the workspace, project or view passed in.
 */
#include "proof/LabChainSteps.h"

#include "model/ProjectQueries.h"
#include "proof/RunFiles.h"

#include <cmath>

namespace marrowick
{
juce::File chainInputs (const RunState& state) { return state.labRunFolder.getChildFile ("inputs"); }

float laneRowY (const lab::TimelineGeometry& view, int lane, float fraction)
{
    // A lane never gets lower than 54 pixels, a floor that applies once sy drops below about 0.82.
    // With sy = 1, no scroll, lane 2 and fraction 0.5, the row is at 34 + 52 + 132 + 33 = 251.
    const float laneHeight = std::max (66.0f * view.sy, 54.0f);
    return 34.0f * view.sy + 52.0f * view.sy + (float) lane * laneHeight - view.scrollY + fraction * laneHeight;
}

float timelineX (const lab::TimelineGeometry& view, int64_t frame) { return view.frameToX (frame); }

juce::Point<float> laneMiddlePoint (const lab::TimelineGeometry& view, int64_t frame, int lane)
{
    const double x = (double) (frame - view.viewStart) / view.rate() * view.pixelsPerSecond;
    const float xf = (float) x + 370.0f * view.sx;
    return { (float) std::nearbyint (xf), (float) std::lround (laneRowY (view, lane, 0.5f)) };
}

bool importAudioFile (lab::LabWorkspace& lab, const juce::File& file, const juce::String& title, int64_t frame, juce::String& error)
{
    return lab.controller().importIntoProject (file, title, frame, error);
}

void saveAndWait (lab::LabWorkspace& lab)
{
    lab.saveProject();
    (void) lab.waitForJobs (30000);
}

void copyBounce (const lab::BounceResult& bounce, const juce::File& folder, const juce::String& name)
{
    // A source that is missing or unreadable is skipped without a report, so the WAV can arrive
    // without its sidecar.
    const auto copy = [&folder] (const juce::File& from, const juce::String& to) {
        juce::MemoryBlock bytes;
        if (from.existsAsFile() && from.loadFileAsData (bytes))
            (void) writeRunBytes (folder.getChildFile (to), bytes);
    };
    if (! bounce.ok)
        return;
    copy (bounce.file, name);
    copy (bounce.provenanceFile, name + ".provenance.json");
}

const lab::Asset* firstClipAsset (const lab::Project& project, const lab::Track& track)
{
    return track.clips.empty() ? nullptr : lab::findAsset (project, track.clips.front().assetSha256);
}

juce::var provenanceValue (const lab::Asset& asset, const juce::String& key)
{
    // These two are answered first, so an extra entry of the same name is never returned.
    if (key == "kind")
        return asset.kind;
    if (key == "artifactId")
        return asset.artifactId;
    return asset.extraProvenance.value()[juce::Identifier (key)];
}
} // namespace marrowick
