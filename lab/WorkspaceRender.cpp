/*
 * Renders the project, a selection or a bounce to WAV files and brings the results back into the
 * workspace. The calling side copies the project and builds a mix snapshot, a pool job does the
 * rendering and file work on those copies, and a posted callback updates the state, the status
 * line and the hooks. One render or background bounce is started at a time, guarded by
 * renderInProgress. A background bounce takes two jobs, one to render into a stage and one to
 * commit into the renders folder, with checks for a changed project between them.
 */
#include "lab/WorkspaceRender.h"

#include "audio/AuthoringStage.h"
#include "audio/BounceLineage.h"
#include "audio/MixSnapshot.h"
#include "audio/OfflineBounce.h"
#include "audio/RenderPeaks.h"
#include "audio/RenderProvenance.h"
#include "audio/ResampledCopy.h"
#include "core/ContentId.h"
#include "core/FileHelpers.h"
#include "core/JsonValues.h"
#include "lab/PartialProject.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab
{
// With the loop off the copy loses its render range, so the whole project is rendered. The open
// project keeps its range.
Project copyProjectForRender (const LabEditCycle& workspace)
{
    auto copy = workspace.project();
    if (! loopEnabled (copy))
        copy.renderRange.reset();
    return copy;
}

// Runs on the calling thread until the file is done, and passes no cancel flag.
BounceResult bounceWorkspaceProject (const LabEditCycle& workspace, const juce::File& target)
{
    const auto copy = copyProjectForRender (workspace);
    // Offline: no node cache of the live mix, not dry.
    const auto snapshot = buildMixSnapshot (copy, workspace.media, nullptr, false);
    return bounceOffline (copy, *snapshot, target, nullptr);
}

namespace
{
constexpr int cardPeakCount = 40;

// The export copy of a finished render: placed only when its bytes hash as the render's, never over
// a file that appeared at the target while the render ran.
void copyToExportTarget (BounceResult& result, const juce::File& exportTarget)
{
    if (! result.ok || exportTarget == juce::File())
        return;
    if (copyVerified (result.file, exportTarget, result.sha256) == VerifiedCopy::placed)
        return;
    // A failed copy turns the whole result into a failure, although the render itself was written.
    // renderFinished then reports the error, and addLastRenderToProject will not place it.
    result.ok = false;
    result.error = exportTarget.exists() ? juce::String (render_text::existingFile) : render_text::exportCopyFailed (exportTarget);
}
} // namespace

// Filled by the job and read in the posted callback. For a failed render the peaks stay empty and
// the start frame 0.
struct WorkspaceRenders::RenderDone
{
    BounceResult result;
    juce::File exportTarget;
    std::vector<float> peaks;
    int64_t startFrame = 0;
};

// Travels through both jobs of a background bounce. Generation and revision are taken when it
// starts, so later steps can tell whether the project has moved on. Holding the stage here keeps
// it alive between the render and the commit.
struct WorkspaceRenders::BounceDone
{
    BounceResult result;
    std::shared_ptr<AuthoringStage> stage;
    juce::File target;  // in the renders folder
    juce::String name;
    std::vector<juce::String> tracksToMute;
    int64_t rangeStart = 0;
    int64_t generation = 0;
    int64_t revision = 0;
    bool committed = false;
};

// Jobs hold a weak pointer to self instead of this. Once this object is destroyed the pointer no
// longer locks, and a late result is dropped. The services are captured by reference, so they must
// outlive the jobs.
WorkspaceRenders::WorkspaceRenders (LabEditCycle& c, LabJobPool& p, LabWorkspaceServices& s, LabHandOffCallbacks& h)
    : cycle (c), pool (p), services (s), handOff (h), self (std::make_shared<WorkspaceRenders*> (this))
{
}

WorkspaceRenders::~WorkspaceRenders() = default;

void WorkspaceRenders::setInProgress (bool running)
{
    renderInProgress = running;
    cycle.refreshControls();
}

// Starts a background render of the given selection, or of the project if there is none. The job
// works on a const copy, so edits made meanwhile do not reach the render. An empty exportTarget
// means no copy outside the renders folder.
void WorkspaceRenders::renderProject (const juce::File& exportTarget, std::optional<Project> selection)
{
    if (renderInProgress || ! (cycle.hooks.ensureProjectFolder && cycle.hooks.ensureProjectFolder()))
        return;
    const bool isSelection = selection.has_value();
    auto project = std::make_shared<const Project> (isSelection ? std::move (*selection) : copyProjectForRender (cycle));
    auto snapshot = buildMixSnapshot (*project, cycle.media, nullptr, false);
    // A selection renders on into the tail of its effects; a loop range stops at its end.
    snapshot->includeTail = isSelection;
    const auto kind = isSelection ? RenderKind::selection : project->renderRange.has_value() ? RenderKind::loop : RenderKind::whole;
    const auto revision = cycle.project().revision;
    // The name uses the open project's title and revision, for a selection too.
    const auto wanted = cycle.projectFolder().getChildFile ("renders").getChildFile (
        renderFileName (cycle.project().title, revision, kind, juce::Time::getCurrentTime()));

    status (renderingText (revision, kind), StatusKind::information);
    setInProgress (true);

    const std::weak_ptr<WorkspaceRenders*> owner = self;
    // Taken now, because the job must not read the live project from its own thread.
    const auto projectLength = projectEndFrame (cycle.project());
    pool.add ([owner, project, snapshot, wanted, exportTarget, projectLength, &poster = services] (const std::atomic<bool>& cancelled) {
        auto done = std::make_shared<RenderDone>();
        done->exportTarget = exportTarget;
        // The free name is looked for in the job, just before writing, and not when the render was
        // requested.
        done->result = bounceOffline (*project, *snapshot, nextFreeRenderFile (wanted), &cancelled);
        copyToExportTarget (done->result, exportTarget);
        // Peaks and start frame are read after the export copy, so a failed copy skips them as
        // well.
        if (done->result.ok)
        {
            done->peaks = readRenderPeaks (done->result.file, cardPeakCount);
            done->startFrame = renderStartFrame (readProvenanceSidecar (done->result.provenanceFile), projectLength);
        }
        poster.post ([owner, done] {
            if (const auto alive = owner.lock())
                (*alive)->renderFinished (*done);
        });
    });
}

void WorkspaceRenders::renderFinished (const RenderDone& done)
{
    renderInProgress = false;
    // Failures are remembered too, so after a failed render the previous one can no longer be
    // added to the project.
    last = done.result;
    lastStartFrame = done.startFrame;
    if (done.result.ok)
    {
        if (hooks.showRenderResult)
            hooks.showRenderResult (done.result, done.peaks);
        if (hooks.rendersChanged)
            hooks.rendersChanged();
        // A peak above 1.0, such as 1.2, still counts as a finished render with its card shown,
        // but the message gets the error kind to stand out.
        status (renderDoneText (done.result, done.exportTarget), done.result.peak > 1.0f ? StatusKind::error : StatusKind::information);
    }
    else
    {
        status (done.result.error, StatusKind::error);
    }
    setInProgress (false);
}

void WorkspaceRenders::addLastRenderToProject()
{
    if (! last.has_value() || ! last->ok)
        return;
    SourceItem item;
    item.kind = SourceItem::projectRender;
    item.file = last->file;
    // Placed at the start frame found from the render's provenance, so it lines up with the
    // material it was made from.
    if (hooks.addRender)
        hooks.addRender (item, lastStartFrame);
}

void WorkspaceRenders::renderSelection()
{
    const auto& ids = cycle.project().uiState.selectedClipIds;
    if (ids.empty())
        return;
    renderProject ({}, partialProject (cycle.project(), ids, true));
}

juce::File WorkspaceRenders::exportProposal() const
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile (exportProposalName (cycle.project().title, cycle.project().revision));
}

