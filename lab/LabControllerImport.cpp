// How sounds enter the LAB project: paths and listed sources become import jobs on the job thread,
// Library sounds not yet on disk are fetched through the host first, renders return at the start
// their sidecar records, and each finished import is placed as a clip with its own undo step; a
// bounce that cannot wait imports at once.
#include "lab/LabController.h"
#include "lab/TimelineDrops.h"
#include "lab/WorkspacePackageSteps.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab
{
// Library sources are searched first, so they win if an id is in both lists. The pointer leads
// into the list itself and holds only until that list changes; callers that go on to other work
// copy the item.
const SourceItem* LabController::listedSource (const juce::String& artifactId) const
{
    for (const auto* list : { &librarySources, &resultSources })
        for (const auto& item : *list)
            if (item.id == artifactId)
                return &item;
    return nullptr;
}

// Turns dropped texts into source items: a text with the artifact prefix is looked up in the
// lists, an absolute path becomes a file item. All of them get the same track and frame.
void LabController::addSoundPaths (const juce::StringArray& items, const juce::String& trackId, int64_t frame)
{
    // Without a project folder this stays an empty file, which the test below reads as no renders
    // folder.
    const auto renders = cycle.projectFolder() != juce::File() ? cycle.projectFolder().getChildFile ("renders") : juce::File();
    for (const auto& text : items)
    {
        if (text.startsWith (timeline::artifactItemPrefix))
        {
            // Unknown ids are skipped without a word: the list changed under the drag.
            if (const auto* listed = listedSource (timeline::artifactIdOfItem (text)))
                addSourceItem (*listed, trackId, frame);
            continue;
        }
        // Only full paths name a file: a drag description is outside input.
        if (! juce::File::isAbsolutePath (text))
            continue;
        SourceItem item;
        item.file = juce::File (text);
        // The location decides the kind: renders/mix.wav inside the project is a project render,
        // the same file elsewhere a plain one.
        item.kind = renders != juce::File() && item.file.isAChildOf (renders) ? SourceItem::projectRender : SourceItem::plainFile;
        addSourceItem (item, trackId, frame);
    }
}

// Imports at once when the file is on disk. A Library or engine sound without its file is parked
// in pendingRetrievals until importRetrievedSounds finds the file or retrievalFailed drops the
// entry.
void LabController::addSourceItem (const SourceItem& item, const juce::String& trackId, int64_t frame)
{
    const bool fetched = item.kind == SourceItem::librarySound || item.kind == SourceItem::engineSound;
    if (fetched && ! item.file.existsAsFile())
    {
        if (! handOff.onSelectSoundForPlay)
        {
            setStatus ("Connect the engine to add Library sounds.", StatusKind::error);
            return;
        }
        // Stored before the host is asked, so that an answer finds its entry. The map is keyed by
        // id, so asking again for the same sound replaces the track and frame.
        pendingRetrievals[item.id] = { trackId, frame, cycle.generation() };
        handOff.onSelectSoundForPlay (item.id);
        setStatus ("Retrieving " + item.title + "...", StatusKind::information);
        return;
    }
    importSources ({ item }, trackId, frame);
}

// Queues one job for each item, and each completes by itself, so one failed file does not hold
// back the others. An empty list or a missing project folder ends the call before any status is
// shown.
void LabController::importSources (const std::vector<SourceItem>& items, const juce::String& trackId, int64_t frame)
{
    if (items.empty() || ! ensureProjectFolder (*this))
        return;
    setStatus (addingSoundsText (items.size()), StatusKind::information);

    std::weak_ptr<LabController*> weak = self;
    for (const auto& item : items)
    {
        ImportRequest request;
        // The request carries copies of all the job needs, so the job thread never reads the live
        // project. The generation lets completion tell whether the project is still the one asked
        // for.
        request.generation = cycle.generation();
        request.projectFolder = cycle.projectFolder();
        request.sampleRate = cycle.project().projectSampleRate;
        request.item = item;
        request.trackId = trackId;
        request.frame = frame;
        pool.add ([weak, request] (const std::atomic<bool>& cancelled) {
            if (cancelled.load())
                return;
            auto outcome = std::make_shared<ImportOutcome> (runImportJob (request, &cancelled));
            juce::MessageManager::callAsync ([weak, request, outcome] {
                const auto alive = weak.lock();
                if (alive == nullptr)
                    return;
                // The weak pointer guards a shared pointer to the controller's address, hence the
                // double dereference. From here on the code runs on the message thread and may
                // change the project.
                auto& controller = **alive;
                // A bounce in place that mutes its sources does so as it is placed, in the same undo step.
                const auto muted = request.generation == controller.cycle.generation()
                                       ? controller.projectRenders.muteBounceSources (request.item.file)
                                       : std::vector<juce::String> {};
                // If nothing was placed, the mutes just made are taken back. For a request from
                // another generation the list is empty, so no track of the current project is
                // touched.
                if (! completeImport (controller.cycle, request, *outcome, controller.importHooks()))
                    controller.projectRenders.restoreMutes (muted);
                call (controller.hooks.repaintPage);
            });
        });
    }
}

// Built anew for each completion. The hooks hold a plain this, so they are meant for use within
// the call that asked for them.
ImportCompletionHooks LabController::importHooks()
{
    ImportCompletionHooks completion;
    completion.recordMediaStatus = [this] (const juce::String& sha, int32_t status) { opener.recordMediaStatus (sha, status); };
    completion.zoomToFit = [this] { call (hooks.zoomToFit); };
    completion.placeInsteadOfClip = [this] (const Asset& asset, const SourceItem& item) { return placeInsteadOfClip (asset, item); };
    return completion;
}

// A render goes back to the start its sidecar records; any other sound lands at the engine's
// current position.
void LabController::addSourceFromList (const SourceItem& item)
{
    if (item.kind == SourceItem::projectRender)
        addRenderFromSidecar (item, false);
    else
        addSourceItem (item, {}, labEngine.position());
}

void LabController::addRenderAt (const juce::File& renderWav)
{
    SourceItem render;
    render.kind = SourceItem::projectRender;
    render.file = renderWav;
    addRenderFromSidecar (render, true);
}

// With checkExists the file is tested first and then added by path, so addSoundPaths decides its
// kind from its location. Without it the listed item is added as given, with its title and kind.
void LabController::addRenderFromSidecar (const SourceItem& render, bool checkExists)
{
    // The sidecar is read on the job thread; the answer counts only for the project it was asked in.
    std::weak_ptr<LabController*> weak = self;
    // Worked out before queuing, because the job must not read the project. It is passed to
    // recordedRenderStart along with the file.
    const auto end = projectEndFrame (cycle.project());
    pool.add ([weak, render, checkExists, end, generation = cycle.generation()] (const std::atomic<bool>& cancelled) {
        if (cancelled.load())
            return;
        const bool missing = checkExists && ! render.file.existsAsFile();
        // The 0 for a missing file is a filler: that case ends in an error message and places
        // nothing.
        const auto start = missing ? 0 : recordedRenderStart (render.file, end);
        juce::MessageManager::callAsync ([weak, render, checkExists, missing, start, generation] {
            const auto alive = weak.lock();
            if (alive == nullptr || (*alive)->cycle.generation() != generation)
                return;
            auto& controller = **alive;
            if (missing)
                controller.setStatus ("This rendered audio is unavailable. Locate the original file.", StatusKind::error);
            else if (checkExists)
                controller.addSoundPaths ({ render.file.getFullPathName() }, {}, start);
            else
                controller.addSourceItem (render, {}, start);
        });
    });
}

bool LabController::importIntoProject (const juce::File& file, const juce::String& name, int64_t frame, juce::String& message)
{
    SourceItem item;
    item.file = file;
    item.title = name;
    return importItemNow (item, frame, message);
}

// The import that does not wait: it reads, decodes and places on the calling thread. On false,
// message holds the reason, and the caller decides how to show it.
bool LabController::importItemNow (const SourceItem& item, int64_t frame, juce::String& message)
{
    if (! ensureProjectFolder (*this))
    {
        // ensureProjectFolder reports only by its return value, so the reason is taken from the
        // status text.
        message = cycle.status.text();
        return false;
    }
    const auto folder = cycle.projectFolder();
    auto placed = item;
    // A file of the project's "renders" folder is taken as a render there.
    if (placed.kind == SourceItem::plainFile && placed.file.isAChildOf (folder.getChildFile ("renders")))
        placed.kind = SourceItem::projectRender;

    const auto outcome = importIntoFolder (placed, folder, folder, cycle.project().projectSampleRate);
    if (! outcome.imported.ok)
    {
        message = outcome.imported.error;
        return false;
    }
    const auto completion = importHooks();
    if (labRun.hasReplacement (placed, cycle.generation()))
    {
        // A swap does not go through placeImportedSound, so the media status and decoded audio are
        // stored here. This must precede placeInsteadOfClip, whose commit needs the audio in
        // cycle.media under the asset's hash.
        completion.recordMediaStatus (outcome.asset.sha256, outcome.decoded.status);
        if (outcome.decoded.asset != nullptr)
            cycle.media[outcome.asset.sha256] = outcome.decoded.asset;
        (void) placeInsteadOfClip (outcome.asset, placed);
    }
    else if (! placeImportedSound (cycle, outcome.asset, outcome.decoded, placed, {}, frame, completion))
    {
        message = cycle.status.text();
        return false;
    }
    // Placing committed the edit: the engine graph has the new clip and its audio.
    call (hooks.repaintPage);
    return true;
}

// Drops the waiting entry. An unknown id is ignored, and an entry from another generation goes
// without a message, as its project is no longer open.
void LabController::retrievalFailed (const juce::String& artifactId)
{
    const auto it = pendingRetrievals.find (artifactId);
    if (it == pendingRetrievals.end())
        return;
    // Read before the erase, which makes the iterator invalid.
    const bool current = it->second.generation == cycle.generation();
    pendingRetrievals.erase (it);
    if (current)
        setStatus ("This recording could not be retrieved. Choose another recording or check the connection.", StatusKind::error);
}

bool LabController::isRetrievalPending (const juce::String& artifactId) const
{
    const auto it = pendingRetrievals.find (artifactId);
    return it != pendingRetrievals.end() && it->second.generation == cycle.generation();
}

// Goes through all waiting sounds and imports those whose file has arrived. Entries still without
// a file stay for the next call, so it can be called after any change to the lists.
void LabController::importRetrievedSounds()
{
    for (auto it = pendingRetrievals.begin(); it != pendingRetrievals.end();)
    {
        if (it->second.generation != cycle.generation())
        {
            // Adopting another project dropped what was waiting for the old one.
            it = pendingRetrievals.erase (it);
            continue;
        }
        const auto* listed = listedSource (it->first);
        if (listed == nullptr || ! listed->file.existsAsFile())
        {
            ++it;
            continue;
        }
        const auto item = *listed;
        // Item and target are both copied before the erase frees the map entry; erase then returns
        // the next position, so the loop does not advance by itself.
        const auto target = it->second;
        it = pendingRetrievals.erase (it);
        importSources ({ item }, target.trackId, target.frame);
    }
}
} // namespace marrowick::lab
