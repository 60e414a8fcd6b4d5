#include "lab/WorkspacePitchTime.h"

#include "audio/PitchTimeJobs.h"
#include "core/FileHelpers.h"
#include "model/PitchTimeEdits.h"
#include "model/ProjectQueries.h"

#include <algorithm>

namespace marrowick::lab
{
namespace
{
// Equal settings give equal keys: the clip, its source range and what the processor is asked.
juce::String requestKey (const Clip& clip, const PitchTimeSettings& s)
{
    auto key = clip.clipId + ":" + clip.assetSha256 + ":" + juce::String (clip.sourceInFrame) + ":"
               + juce::String (clip.sourceOutFrame) + ":" + juce::String (s.pitchSemitones) + ":" + juce::String (s.pitchCents)
               + ":" + juce::String (s.timeRatio, 6) + ":" + juce::String (s.targetFrames);
    return s.reverse ? key + ":rev" : key;
}

// What a render depends on; the stored render, tempo and bypass fields do not change the sound.
bool askForTheSameSound (const PitchTimeSettings& a, const PitchTimeSettings& b)
{
    return a.pitchSemitones == b.pitchSemitones && a.pitchCents == b.pitchCents && a.timeRatio == b.timeRatio
           && a.targetFrames == b.targetFrames && a.reverse == b.reverse;
}
} // namespace

struct WorkspacePitchTime::Finished
{
    int64_t generation = 0;
    juce::String key;
    PitchTimeJobCompletion completion;
    bool committed = false;  // the render file stands verified in the package's cache
};

WorkspacePitchTime::WorkspacePitchTime (LabEditCycle& c, LabJobPool& p, MessagePoster& m)
    : cycle (c), pool (p), poster (m), self (std::make_shared<WorkspacePitchTime*> (this))
{
}

WorkspacePitchTime::~WorkspacePitchTime() = default;

void WorkspacePitchTime::renderClip (const juce::String& clipId)
{
    if (const auto* clip = findClip (cycle.project(), clipId))
        startRender (*clip);
}

void WorkspacePitchTime::renderMissing()
{
    for (const auto& track : cycle.project().tracks)
        for (const auto& clip : track.clips)
            startRender (clip);
}

bool WorkspacePitchTime::isPending (const juce::String& clipId) const
{
    if (runningGeneration != cycle.generation())
        return false;
    return std::any_of (running.begin(), running.end(), [&] (const auto& entry) { return entry.second.clipId == clipId; });
}

void WorkspacePitchTime::dropStaleRenders()
{
    // Renders of a replaced project still run, but nothing waits for them any more.
    if (runningGeneration == cycle.generation())
        return;
    running.clear();
    runningGeneration = cycle.generation();
}

void WorkspacePitchTime::startRender (const Clip& clip)
{
    if (! isPitchTimeActive (clip))
        return;
    if (const auto audio = clipAudioSha256 (clip); audio.isNotEmpty() && cycle.media.count (audio) != 0)
        return;
    const auto& project = cycle.project();
    const auto* asset = findAsset (project, clip.assetSha256);
    const auto settings = pitchTimeSettings (clip);
    if (asset == nullptr || ! settings.has_value() || cycle.projectFolder() == juce::File())
        return;
    dropStaleRenders();
    const auto key = requestKey (clip, *settings);
    if (running.count (key) != 0)
        return;

    // Every render here reproduces what the clip already stores, so none of them is an undo step.
    PitchTimeJob job;
    job.kind = PitchTimeJob::reopen;
    job.jobId = ++lastJobId;
    job.clipId = clip.clipId;
    job.packageFolder = cycle.projectFolder();
    job.asset = *asset;
    job.sourceIn = clip.sourceInFrame;
    job.sourceOut = clip.sourceOutFrame;
    job.projectRate = project.projectSampleRate;
    job.settings = *settings;
    running[key] = { job.jobId, clip.clipId };

    const std::weak_ptr<WorkspacePitchTime*> owner = self;
    pool.add ([owner, job, key, generation = cycle.generation(), &poster = poster] (const std::atomic<bool>& cancelled) {
        if (cancelled.load())
            return;
        auto stoppable = job;
        // The pool's own flag, set only when the page shuts down: a render nobody will take stops.
        stoppable.cancelFlag = std::shared_ptr<const std::atomic<bool>> (std::shared_ptr<const std::atomic<bool>> {}, &cancelled);
        auto result = std::make_shared<Finished>();
        result->generation = generation;
        result->key = key;
        result->completion = runPitchTimeJob (stoppable);
        if (cancelled.load())
            return;
        // The package's cache takes the staged file here, so the message thread never waits on it;
        // the stage then goes, also here.
        auto& render = result->completion.render;
        if (render.ok && result->completion.decode.status == DecodeResult::loaded)
        {
            const auto cached = pitchTimeCacheFile (job.packageFolder, render.cacheKey);
            result->committed = commitContentAddressed (render.file, cached, render.sha256);
            if (result->committed)
                render.file = cached;
        }
        result->completion.stage.reset();
        poster.post ([owner, result] {
            if (const auto alive = owner.lock())
                (*alive)->finished (*result);
        });
    });
    if (hooks.pendingChanged)
        hooks.pendingChanged();
}

void WorkspacePitchTime::finished (const Finished& result)
{
    const auto& done = result.completion;
    if (const auto it = running.find (result.key); it != running.end() && it->second.jobId == done.jobId)
        running.erase (it);
    if (hooks.pendingChanged)
        hooks.pendingChanged();
    if (result.generation != cycle.generation())
        return;

    // Only while the clip still asks for this sound: an undo, a later edit or a trim made it moot.
    const auto* clip = findClip (cycle.project(), done.clipId);
    if (clip == nullptr || clip->assetSha256 != done.assetSha256 || clip->sourceInFrame != done.sourceIn
        || clip->sourceOutFrame != done.sourceOut || ! isPitchTimeActive (*clip))
        return;
    const auto current = pitchTimeSettings (*clip);
    if (! current.has_value() || ! askForTheSameSound (*current, done.settings))
        return;

    const auto refuse = [this] (const juce::String& sentence) {
        cycle.setStatus (sentence, StatusKind::error);
        cycle.refreshControls();
    };
    if (! done.render.ok || done.decode.status != DecodeResult::loaded)
    {
        const auto why = done.render.ok ? done.decode.message : done.render.error;
        refuse ("Pitch/time failed: " + why.trimEnd().trimCharactersAtEnd (".") + ". Nothing was changed.");
        return;
    }
    if (! result.committed)
    {
        refuse ("Pitch/time cache could not be committed safely.");
        return;
    }

    cycle.media[done.render.sha256] = done.decode.asset;
    if (current->processedSha256 != done.render.sha256)
    {
        const bool replacesSavedRender = current->processedSha256.isNotEmpty();
        if (const auto stored = setPitchTime (cycle.project(), done.clipId, adoptPitchTimeRender (*current, done.render));
            stored.failed())
        {
            refuse (stored.getErrorMessage());
            return;
        }
        if (replacesSavedRender)
            cycle.setStatus ("A pitch/time render was rebuilt and differs from the saved one; the clip now uses the new render.",
                             StatusKind::error);
        // The clip now names its render: something to save, though nothing to undo.
        cycle.history.markUnsaved();
    }
    cycle.rebuildEngineGraph();
    cycle.refreshControls();
}
} // namespace marrowick::lab