void WorkspaceRenders::exportChosen (const juce::File& chosen)
{
    if (chosen == juce::File())
        return;
    const auto target = withWavExtension (chosen);
    // Tested after the extension is added, since that is the name to be written. Checking here
    // spares a full render; copyToExportTarget still covers a file that appears later.
    if (target.exists())
    {
        status (render_text::existingFile, StatusKind::error);
        return;
    }
    renderProject (target);
}

void WorkspaceRenders::sendRenderToBraxel (const juce::File& render)
{
    if (! render.existsAsFile())
        status (render_text::renderUnavailable, StatusKind::error);
    else if (! handOff.onUseAsBraxelSource)
        status (render_text::braxelMissing, StatusKind::error);
    else
        handOff.onUseAsBraxelSource (render);
}

// Hands a finished render to the Library together with its lineage. The quick checks are made at
// once, the file reading in a job, and the request itself in the posted callback.
void WorkspaceRenders::bounceRenderToLibrary (const juce::File& render)
{
    if (! render.existsAsFile())
    {
        status (render_text::renderUnavailable, StatusKind::error);
        return;
    }
    if (! handOff.onRequestBounceToLibrary)
    {
        status (render_text::noSession, StatusKind::error);
        return;
    }
    // The sidecar is read and a 44.1 kHz copy made on the job thread.
    struct Prepared
    {
        juce::String error;
        juce::File upload;
        juce::String name;
        juce::var lineage;
    };
    const std::weak_ptr<WorkspaceRenders*> owner = self;
    pool.add ([owner, render, &poster = services] (const std::atomic<bool>&) {
        auto prepared = std::make_shared<Prepared>();
        const auto sidecar = readProvenanceSidecar (provenanceFileFor (render));
        prepared->lineage = jsonMember (sidecar, "lineage");
        const auto sources = jsonMember (prepared->lineage, "sources");
        // The Library request needs a lineage object with at least one source. Without it nothing
        // is copied or sent, and the reason becomes the status message.
        if (prepared->lineage.getDynamicObject() == nullptr)
            prepared->error = render_text::noProvenance;
        else if (! sources.isArray() || sources.size() == 0)
            prepared->error = render_text::noSources;
        else
        {
            prepared->upload = render;
            const auto rate = jsonMember (jsonMember (sidecar, "output"), "sampleRate");
            // A missing or non-numeric rate is treated like a wrong one, so a copy is made. For
            // mix.wav it is mix_44k1.wav in the same folder.
            if (! (rate.isInt() || rate.isInt64() || rate.isDouble()) || (int) rate != libraryCopyRate)
            {
                prepared->upload = render.getSiblingFile (render.getFileNameWithoutExtension() + "_44k1.wav");
                if (const auto copied = writeResampledCopy44k (render, prepared->upload); copied.failed())
                    prepared->error = copied.getErrorMessage();
            }
            const auto project = jsonMember (sidecar, "project");
            // Title "Demo" at revision 7 gives "Demo_r7" before sanitising. Both come from the
            // sidecar, so the name fits the render even if the project has been edited since.
            prepared->name = sanitiseBounceName (jsonMember (project, "title").toString() + "_r" + jsonMember (project, "revision").toString());
        }
        poster.post ([owner, prepared] {
            const auto alive = owner.lock();
            if (alive == nullptr)
                return;
            auto& renders = **alive;
            if (prepared->error.isNotEmpty())
            {
                renders.status (prepared->error, StatusKind::error);
                return;
            }
            // Asked again, as the callback may have been removed while the job ran.
            if (! renders.handOff.onRequestBounceToLibrary)
                return;
            // The id is stored before the request goes out, so an answer that comes back during
            // the call is recognised. A later request replaces it, and the answer to the earlier
            // one is then ignored.
            renders.pendingBounceId = "lab-" + juce::Uuid().toString().substring (0, 12) + "-bounce";
            renders.handOff.onRequestBounceToLibrary (prepared->upload, prepared->name, prepared->lineage, renders.pendingBounceId);
            renders.status ("Sending " + prepared->name + " to the Library...", StatusKind::information);
        });
    });
}

