/*
 * Takes a track from a request to a file that can be dragged, copied or exported. renderStem plans
 * the work on the calling thread and queues the render, whose result is posted back to finished.
 * If something waits for that key, finished queues a second job through stageFor, and staged then
 * serves the waiting tile, copy or drag. The cache key ties these steps together, so the await
 * methods set their key before they ask for the render. Posted callbacks reach the object through
 * a weak pointer.
 */
#include "lab/WorkspaceStems.h"

#include "core/FileHelpers.h"
#include "lab/RenderNames.h"
#include "lab/TimelineColours.h"
#include "model/DragOut.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab
{
namespace stems_text
{
constexpr const char* noFolder = "The Drag Out folder could not be created.";
constexpr const char* noClips = "That track has no clips: there is no stem to drag out.";
constexpr const char* copyFailed = "The stem was rendered, but copying it to the chosen location failed.";
} // namespace stems_text

// Shared by the request, its job and the posted callback: the request fills in the names, target
// and flag, the job writes only the result, and finished reads it all.
struct WorkspaceStems::Done
{
    BounceResult result;
    LabJobPool::CancelFlag flag;
    juce::String key, trackName;
    juce::Colour colour;
    juce::File exportTarget;
};

// Carries one staging job's outcome. An empty file means that staging failed, which is how staged
// tells the two cases apart.
struct WorkspaceStems::Staged
{
    juce::String key, trackName, error;
    juce::Colour colour;
    juce::File file;
};

// Jobs hold `self` weakly, so a callback that arrives after destruction finds nothing to lock and
// does nothing. They hold the services by plain reference, so the services must outlive the queued
// jobs.
WorkspaceStems::WorkspaceStems (LabEditCycle& c, LabJobPool& p, LabWorkspaceServices& s)
    : dragOutFolder ([] { return lab::dragOutFolder(); }), cycle (c), pool (p), services (s),
      self (std::make_shared<WorkspaceStems*> (this))
{
}

WorkspaceStems::~WorkspaceStems() = default;

juce::File WorkspaceStems::stemCacheFolder() const
{
    // The function is public and may be unset; calling an empty std::function would throw, so that
    // case counts as having no folder.
    const auto folder = dragOutFolder ? dragOutFolder() : juce::File();
    return folder == juce::File() ? juce::File() : folder.getChildFile (".stem-cache");
}

juce::String WorkspaceStems::stemKey (const juce::String& trackId) const
{
    return findTrack (cycle.project(), trackId) != nullptr ? stemCacheKey (cycle.project(), trackId) : juce::String();
}

juce::File WorkspaceStems::readyStem (const juce::String& trackId) const
{
    // An edit that changes the key makes the older copy unreachable here. The disk is checked too,
    // because a staged file may have been removed since it was recorded.
    const auto it = stagedStems.find (stemKey (trackId));
    return it != stagedStems.end() && it->second.existsAsFile() ? it->second : juce::File();
}

// Checks that can refuse the request come first and cancel comes after them, so a refused request
// leaves the running job alone.
void WorkspaceStems::renderStem (const juce::String& trackId, const juce::File& exportTarget)
{
    const auto& project = cycle.project();
    const auto* track = findTrack (project, trackId);
    if (track == nullptr)
        return;
    // The cache folder is made on the job thread; only where it goes is known here.
    const auto cache = stemCacheFolder();
    if (cache == juce::File())
    {
        services.setStatus (stems_text::noFolder, StatusKind::error);
        return;
    }
    // The plan as the job will render it; whether the cache already holds it is found out there,
    // so the message thread reads no file.
    auto plan = std::make_shared<StemPlan>();
    plan->project = makeStemProject (project, trackId);
    plan->cacheKey = stemCacheKey (project, trackId);
    plan->title = track->name + " stem";
    if (project.title.isNotEmpty())
        plan->title = project.title + " - " + plan->title;
    // Naming the file by its key lets an unchanged track find its earlier render again.
    plan->file = cache.getChildFile (plan->cacheKey + ".wav");
    plan->snapshot = buildMixSnapshot (plan->project, cycle.media, nullptr, false);
    // Stretches a stem to the project's end: if the track stops at frame 48000 and the project at
    // 96000, the snapshot is 96000 frames long, or longer if it already was.
    plan->snapshot->lengthFrames = std::max (plan->snapshot->lengthFrames, projectEndFrame (project));
    if (! plan->snapshot->missingClipIds.empty())
    {
        services.setStatus ("The " + track->name + " stem needs media that is missing. Locate or remove those clips first.",
                            StatusKind::error);
        return;
    }
    // Joining the running job works because finished looks up who waits only when the render ends.
    // An export can't join, since the target travels inside the job's own Done.
    if (current.flag != nullptr && current.key == plan->cacheKey && exportTarget == juce::File())
        return;  // the running job delivers it
    cancel();

    const bool known = stagedStems.count (plan->cacheKey) != 0;
    if (! known)
        services.setStatus ("Rendering the " + track->name + " stem in the background (Esc cancels)...", StatusKind::information);

    auto done = std::make_shared<Done>();
    done->key = plan->cacheKey;
    done->trackName = track->name;
    done->colour = timeline::trackColour (track->colorToken);
    done->exportTarget = exportTarget;
    const std::weak_ptr<WorkspaceStems*> owner = self;
    current.key = plan->cacheKey;
    // The job captures shared pointers and a weak owner, not `this`, so it can run on after the
    // workspace's stems are gone.
    current.flag = pool.add ([owner, plan, done, &poster = services] (const std::atomic<bool>& cancelled) {
        if (cancelled.load())
            done->result = {};
        else if (! plan->file.getParentDirectory().createDirectory())
            done->result.error = stems_text::noFolder;
        else
            done->result = lab::renderStem (*plan, &cancelled);
        // A failed copy turns the whole result into a failure, so finished reports the error and
        // neither records nor stages the stem.
        if (done->result.ok && done->exportTarget != juce::File()
            && ! safeCopy (done->result.file, done->exportTarget))
        {
            done->result.ok = false;
            done->result.error = done->exportTarget.exists() ? juce::String (render_text::existingFile) : juce::String (stems_text::copyFailed);
        }
        poster.post ([owner, done] {
            if (const auto alive = owner.lock())
                (*alive)->finished (*done);
        });
    });
    // The flag exists only once the pool has taken the job. The job itself uses the `cancelled`
    // argument, and only finished reads this copy.
    done->flag = current.flag;
}

void WorkspaceStems::finished (const Done& done)
{
    // A replaced job can finish after its successor has started. Comparing flags keeps it from
    // clearing the newer job's entry.
    if (current.flag == done.flag)
        current = {};
    // A job cancelled after its render completed still ends here, without a status or staging.
    if (done.flag != nullptr && done.flag->load())
        return;
    if (! done.result.ok)
    {
        if (done.result.error.isNotEmpty())
            services.setStatus (done.result.error, StatusKind::error);
        return;
    }
    lastStem = done.result.file;
    // A stem that was only exported, with nothing waiting for its key, is not staged.
    if (tileKey == done.key || copyKey == done.key || dragWaits.count (done.key) != 0)
        stageFor (done.key, done.result.file, done.trackName, done.colour);
    if (done.exportTarget != juce::File())
        services.setStatus ("Exported the " + done.trackName + " stem to " + done.exportTarget.getFileName() + ".", StatusKind::information);
    else
        services.setStatus ("The " + done.trackName + " stem is ready: drag its track circle (EDIT or MIX) out to a DAW or a folder.",
                            StatusKind::information);
}

void WorkspaceStems::stageFor (const juce::String& key, const juce::File& stem, const juce::String& trackName, juce::Colour colour)
{
    auto job = std::make_shared<Staged>();
    job->key = key;
    job->trackName = trackName;
    job->colour = colour;
    // Track "Bass" gives "Bass stem" in an untitled project and "Song - Bass stem" in one titled
    // "Song".
    const auto title = cycle.project().title.isEmpty() ? label (trackName) : cycle.project().title + " - " + label (trackName);
    const std::weak_ptr<WorkspaceStems*> owner = self;
    // This job's flag is not kept in `current`, so cancel does not reach it and isRendering does
    // not count it.
    pool.add ([owner, job, stem, title, &poster = services] (const std::atomic<bool>&) {
        auto outcome = stageDragOut (stem, title);
        if (outcome.wasOk())
            job->file = outcome.value();
        else
            job->error = outcome.getErrorMessage();
        poster.post ([owner, job] {
            if (const auto alive = owner.lock())
                (*alive)->staged (*job);
        });
    });
}

void WorkspaceStems::staged (const Staged& result)
{
    // Erased before the outcome is examined, so the drag's wait ends on failure as well.
    dragWaits.erase (result.key);
    if (result.file == juce::File())
    {
        services.setStatus (result.error, StatusKind::error);
        return;
    }
    stagedStems[result.key] = result.file;
    if (tileKey == result.key)
    {
        // Cleared before the hook runs, so a new wait that the hook starts is not wiped
        // afterwards.
        tileKey.clear();
        if (hooks.tileReady)
            hooks.tileReady (result.key, result.file, label (result.trackName), result.colour);
    }
    if (copyKey == result.key)
    {
        copyKey.clear();
        if (hooks.copyAsFile)
            hooks.copyAsFile (result.file, label (result.trackName), result.colour);
    }
}

juce::File WorkspaceStems::stemExportProposal (const juce::String& trackId) const
{
    const auto* track = findTrack (cycle.project(), trackId);
    if (track == nullptr)
        return {};
    const auto title = cycle.project().title.isEmpty() ? label (track->name) : cycle.project().title + " - " + label (track->name);
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (safeSoundName (title) + ".wav");
}

void WorkspaceStems::stemExportChosen (const juce::String& trackId, const juce::File& chosen)
{
    if (chosen == juce::File())
        return;
    // The extension is added before the check, so the name tested is the name that will be
    // written.
    const auto target = withWavExtension (chosen);
    if (target.exists())
    {
        services.setStatus (render_text::existingFile, StatusKind::error);
        return;
    }
    renderStem (trackId, target);
}

// Has three outcomes: a file to drop, a failure with its message, or a message alone with `failed`
// still false, which means the stem is being rendered for a later drag.
WorkspaceStems::Resolved WorkspaceStems::resolveStemDrag (const juce::String& trackId)
{
    Resolved resolved;
    const auto* track = findTrack (cycle.project(), trackId);
    if (track == nullptr)
    {
        resolved.message = stem_text::trackGone;
        resolved.failed = true;
        return resolved;
    }
    if (const auto ready = readyStem (trackId); ready != juce::File())
    {
        resolved.file = ready;
        return resolved;
    }
    // Copied so that the message below does not read the track pointer after the render request.
    const auto name = track->name;
    awaitStemForDrag (trackId);
    resolved.message = "Rendering the " + name + " stem... drag the track circle out again when it is ready (Esc cancels).";
    return resolved;
}

// Renders nothing: the plan's file must already be in the cache under its key, otherwise the call
// fails.
WorkspaceStems::Resolved WorkspaceStems::resolveStemFile (const StemPlan& plan)
{
    Resolved resolved;
    if (plan.file == juce::File() || ! isCachedStem (plan.file, plan.cacheKey))
    {
        resolved.message = stem_text::notPrepared;
        resolved.failed = true;
        return resolved;
    }
    const auto outcome = stageDragOut (plan.file, plan.title);
    if (outcome.failed())
    {
        resolved.message = outcome.getErrorMessage();
        resolved.failed = true;
        return resolved;
    }
    // Recorded under the plan's key, which is where readyStem looks when the track is dragged.
    stagedStems[plan.cacheKey] = outcome.value();
    resolved.file = outcome.value();
    return resolved;
}

void WorkspaceStems::awaitStemForTile (const juce::String& trackId)
{
    // Only one key is kept, so a later tile request replaces an earlier one.
    tileKey = stemKey (trackId);
    renderStem (trackId);
}

void WorkspaceStems::awaitStemForDrag (const juce::String& trackId)
{
    // A set, unlike the tile and copy keys, so drags of several tracks can wait side by side.
    dragWaits.insert (stemKey (trackId));
    renderStem (trackId);
}

void WorkspaceStems::awaitStemForCopy (const juce::String& trackId)
{
    copyKey = stemKey (trackId);
    renderStem (trackId);
}

// Raises the flag and forgets the job at once, so isRendering turns false while the job may still
// be running; finished later discards its result.
bool WorkspaceStems::cancel()
{
    if (current.flag == nullptr)
        return false;
    current.flag->store (true);
    current = {};
    return true;
}
} // namespace marrowick::lab
