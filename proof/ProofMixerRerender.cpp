#include "proof/ProofMixerRerender.h"

#include "audio/ClipPitchTime.h"
#include "audio/PitchTimeJobs.h"
#include "core/FileHelpers.h"
#include "model/PitchTimeEdits.h"
#include "model/ProjectQueries.h"

namespace marrowick
{
int rerenderMissingPitchTimeNow (lab::LabEditCycle& cycle)
{
    const auto folder = cycle.projectFolder();
    if (folder == juce::File())
        return 0;
    // The renders are made from a copy: each one taken changes the clip it belongs to.
    const auto project = cycle.project();
    int taken = 0;
    bool renamed = false;
    (void) lab::rerenderMissingPitchTime (project, folder, cycle.media, [&] (const lab::RerenderedClip& clip) {
        const auto& render = clip.render;
        if (! render.ok || clip.decode.status != lab::DecodeResult::loaded || clip.decode.asset == nullptr)
            return;
        if (! commitContentAddressed (render.file, lab::pitchTimeCacheFile (folder, render.cacheKey), render.sha256))
            return;
        const auto* current = lab::findClip (cycle.project(), clip.clipId);
        if (current == nullptr)
            return;
        // A render that matches the one the clip names only brings its audio back.
        if (lab::clipAudioSha256 (*current) != render.sha256)
        {
            if (lab::setPitchTime (cycle.project(), clip.clipId, lab::adoptPitchTimeRender (clip.settings, render)).failed())
                return;
            renamed = true;
        }
        cycle.media[render.sha256] = clip.decode.asset;
        ++taken;
    });
    if (renamed)
        cycle.history.markUnsaved();
    if (taken > 0)
    {
        cycle.rebuildEngineGraph();
        cycle.refreshControls();
    }
    return taken;
}
} // namespace marrowick