void WorkspaceRenders::libraryBounceFinished (const juce::String& requestId, bool success, const juce::String& name,
                                              const juce::String& message)
{
    // The empty id is refused separately, because pendingBounceId is empty while nothing is
    // awaited and would match it.
    if (requestId.isEmpty() || requestId != pendingBounceId)
        return;
    pendingBounceId.clear();
    if (success)
        status ("In the Library as " + name + ": PLAY, BRAXEL and the Library can use it now.", StatusKind::information);
    else
        status (message, StatusKind::error);
}

// Bounces the selected clips, or the focused track if no clip is selected. One track gives its
// name to the result; several become "Selection bounce".
void WorkspaceRenders::bounceSelectionInPlace (bool muteSources, bool synchronous)
{
    const auto& project = cycle.project();
    const auto& ids = project.uiState.selectedClipIds;
    if (ids.empty())
    {
        if (cycle.focusedTrack() != nullptr && findTrack (project, cycle.focusedTrackId) != nullptr)
            bounceTrackInPlace (cycle.focusedTrackId, muteSources, synchronous);
        else
            status (render_text::nothingToBounce, StatusKind::error);
        return;
    }
    const auto partial = partialProject (project, ids, false);
    const auto name = partial.tracks.size() == 1 ? partial.tracks.front().name + " bounce" : juce::String ("Selection bounce");
    // Muting goes by track, so unselected clips on a listed track fall silent with the selected
    // ones.
    std::vector<juce::String> mutes;
    if (muteSources)
        for (const auto& track : partial.tracks)
            mutes.push_back (track.trackId);
    bounceInPlace (partial, name, mutes, synchronous);
}

