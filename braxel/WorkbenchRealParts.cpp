/*
 * Adapts the audio preview, waveform cache, tile, seek bar and region editor to the interfaces the
 * workbench drives, and installs them as factories. Commands go down to the wrapped object; events
 * come back through std::function hooks that are tested when they fire, so a hook may be set after
 * construction or left empty. The preview keeps a key beside the latest report: a load changes the
 * key and clears the report, and take() fills it again.
 */
#include "braxel/WorkbenchRealParts.h"

#include "braxel/workbench/LibraryOrder.h"

namespace marrowick
{
WorkbenchAudioPreview::WorkbenchAudioPreview (bool openDevice)
    : audio ([this] (const AudioView& view) { take (view); }, openDevice)
{
}

void WorkbenchAudioPreview::load (const juce::String& key, const juce::File& file, double, bool autoplay)
{
    // Key and report change before the request, so a report delivered during the call is not wiped
    // and the old length never shows under the new key.
    heldKey = key;
    report = {};
    audio.requestPreview (file, autoplay && canPlay());
}

void WorkbenchAudioPreview::playFrom (const juce::String& key, const juce::File& file, double startSec)
{
    heldKey = key;
    report = {};
    audio.requestPreview (file, canPlay(), startSec);
}

void WorkbenchAudioPreview::unload()
{
    heldKey.clear();
    report = {};
    audio.requestPreview ({}, false);
    audio.stopAndRewind();
}

void WorkbenchAudioPreview::togglePlayback()
{
    // With length 0, as after unload() or before a load's report, a toggle starts nothing.
    if (isPlaying())
        audio.stop();
    else if (lengthSec() > 0.0)
        resume();
}

void WorkbenchAudioPreview::resume()
{
    if (canPlay())
        audio.resume();
}

bool WorkbenchAudioPreview::isPlaying() const { return audio.transport().isPlaying(); }

double WorkbenchAudioPreview::positionSec() const
{
    // Until the latest load is prepared the transport may still hold the sound before it.
    return lengthSec() > 0.0 ? audio.transport().getCurrentPosition() : 0.0;
}

void WorkbenchAudioPreview::setGain (float gain) { audio.transport().setGain (juce::jlimit (0.0f, 1.0f, gain)); }

void WorkbenchAudioPreview::take (const AudioView& view)
{
    // Stored before the hook runs, so a listener that reads state() or lengthSec() gets the new
    // values.
    report = view;
    if (onReport)
        onReport();
}

WorkbenchWaveforms::WorkbenchWaveforms (const juce::File& stateFolder)
{
    const auto ready = [this] {
        if (onReady)
            onReady();
    };
    cache = stateFolder == juce::File() ? std::make_unique<WaveformCache> (ready) : std::make_unique<WaveformCache> (ready, stateFolder);
}

// Forgets the earlier request and starts none itself; the file is not looked at.
void WorkbenchWaveforms::markWanted (const juce::String& soundId, const juce::File&) { cache->dropRequest (soundId); }

WorkbenchSoundTile::WorkbenchSoundTile()
{
    card.nameOf = [] (const SoundItem& sound) { return soundDisplayName (sound); };
    card.onClick = [this] {
        if (onChoose)
            onChoose();
    };
    addAndMakeVisible (card);
}

// Keeps the slot of the last showTile(): after slot 2 it passes 2 again, but without peaks or
// pending.
void WorkbenchSoundTile::showSound (const SoundItem* sound, bool selected) { showTile (sound, selected, nullptr, lastSlot, false); }

void WorkbenchSoundTile::showTile (const SoundItem* sound, bool selected, const std::vector<float>* peaks, int slot, bool pending)
{
    lastSlot = slot;
    card.setSound (sound != nullptr ? std::optional<SoundItem> (*sound) : std::nullopt, peaks, selected, slot, pending);
}

WorkbenchSeekBar::WorkbenchSeekBar()
{
    bar.onSeek = [this] (double fraction) {
        if (onSeek)
            onSeek (fraction);
    };
    addAndMakeVisible (bar);
}

WorkbenchRegionEditor::WorkbenchRegionEditor()
{
    editor.onRegionChanged = [this] (double start, double end) {
        if (onRegionChange)
            onRegionChange (start, end);
    };
    addAndMakeVisible (editor);
}

void WorkbenchRegionEditor::setRegion (const RegionEditorInput& region)
{
    // The rules hand the region over on every refresh; the editor repaints only for a new one.
    if (shown == region)
        return;
    // An empty optional equals no region, so the first call always reaches the editor.
    shown = region;
    editor.setRegionState (region.operation, region.sourceDurationSec, region.startSec, region.endSec, region.peaks);
}

// Replaces five factories and leaves the others as they were. Setup's values are captured by copy,
// so the factories may outlive it.
void useRealPreviewParts (WorkbenchParts& parts, const PreviewPartsSetup& setup)
{
    parts.makePreview = [open = setup.openDevice] { return std::unique_ptr<PreviewPlayer> (std::make_unique<WorkbenchAudioPreview> (open)); };
    parts.makeWaveforms = [folder = setup.stateFolder] {
        return std::unique_ptr<WaveformSource> (std::make_unique<WorkbenchWaveforms> (folder));
    };
    parts.makeTile = [] { return std::unique_ptr<SoundTileView> (std::make_unique<WorkbenchSoundTile>()); };
    parts.makeSeekBar = [] { return std::unique_ptr<SeekBarView> (std::make_unique<WorkbenchSeekBar>()); };
    parts.makeRegionEditor = [] { return std::unique_ptr<RegionEditorView> (std::make_unique<WorkbenchRegionEditor>()); };
}
} // namespace marrowick
