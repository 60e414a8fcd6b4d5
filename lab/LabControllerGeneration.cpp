// The LAB's own generation: requests from the ADD SOUND form and a clip's AI panel, the review
// shelf's candidates, replacing a clip by a result, auditions of sources and the peaks and renders
// the source lists show. Files are read and clips rendered on the job thread.
#include "lab/ClipAiSource.h"
#include "lab/LabController.h"
#include "lab/PlaceSound.h"
#include "lab/SourcePeaks.h"
#include "lab/WorkspacePackageSteps.h"
#include "audio/MixSnapshot.h"
#include "audio/OfflineBounce.h"
#include "audio/RenderList.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab
{
// Connects labRun to the controller for status text, engine permission, shelf changes and results
// that replace their clip on arrival. The host's callbacks are read when a hook runs, so one set
// after this call still counts. The lambdas hold a plain this and must not be called once the
// controller is gone.
void LabController::bindGenerationHooks()
{
    labRun.hooks.setStatus = [this] (const juce::String& text, StatusKind kind) { setStatus (text, kind); };
    labRun.hooks.canUseEngine = [this] (const juce::String& operation) {
        // With no host callback the engine counts as usable; only a callback that answers false
        // blocks the operation.
        return ! handOff.onCanUseEngine || handOff.onCanUseEngine (operation);
    };
    labRun.hooks.shelfChanged = [this] (bool show) {
        if (hooks.reviewShelfChanged)
            hooks.reviewShelfChanged (show);
    };
    labRun.hooks.replaceOnArrival = [this] (const SourceItem& candidate) { replaceWithCandidate (candidate); };
}

// Sets the bridge hook afresh before each start, so labRun sees whether the host can take requests
// now. The engine position, project id and revision are passed as they stand at this call, and the
// result is labRun's own answer.
bool LabController::startLabGeneration (const LabGenerationRequest& request)
{
    // The bridge exists only while the generation workspace gave one.
    if (handOff.onRequestGeneration)
        labRun.hooks.bridge = [this] (const LabGenerationRequest& r) {
            // Tested again because the host's callback may have been cleared between binding and
            // use.
            if (handOff.onRequestGeneration)
                handOff.onRequestGeneration (r.prompt, r.durationSec, r.variants, r.options);
        };
    else
        labRun.hooks.bridge = nullptr;
    const auto& p = cycle.project();
    return labRun.start (request, labEngine.position(), p.projectId, p.revision);
}

void LabController::addCandidateAsTrack (const SourceItem& item) { addSourceItem (item, {}, labRun.placementFrame()); }

// Registers the item as a replacement for the run's source clip, then imports it like any other
// sound. The swap itself happens in placeInsteadOfClip, which finds the registration when the
// import completes.
void LabController::replaceWithCandidate (const SourceItem& item, bool synchronous)
{
    const Track* holder = nullptr;
    const auto* clip = labRun.sourceClipId().isNotEmpty() ? findClip (cycle.project(), labRun.sourceClipId(), &holder) : nullptr;
    if (clip == nullptr)
    {
        setStatus ("The clip these results were made from is gone; use + TRACK.", StatusKind::error);
        return;
    }
    // Must come before the import, since completion asks hasReplacement to choose between a swap
    // and a new clip. The project generation ties the registration to the project open now.
    labRun.addReplacement (item, clip->clipId, cycle.generation());
    if (! synchronous)
    {
        addSourceItem (item, {}, clip->timelineStartFrame);
        return;
    }
    juce::String message;
    // On failure the registration is withdrawn, so a later import of the same item is not taken
    // for a replacement.
    if (! importItemNow (item, clip->timelineStartFrame, message))
    {
        (void) labRun.takeReplacement (item, cycle.generation());
        setStatus (message, StatusKind::error);
    }
}

// Returns false only when no replacement waits for this item, which leaves the asset for ordinary
// placing. A swap that fails still returns true: the item has been dealt with and its error shown.
bool LabController::placeInsteadOfClip (const Asset& asset, const SourceItem& item)
{
    if (! labRun.hasReplacement (item, cycle.generation()))
        return false;
    // Taking the entry uses it up before the swap is tried, so one registration serves one import.
    const auto clipId = labRun.takeReplacement (item, cycle.generation());
    juce::String error;
    const auto placed = replaceClipWithResult (cycle.project(), clipId, asset, error);
    if (placed.isEmpty())
    {
        setStatus (error, StatusKind::error);
        return true;
    }
    // replaceWithCandidate looks the clip up by this id, so it has to follow the swap for another
    // candidate to replace the new clip in turn.
    if (labRun.sourceClipId() == clipId)
        labRun.sourceClipReplaced (placed);
    cycle.project().uiState.selectedClipIds = { placed };
    cycle.commitEdit (true);
    setStatus ("The clip was replaced by " + (item.title.isNotEmpty() ? item.title : juce::String ("the result"))
                   + " (Ctrl+Z restores it). Nothing was kept to the Library.",
               StatusKind::information);
    return true;
}

bool LabController::runClipAi (const juce::String& clipId, const LabClipAi& settings) { return startClipAi (clipId, settings, false); }

bool LabController::runClipAiNow (const juce::String& clipId, const LabClipAi& settings) { return startClipAi (clipId, settings, true); }

// Checks the settings, engine access, the clip, the host and the project folder in that order,
// before anything is rendered. The path then runs from render through takeClipAiSource to
// sendClipAi, either within this call or by way of the job thread. True means the work was begun;
// a later render error is reported only in the status.
bool LabController::startClipAi (const juce::String& clipId, const LabClipAi& settings, bool renderNow)
{
    const Track* holder = nullptr;
    const auto* clip = findClip (cycle.project(), clipId, &holder);
    // Frames divided by the project rate give seconds: 96000 frames at 48000 make 2.0. A missing
    // clip counts as 0.0, so the settings are still checked before the null test below.
    const double clipSec = clip != nullptr ? static_cast<double> (clip->timelineDurationFrames) / cycle.project().projectSampleRate : 0.0;
    if (const auto refusal = clipAiRefusal (settings, clipSec); refusal.isNotEmpty())
    {
        setStatus (refusal, StatusKind::error);
        return false;
    }
    if (handOff.onCanUseEngine && ! handOff.onCanUseEngine (settings.mode))
    {
        setStatus ("Generation access is not available for this operation.", StatusKind::error);
        return false;
    }
    lastClipAi = settings;
    if (clip == nullptr || holder == nullptr)
        return false;
    if (! handOff.onRequestGeneration)
    {
        setStatus ("Generation needs the sound engine session.", StatusKind::error);
        return false;
    }
    if (! ensureProjectFolder (*this))
        return false;

    // The clip alone is rendered on the job thread; the request goes out when it is written.
    const auto source = clipSourceProject (cycle.project(), clipId);
    // The source project and snapshot are built before the job is queued, so the render works from
    // its own captured state and not from the live project, which may be edited meanwhile.
    auto snapshot = buildMixSnapshot (source, cycle.media, nullptr, false);
    const auto target = clipSourceTarget (cycle.projectFolder(), holder->name, cycle.project().revision);
    std::weak_ptr<LabController*> weak = self;
    // Shared by both routes and free of controller state, so it can run on either thread. Every
    // failure comes back in the result's error text instead of touching the status from here.
    const auto render = [source, snapshot, target] (const std::atomic<bool>* cancelled) {
        BounceResult result;
        if (snapshot == nullptr)
            result.error = "The clip could not be prepared.";
        else if (! target.getParentDirectory().createDirectory())
            result.error = bounce_text::noFolder;
        else
            result = bounceOffline (source, *snapshot, target, cancelled);
        return result;
    };
    if (renderNow)
    {
        // Renders within the call and without a cancel flag, so the caller waits until the file is
        // written.
        takeClipAiSource (render (nullptr), clipId, settings, clipSec);
        return true;
    }
    setStatus ("Preparing the clip for the engine...", StatusKind::information);
    // The result returns through callAsync because the controller's state belongs to the message
    // thread. It is dropped if the controller is gone or the generation moved on, for example from
    // 3 to 4 when another project was adopted.
    pool.add ([weak, render, clipId, settings, clipSec, generation = cycle.generation()] (const std::atomic<bool>& cancelled) {
        auto result = std::make_shared<BounceResult> (render (&cancelled));
        juce::MessageManager::callAsync ([weak, result, clipId, settings, clipSec, generation] {
            const auto alive = weak.lock();
            if (alive != nullptr && (*alive)->cycle.generation() == generation)
                (*alive)->takeClipAiSource (*result, clipId, settings, clipSec);
        });
    });
    return true;
}

void LabController::takeClipAiSource (const BounceResult& result, const juce::String& clipId, const LabClipAi& settings, double clipSec)
{
    if (! result.ok || result.file == juce::File())
    {
        setStatus (result.error, StatusKind::error);
        return;
    }
    sendClipAi (clipId, settings, result.file, clipSec);
}

// Looks the clip up again by id, because it may have been moved or deleted while the render ran.
// The start frame is thus the current one, while clipSec still describes the audio that was
// rendered.
void LabController::sendClipAi (const juce::String& clipId, const LabClipAi& settings, const juce::File& source, double clipSec)
{
    const Track* holder = nullptr;
    const auto* clip = findClip (cycle.project(), clipId, &holder);
    if (clip == nullptr)
    {
        setStatus ("That clip no longer exists.", StatusKind::error);
        return;
    }
    const auto start = clip->timelineStartFrame;
    if (! startLabGeneration (clipAiRequest (settings, source.getFullPathName(), clipSec)))
        return;
    // Marked only after the run has started, so a refused request leaves no clip tied to it.
    labRun.markClipAi (clipId, settings.replace, start);
    setStatus (clipAiStartedText (settings), StatusKind::information);
}

// Works as a toggle: the item now playing is stopped, any other is started. A file on disk plays
// at once and cancels a waiting audition; a sound still to be fetched is remembered by id for
// startPendingAudition.
void LabController::auditionSource (const SourceItem& item)
{
    if (isAuditioning (item))
    {
        call (handOff.onStopPreview);
        auditionPath.clear();
        return;
    }
    if (item.file.existsAsFile())
    {
        pendingAuditionId.clear();
        auditionPath = item.file.getFullPathName();
        if (handOff.onPreviewFile)
            handOff.onPreviewFile (auditionPath);
        return;
    }
    // A Library sound not fetched yet plays once the session brings its file.
    if ((item.kind == SourceItem::librarySound || item.kind == SourceItem::engineSound) && handOff.onSelectSoundForPlay)
    {
        pendingAuditionId = item.id;
        handOff.onSelectSoundForPlay (item.id);
    }
}

bool LabController::isAuditioning (const SourceItem& item) const
{
    // The test for an empty path matters because an item without a file also has an empty full
    // path and would otherwise match when nothing was auditioned.
    return auditionPath.isNotEmpty() && item.file.getFullPathName() == auditionPath && handOff.onIsPreviewPlaying
           && handOff.onIsPreviewPlaying();
}

void LabController::startPendingAudition()
{
    if (pendingAuditionId.isEmpty())
        return;
    if (const auto* listed = listedSource (pendingAuditionId); listed != nullptr && listed->file.existsAsFile())
    {
        // Copied because the pointer leads into a source list, and clearing the id first keeps the
        // same audition from starting twice.
        const auto item = *listed;
        pendingAuditionId.clear();
        auditionSource (item);
    }
}

// Returns null while the peaks are not ready; sourcePeaksArrived then tells the page to ask again.
// Library waveforms come as the host made them, so count applies only to peaks read from a file.
const std::vector<float>* LabController::sourcePeaks (const SourceItem& item, int count)
{
    // A Library sound's waveform is in the generation workspace's cache, even before its file is here.
    if (item.kind == SourceItem::librarySound && handOff.onWaveformFor)
    {
        if (const auto it = libraryWaveforms.find (item.id); it != libraryWaveforms.end())
            return &it->second;
        // An empty answer is not stored, so the host is asked again next time and the file is
        // tried meanwhile.
        if (auto waveform = handOff.onWaveformFor (item.id); ! waveform.empty())
            return &(libraryWaveforms[item.id] = std::move (waveform));
    }
    if (item.file == juce::File())
        return nullptr;
    // The count is part of the key because each width needs its own table: /a/kick.wav at 64 gives
    // "/a/kick.wav|64".
    const auto key = item.file.getFullPathName() + "|" + juce::String (count);
    if (const auto it = sourcePeakTables.find (key); it != sourcePeakTables.end())
        return it->second.get();
    // A key already in the set has a job queued or done, so repeated painting does not queue the
    // same read again.
    if (! sourcePeaksRequested.insert (key).second)
        return nullptr;
    std::weak_ptr<LabController*> weak = self;
    pool.add ([weak, key, file = item.file, count] (const std::atomic<bool>& cancelled) {
        if (cancelled.load())
            return;
        auto peaks = std::make_shared<const std::vector<float>> (readSourcePeaks (file, count));
        juce::MessageManager::callAsync ([weak, key, peaks] {
            if (const auto alive = weak.lock())
            {
                (*alive)->sourcePeakTables[key] = peaks;
                call ((*alive)->hooks.sourcePeaksArrived);
            }
        });
    });
    return nullptr;
}

// Replaces the whole list of renders once the job has read the folder; a folder that does not
// exist gives an empty list. The generation check keeps a slow listing of one project from
// appearing in the next.
void LabController::listProjectRenders()
{
    std::weak_ptr<LabController*> weak = self;
    pool.add ([weak, folder = cycle.projectFolder(), generation = cycle.generation()] (const std::atomic<bool>& cancelled) {
        if (cancelled.load())
            return;
        auto listed = std::make_shared<std::vector<SourceItem>> (folder.isDirectory() ? listRenders (folder) : std::vector<SourceItem> {});
        juce::MessageManager::callAsync ([weak, listed, generation] {
            const auto alive = weak.lock();
            if (alive == nullptr || (*alive)->cycle.generation() != generation)
                return;
            (*alive)->renderItems = *listed;
            call ((*alive)->hooks.rendersListed);
        });
    });
}
} // namespace marrowick::lab
