#include "lab/WorkspacePitchTime.h"

#include "audio/PitchTimeJobs.h"
#include "core/FileHelpers.h"
#include "model/PitchTimeEdits.h"
#include "model/ProjectQueries.h"

#include <algorithm>
#include <utility>

namespace marrowick::lab
{
namespace
{
int32_t jobKind (WorkspacePitchTime::Kind kind)
{
    switch (kind)
    {
        case WorkspacePitchTime::Kind::preview: return PitchTimeJob::preview;
        case WorkspacePitchTime::Kind::apply: return PitchTimeJob::apply;
        case WorkspacePitchTime::Kind::original: return PitchTimeJob::unprocessed;
        case WorkspacePitchTime::Kind::reproduction: break;
    }
    return PitchTimeJob::reopen;
}

// The package's cache takes the staged render file; true when it stands verified there.
bool commitToCache (PitchTimeRender& render, const DecodeResult& decode, const juce::File& packageFolder)
{
    if (! render.ok || decode.status != DecodeResult::loaded)
        return false;
    const auto cached = pitchTimeCacheFile (packageFolder, render.cacheKey);
    if (! commitContentAddressed (render.file, cached, render.sha256))
        return false;
    render.file = cached;
    return true;
}

bool sameSource (const Clip& clip, const PitchTimeClipRequest& request)
{
    return clip.assetSha256 == request.assetSha256 && clip.sourceInFrame == request.sourceIn
           && clip.sourceOutFrame == request.sourceOut;
}

// What the clip may take of a render: a failed decoding fails it, and one the cache refused comes
// without an error text.
PitchTimeRender usableRender (PitchTimeRender render, const DecodeResult& decode, bool committed)
{
    if (render.ok && decode.status != DecodeResult::loaded)
    {
        render.ok = false;
        render.error = decode.message;
    }
    else if (render.ok && ! committed)
    {
        render.ok = false;
        render.error = {};
    }
    return render;
}
} // namespace

struct WorkspacePitchTime::Finished
{
    Kind kind = Kind::reproduction;
    PitchTimeClipRequest request;
    int64_t generation = 0;
    int64_t revision = 0;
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
        reproduce (*clip);
}

void WorkspacePitchTime::renderMissing()
{
    for (const auto& track : cycle.project().tracks)
        for (const auto& clip : track.clips)
            reproduce (clip);
}

bool WorkspacePitchTime::applyNow (const juce::String& clipId, const PitchTimeSettings& settings)
{
    const auto request = pitchTimeRequestFor (cycle.project(), findClip (cycle.project(), clipId), settings);
    if (! request.has_value())
        return false;
    const auto revision = cycle.project().revision;
    startRender (Kind::apply, settings, request, true);
    const auto* clip = findClip (cycle.project(), clipId);
    const auto stored = clip != nullptr ? pitchTimeSettings (*clip) : std::nullopt;
    return cycle.project().revision != revision && stored.has_value() && pitchTimeSettingsEqual (*stored, settings);
}

int WorkspacePitchTime::renderMissingNow()
{
    if (cycle.projectFolder() == juce::File() && ! (cycle.hooks.ensureProjectFolder && cycle.hooks.ensureProjectFolder()))
        return 0;
    const auto folder = cycle.projectFolder();
    const auto project = cycle.project();
    return rerenderMissingPitchTime (project, folder, cycle.media, [this, &folder] (const RerenderedClip& clip) {
        Finished result;
        result.kind = Kind::reproduction;
        result.request = clip;
        result.generation = cycle.generation();
        result.revision = cycle.project().revision;
        // A background render of the same request is done with as well: the clip no longer waits.
        result.key = pitchTimeCacheKey (clip);
        if (const auto it = running.find (result.key); it != running.end())
            result.completion.jobId = it->second.jobId;
        result.completion.render = clip.render;
        result.completion.decode = clip.decode;
        result.committed = commitToCache (result.completion.render, result.completion.decode, folder);
        finished (result);
    });
}

bool WorkspacePitchTime::isPending (const juce::String& clipId) const
{
    if (runningGeneration != cycle.generation())
        return false;
    return std::any_of (running.begin(), running.end(), [&] (const auto& entry) {
        const auto& r = entry.second;
        return r.clipId == clipId && (r.kind == Kind::apply || r.kind == Kind::reproduction);
    });
}

void WorkspacePitchTime::reproduce (const Clip& clip)
{
    if (! isPitchTimeActive (clip))
        return;
    if (const auto audio = clipAudioSha256 (clip); audio.isNotEmpty() && cycle.media.count (audio) != 0)
        return;
    const auto settings = pitchTimeSettings (clip);
    if (const auto request = pitchTimeRequestFor (cycle.project(), &clip, settings.value_or (PitchTimeSettings {})))
        startRender (Kind::reproduction, request->settings, request);
}

void WorkspacePitchTime::startRender (Kind kind, const PitchTimeSettings& settings, std::optional<PitchTimeClipRequest> request,
                                      bool synchronous)
{
    if (! request.has_value())
        request = pitchTimeRequestFor (cycle.project(), cycle.selectedClip(), settings);
    if (! request.has_value())
        return;
    if (cycle.projectFolder() == juce::File() && ! (cycle.hooks.ensureProjectFolder && cycle.hooks.ensureProjectFolder()))
        return;
    const auto* clip = findClip (cycle.project(), request->clipId);
    if (clip == nullptr || findAsset (cycle.project(), clip->assetSha256) == nullptr)
        return;

    // Renders of a replaced project still run, but nothing waits for them any more.
    if (runningGeneration != cycle.generation())
    {
        running.clear();
        runningGeneration = cycle.generation();
    }
    const auto key = pitchTimeCacheKey (*request) + (kind == Kind::original ? ":source" : "");
    // A synchronous render cannot wait for a background one's posted result: it takes its place.
    if (running.count (key) != 0 && ! synchronous)
        return;

    if (kind != Kind::reproduction)
    {
        state.busy = true;
        state.infoError = false;
        state.info = kind == Kind::apply      ? "Applying pitch/time..."
                     : kind == Kind::original ? "Preparing the original for A/B..."
                                              : "Rendering preview...";
        changed();
    }
    queue (kind, *request, key, synchronous);
}

void WorkspacePitchTime::renderAndCommit (const PitchTimeJob& job, Finished& result)
{
    result.completion = runPitchTimeJob (job);
    if (job.cancelFlag != nullptr && job.cancelFlag->load())
        return;
    // The package's cache takes the staged file and the decoding happened here, so the message
    // thread never waits on either; the stage then goes, also here.
    result.committed = commitToCache (result.completion.render, result.completion.decode, job.packageFolder);
    result.completion.stage.reset();
}

void WorkspacePitchTime::queue (Kind kind, const PitchTimeClipRequest& request, const juce::String& key, bool synchronous)
{
    const auto& project = cycle.project();
    PitchTimeJob job;
    job.kind = jobKind (kind);
    job.jobId = ++lastJobId;
    job.clipId = request.clipId;
    job.packageFolder = cycle.projectFolder();
    job.asset = *findAsset (project, request.assetSha256);
    job.sourceIn = request.sourceIn;
    job.sourceOut = request.sourceOut;
    job.projectRate = project.projectSampleRate;
    // The original side goes through the same processor, asked to change nothing.
    job.settings = kind == Kind::original ? PitchTimeSettings {} : request.settings;
    running[key] = { job.jobId, request.clipId, kind };

    auto result = std::make_shared<Finished>();
    result->kind = kind;
    result->request = request;
    result->generation = cycle.generation();
    result->revision = project.revision;
    result->key = key;

    if (synchronous)
    {
        // The renders queued before finish first: one of them may be this very render, which is then
        // found in the package's cache rather than made twice at once.
        (void) pool.waitUntilIdle (30000);
        renderAndCommit (job, *result);
        finished (*result);
        return;
    }

    const std::weak_ptr<WorkspacePitchTime*> owner = self;
    pool.add ([owner, job, result, &poster = poster] (const std::atomic<bool>& cancelled) {
        if (cancelled.load())
            return;
        auto stoppable = job;
        // The pool's own flag, set only when the page shuts down: a render nobody will take stops.
        stoppable.cancelFlag = std::shared_ptr<const std::atomic<bool>> (std::shared_ptr<const std::atomic<bool>> {}, &cancelled);
        renderAndCommit (stoppable, *result);
        if (cancelled.load())
            return;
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
    // A render asked of the panel belongs to the project as it was: an edit since voids it.
    if (result.kind != Kind::reproduction && result.revision != cycle.project().revision)
    {
        state.busy = false;
        changed();
        return;
    }

    renderFinished (result.kind, result.request, usableRender (done.render, done.decode, result.committed), done.decode.asset);
}

void WorkspacePitchTime::renderFinished (Kind kind, const PitchTimeClipRequest& request, PitchTimeRender render,
                                         const std::shared_ptr<const DecodedAsset>& decoded)
{
    if (kind != Kind::reproduction)
        state.busy = false;
    const auto fail = [this, kind] (const juce::String& sentence) {
        setInfo (sentence, true);
        if (kind == Kind::reproduction)
            cycle.setStatus (sentence, StatusKind::error);
        changed();
        cycle.refreshControls();
    };
    const bool committedNothing = ! render.ok && render.error.isEmpty();
    if (! render.ok && ! committedNothing)
    {
        fail ("Pitch/time failed: " + render.error.trimEnd().trimCharactersAtEnd (".") + ". Nothing was changed.");
        return;
    }

    // Only while the clip still asks for this sound: an undo, a later edit or a trim made it moot.
    const auto* clip = findClip (cycle.project(), request.clipId);
    if (clip == nullptr || ! sameSource (*clip, request))
    {
        changed();
        return;
    }
    if (kind == Kind::reproduction)
    {
        const auto current = pitchTimeSettings (*clip);
        if (! isPitchTimeActive (*clip) || ! current.has_value() || ! pitchTimeSettingsEqual (*current, request.settings))
            return;
    }
    if (committedNothing)
    {
        fail ("Pitch/time cache could not be committed safely.");
        return;
    }
    storeRender (kind, request, render, decoded);
}

void WorkspacePitchTime::storeRender (Kind kind, const PitchTimeClipRequest& request, const PitchTimeRender& render,
                                      const std::shared_ptr<const DecodedAsset>& decoded)
{
    const auto rate = cycle.project().projectSampleRate;
    if (kind == Kind::original || kind == Kind::preview)
    {
        (kind == Kind::original ? state.original : state.preview) = Staged { request, render, decoded };
        if (kind == Kind::preview)
            setInfo (pitchTimeRenderSummary ("Preview", render, rate), renderSummaryIsProblem (render));
        // The original is rendered only for A / B, a preview also for it: either then goes on
        // from where the side still playing has reached.
        const bool continuing = kind == Kind::original || std::exchange (state.abRenderPending, false);
        playAuditionSide (kind == Kind::original ? AuditionSide::original : AuditionSide::processed, continuing);
        changed();
        return;
    }

    const auto* clip = findClip (cycle.project(), request.clipId);
    const auto current = pitchTimeSettings (*clip);
    const auto stored = adoptPitchTimeRender (kind == Kind::apply ? request.settings : current.value_or (PitchTimeSettings {}), render);
    cycle.media[render.sha256] = decoded;
    const bool hadRender = current.has_value() && current->processedSha256.isNotEmpty();
    if (kind == Kind::reproduction && hadRender && current->processedSha256 == render.sha256)
    {
        cycle.rebuildEngineGraph();
        cycle.refreshControls();
        return;
    }
    if (const auto result = setPitchTime (cycle.project(), request.clipId, stored); result.failed())
    {
        setInfo (result.getErrorMessage(), true);
        if (kind == Kind::reproduction)
            cycle.setStatus (result.getErrorMessage(), StatusKind::error);
        changed();
        cycle.refreshControls();
        return;
    }
    if (kind == Kind::apply)
    {
        // The panel takes the render only when it shows this clip (a run may apply to another).
        if (request.clipId == state.clipId)
        {
            state.edited = stored;
            state.preview = Staged { request, render, decoded };
            setInfo (pitchTimeRenderSummary ("Applied", render, rate), renderSummaryIsProblem (render));
        }
        cycle.commitEdit (true);
        return;
    }
    if (hadRender)
        cycle.setStatus ("A pitch/time render was rebuilt and differs from the saved one; the clip now uses the new render.",
                         StatusKind::error);
    // The clip now names its render: something to save, though nothing to undo.
    cycle.history.markUnsaved();
    cycle.rebuildEngineGraph();
    cycle.refreshControls();
}

void WorkspacePitchTime::setInfo (const juce::String& text, bool error)
{
    state.info = text;
    state.infoError = error;
}

void WorkspacePitchTime::changed()
{
    if (hooks.panelChanged)
        hooks.panelChanged();
}
} // namespace marrowick::lab