void WorkspaceRenders::bounceTrackInPlace (const juce::String& trackId, bool muteSources, bool synchronous)
{
    const auto* track = findTrack (cycle.project(), trackId);
    if (track == nullptr || track->clips.empty())
    {
        status (render_text::trackWithoutClips, StatusKind::error);
        return;
    }
    std::vector<juce::String> ids;
    for (const auto& clip : track->clips)
        ids.push_back (clip.clipId);
    const auto name = track->name + " bounce";
    const auto mutes = muteSources ? std::vector<juce::String> { trackId } : std::vector<juce::String> {};
    bounceInPlace (partialProject (cycle.project(), ids, false), name, mutes, synchronous);
}

// Both bounce entries end here. The partial project must have a render range, whose start is where
// the result is placed. Synchronous work writes straight into the renders folder and uses
// placeRenderNow; otherwise the file passes through a stage and arrives through addRender.
void WorkspaceRenders::bounceInPlace (const Project& partial, const juce::String& name, const std::vector<juce::String>& tracksToMute,
                                      bool synchronous)
{
    if (renderInProgress || ! partial.renderRange.has_value() || ! (cycle.hooks.ensureProjectFolder && cycle.hooks.ensureProjectFolder()))
        return;
    auto project = std::make_shared<const Project> (partial);
    auto snapshot = buildMixSnapshot (*project, cycle.media, nullptr, false);
    snapshot->includeTail = true;
    // A bounce replaces its sources in the arrangement, so it is refused if media is missing.
    // renderProject makes no such test.
    if (! snapshot->missingClipIds.empty())
    {
        status (render_text::bounceMissingMedia, StatusKind::error);
        return;
    }
    const auto wanted = cycle.projectFolder().getChildFile ("renders").getChildFile (
        renderFileName (name, cycle.project().revision, RenderKind::whole, juce::Time::getCurrentTime()));
    const auto rangeStart = partial.renderRange->startFrame;

    if (synchronous)
    {
        const auto target = nextFreeRenderFile (wanted);
        const auto result = bounceOffline (*project, *snapshot, target, nullptr);
        if (! result.ok)
        {
            status (result.error, StatusKind::error);
            return;
        }
        // Recorded before the hook runs, so muteBounceSources can already find the entry by the
        // file's path while the render is being placed.
        if (! tracksToMute.empty())
            bounceMutes[result.file.getFullPathName()] = tracksToMute;
        SourceItem item;
        item.kind = SourceItem::projectRender;
        item.file = result.file;
        item.title = name;
        if (hooks.placeRenderNow)
            hooks.placeRenderNow (item, rangeStart);
        return;
    }

    status ("Bouncing " + name.toLowerCase() + " in place...", StatusKind::information);
    setInProgress (true);
    auto done = std::make_shared<BounceDone>();
    done->name = name;
    done->tracksToMute = tracksToMute;
    done->rangeStart = rangeStart;
    done->generation = cycle.generation();
    done->revision = cycle.project().revision;
    const auto projectFolder = cycle.projectFolder();
    const std::weak_ptr<WorkspaceRenders*> owner = self;
    pool.add ([owner, project, snapshot, wanted, projectFolder, done, &poster = services] (const std::atomic<bool>& cancelled) {
        done->target = nextFreeRenderFile (wanted);
        done->stage = std::make_shared<AuthoringStage> (projectFolder);
        if (done->stage->folder() == juce::File())
            done->result.error = render_text::noStage;
        else
            done->result = bounceOffline (*project, *snapshot, done->stage->folder().getChildFile (done->target.getFileName()), &cancelled);
        poster.post ([owner, done] {
            if (const auto alive = owner.lock())
                (*alive)->bounceRendered (done);
        });
    });
}

