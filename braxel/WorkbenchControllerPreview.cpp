// The controller's preview: what it holds (a selected sound or a source), selecting, SOURCE /
// RESULT switches that resume where the other sound was, the preview's reports, and the
// thumbnails the tiles ask for.
#include "braxel/WorkbenchController.h"

#include "braxel/workbench/PreviewControl.h"
#include "braxel/workbench/SelectionPreview.h"

namespace marrowick
{
// Keeps one player in step with what the workspace has selected or shows as its source. A switch
// between source and result stores a position and a playing flag, loads without autoplay, and
// leaves takePreviewReport to apply them once the player reports. The fields showsSource,
// sourceFromRecord, resumePosition and resumePlaying are shared by these paths, so whatever loads
// or selects has to leave them matching the new content. Waveforms run beside this: each refresh
// of the result tiles asks for the peaks still lacking.
PreviewStatus WorkbenchController::previewStatus() const
{
    PreviewStatus p;
    p.key = player->key();
    p.showsSource = showsSource;
    p.sourceFromRecord = sourceFromRecord;
    p.playing = player->isPlaying();
    p.failed = player->failed();
    p.lengthSec = player->lengthSec();
    p.outputDevice = player->canPlay();
    return p;
}

void WorkbenchController::selectSound (const juce::String& soundId)
{
    notices_.failedSelectionDeadline = 0.0;
    notices_.errorText.clear();
    flow_.selectFirstNewResult = false;
    // Drops what an earlier source/result switch left waiting; otherwise the next report could
    // seek the newly chosen sound to the other sound's position.
    resumePosition = -1.0;
    resumePlaying = false;
    showsSource = sourceFromRecord = false;
    pendingSelection = soundId;
    view_.selectedId = soundId;

    // The step is worked out from the key the player holds at this moment, so choosing the sound
    // already loaded can be told apart from choosing another.
    const auto step = selectSoundStep (soundId, player->key());
    if (step.stopAndRewind)
        player->stopAndRewind();
    if (step.restart)
        player->resume();

    // Without a session the selection still shows, since view_ was set above. With one, automatic
    // selection of the first result is turned off before the choice is passed on, matching the
    // flow_ flag cleared earlier.
    if (session != nullptr)
    {
        session->setSelectFirstResult (false);
        session->selectResult (soundId);
    }
    refreshAndRepaint();
}

void WorkbenchController::reviewResults()
{
    // front() on an empty vector is undefined, so this check has to stay ahead of the selection.
    if (view_.braxelResults.empty())
        return;
    setWorkspaceMode (view_.jobSurface == "play" ? WorkbenchMode::play : WorkbenchMode::braxel);
    selectSound (view_.braxelResults.front().artifactId);
}

void WorkbenchController::previewSelection (bool fromSource)
{
    const auto selected = selectedSound (view_);
    std::optional<GenerationSource> recorded;
    if (selected)
        if (const auto found = jobSources.find (selected->jobId); found != jobSources.end())
            recorded = found->second;

    // recorded stays empty when nothing is selected or the sound's job has no entry in jobSources;
    // the plan then has only the current source to go by. A plan may change the source view
    // without asking for a load.
    const auto plan = planPreviewSelection (fromSource, selected, recorded, view_.source, player->positionSec(), player->isPlaying());
    if (plan.previewSourceView)
        previewSourceView = *plan.previewSourceView;
    if (plan.previewSourceView || plan.load)
        sourceFromRecord = plan.sourceFromRecord;
    if (! plan.load)
        return;
    // Stored before load, so that a report following the load finds them.
    resumePosition = plan.resumePosition;
    resumePlaying = plan.resumePlaying;
    showsSource = plan.showsSource;
    player->load (plan.key, plan.file, 0.0, false);
    refreshAndRepaint();
}

void WorkbenchController::previewSource()
{
    showsSource = true;
    sourceFromRecord = false;
    resumePlaying = false;
    resumePosition = -1.0;
    previewSourceView = view_.source;
    player->load (sourcePreviewKey (view_.source), view_.source.file, view_.source.duration, false);
}

void WorkbenchController::setSourceViewState (const SourceViewState& state)
{
    showsSource = state.shown;
    sourceFromRecord = state.fromRecord;
    previewSourceView = state.source;
}

void WorkbenchController::previewSound (const SoundItem& sound, bool autoplay)
{
    player->load (sound.artifactId, sound.file, sound.duration, autoplay);
    showsSource = sourceFromRecord = false;
    ensureWaveform (sound);
}

void WorkbenchController::takePreviewReport()
{
    const auto step = resumeAfterLoad (resumePosition, resumePlaying, player->lengthSec());
    if (step.seekTo)
        player->seekToSeconds (*step.seekTo);
    if (step.play)
        player->resume();
    // The position is spent once: a later report must not pull playback back to it.
    resumePosition = -1.0;
    refreshAndRepaint();
}

double WorkbenchController::effectiveDuration() const { return marrowick::effectiveDuration (previewStatus(), flow_.composer.options); }

void WorkbenchController::ensureWaveform (const SoundItem& sound)
{
    const auto& id = sound.artifactId;
    // Tiles come through here on every refresh, so a sound with known peaks leaves before any file
    // check or request.
    if (id.isEmpty() || waveforms->peaksOf (id) != nullptr)
        return;
    // The cached file is looked at (a stat; the thumbnail is made on the cache's thread) only
    // until the sound was marked wanted: the tiles are refreshed on every tick.
    const bool onDisk = sound.cached && (thumbnails.wasMarked (id) || sound.file.existsAsFile());
    const auto ask = thumbnails.askFor (sound, onDisk, view_.connected);
    if (ask.forgetEarlierRequest)
        waveforms->dropRequest (id);
    if (ask.markWanted)
        waveforms->markWanted (id, sound.file);
    if (ask.requestThumbnail)
        waveforms->request (id);
    // The true asks for a quiet fetch, as the user did not request this sound; the LAB passes
    // false for the same command.
    if (ask.fetchQuietly)
        send ({ WorkbenchCommand::selectForPlay (id, true) });
}

const std::vector<float>* WorkbenchController::peaksOf (const juce::String& soundId) const { return waveforms->peaksOf (soundId); }

const std::vector<SoundItem>& WorkbenchController::takeResultTileSounds()
{
    // The list is kept as a member so that chooseResultTile looks a slot up in what the tiles were
    // last given, even if view_ has changed since. The returned reference shows the new content
    // after the next call.
    resultTileSounds = tileSounds (view_);
    for (const auto& sound : resultTileSounds)
        ensureWaveform (sound);
    return resultTileSounds;
}

void WorkbenchController::chooseResultTile (size_t slot)
{
    if (slot < resultTileSounds.size())
        selectSound (resultTileSounds[slot].artifactId);
}

std::optional<SoundItem> WorkbenchController::findSound (const juce::String& id) const
{
    // Results are searched first, so an id present in both lists gives the result's entry.
    for (const auto* list : { &view_.braxelResults, &view_.libraryItems })
        for (const auto& item : *list)
            if (item.artifactId == id)
                return item;
    return std::nullopt;
}

std::optional<SoundItem> WorkbenchController::selectedSoundItem() const
{
    if (view_.selectedId.isEmpty())
        return std::nullopt;
    if (auto found = findSound (view_.selectedId))
        return found;
    // Covers a selected sound that is in neither list, such as one the lists no longer hold. The
    // empty-id check above keeps a blank selectedItem from matching here.
    if (view_.selectedItem.artifactId == view_.selectedId)
        return view_.selectedItem;
    return std::nullopt;
}
} // namespace marrowick