// The busy state ends before the checks, so a stale or failed bounce also frees the controls.
void WorkspaceRenders::bounceRendered (const std::shared_ptr<BounceDone>& done)
{
    setInProgress (false);
    // An edit while the bounce rendered makes it stale: it goes with its stage, without a word.
    if (done->generation != cycle.generation() || done->revision != cycle.project().revision)
        return;
    if (! done->result.ok)
    {
        status (done->result.error, StatusKind::error);
        return;
    }
    // The commit into "renders" is file work: on the job thread, then placed here.
    const std::weak_ptr<WorkspaceRenders*> owner = self;
    pool.add ([owner, done, &poster = services] (const std::atomic<bool>&) {
        const auto stagedSidecar = done->result.provenanceFile;
        // The audio goes first and the sidecar follows only if that succeeded. The audio hash
        // comes from the bounce, the sidecar's is computed here. The stage is released after both,
        // since the staged files are their source.
        done->committed = commitContentAddressed (done->result.file, done->target, done->result.sha256)
                          && commitContentAddressed (stagedSidecar, provenanceFileFor (done->target), sha256OfFile (stagedSidecar));
        done->stage.reset();
        poster.post ([owner, done] {
            if (const auto alive = owner.lock())
                (*alive)->bounceCommitted (*done);
        });
    });
}

void WorkspaceRenders::bounceCommitted (const BounceDone& done)
{
    // Only the generation counts now: an edit during the commit does not discard the bounce, but
    // another project does.
    if (done.generation != cycle.generation())
        return;
    if (! done.committed)
    {
        status (render_text::bounceNotCommitted, StatusKind::error);
        return;
    }
    if (! done.tracksToMute.empty())
        bounceMutes[done.target.getFullPathName()] = done.tracksToMute;
    SourceItem item;
    item.kind = SourceItem::projectRender;
    item.file = done.target;
    item.title = done.name;
    if (hooks.addRender)
        hooks.addRender (item, done.rangeStart);
}

// Mutes the tracks noted for this file and returns those it changed. Tracks already muted are left
// out, so restoreMutes will not unmute them. The entry is erased, so a second call for the same
// file returns an empty list.
std::vector<juce::String> WorkspaceRenders::muteBounceSources (const juce::File& wav)
{
    const auto it = bounceMutes.find (wav.getFullPathName());
    if (it == bounceMutes.end())
        return {};
    std::vector<juce::String> muted;
    for (const auto& id : it->second)
        if (auto* track = findTrack (cycle.project(), id); track != nullptr && ! track->mute)
        {
            track->mute = true;
            muted.push_back (id);
        }
    bounceMutes.erase (it);
    return muted;
}

// Expects the list from muteBounceSources. Tracks deleted in the meantime are skipped.
void WorkspaceRenders::restoreMutes (const std::vector<juce::String>& trackIds)
{
    for (const auto& id : trackIds)
        if (auto* track = findTrack (cycle.project(), id))
            track->mute = false;
}
} // namespace marrowick::lab
