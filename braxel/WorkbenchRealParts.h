#pragma once

#include "braxel/AudioPreview.h"
#include "braxel/BraxelWaveEditor.h"
#include "braxel/SeekBar.h"
#include "braxel/SoundTile.h"
#include "braxel/WaveformCache.h"
#include "braxel/WorkbenchParts.h"

namespace marrowick
{
// The workbench's preview parts on the real machinery: the preview on the audio device, the
// waveform cache, the sound tiles, the seek bar and the region editor.

// The sound under one key in the AudioPreview. The report of the latest load replaces the state;
// until it comes the state is empty and the length 0. Without an output device it loads and seeks
// but starts nothing.
class WorkbenchAudioPreview : public PreviewPlayer
{
public:
    // With openDevice false the device stays closed (tests play nothing, or open one through preview()).
    explicit WorkbenchAudioPreview (bool openDevice);

    void load (const juce::String& key, const juce::File& file, double lengthSec, bool autoplay) override;
    void playFrom (const juce::String& key, const juce::File& file, double startSec) override;
    void unload() override;
    void stop() override { audio.stop(); }
    void togglePlayback() override;
    void seek (double fraction) override { audio.seek (fraction * lengthSec()); }
    juce::String key() const override { return heldKey; }
    bool isPlaying() const override;
    bool failed() const override { return report.error.isNotEmpty(); }
    double positionSec() const override;
    double lengthSec() const override { return report.duration; }
    bool canPlay() const override { return audio.hasOutputDevice(); }
    void resume() override;
    void stopAndRewind() override { audio.stopAndRewind(); }
    void seekToSeconds (double seconds) override { audio.seek (seconds); }
    void setGain (float gain) override;
    const AudioView& state() const override { return report; }
    juce::AudioDeviceManager* deviceManager() override { return &audio.deviceManager(); }

    AudioPreview& preview() { return audio; }

private:
    void take (const AudioView& view);

    juce::String heldKey;
    AudioView report;
    // Last: its threads stop before the rest goes.
    AudioPreview audio;
};

// Thumbnails from the WaveformCache of the client state folder.
class WorkbenchWaveforms : public WaveformSource
{
public:
    // An empty folder means this machine's client state folder.
    explicit WorkbenchWaveforms (const juce::File& stateFolder);

    // A sound whose file is there now may be tried again, though an earlier attempt failed.
    void markWanted (const juce::String& soundId, const juce::File& file) override;
    void request (const juce::String& soundId) override { cache->requestThumbnail (soundId); }
    void dropRequest (const juce::String& soundId) override { cache->dropRequest (soundId); }
    const std::vector<float>* peaksOf (const juce::String& soundId) const override { return cache->findThumbnail (soundId); }

    WaveformCache& waveformCache() { return *cache; }

private:
    std::unique_ptr<WaveformCache> cache;
};

// A SoundTile filling the part's bounds; its click chooses the sound.
class WorkbenchSoundTile : public SoundTileView
{
public:
    WorkbenchSoundTile();

    void showSound (const SoundItem* sound, bool selected) override;
    void showTile (const SoundItem* sound, bool selected, const std::vector<float>* peaks, int slot, bool pending) override;
    void resized() override { card.setBounds (getLocalBounds()); }

    SoundTile& tile() { return card; }

private:
    SoundTile card;
    int lastSlot = -1;
};

class WorkbenchSeekBar : public SeekBarView
{
public:
    WorkbenchSeekBar();

    void setProgress (double fraction) override { bar.setPosition (fraction); }
    void setOnDarkStage (bool dark) override { bar.setOnDarkStage (dark); }
    void resized() override { bar.setBounds (getLocalBounds()); }

    SeekBar& seekBar() { return bar; }

private:
    SeekBar bar;
};

// The BraxelWaveEditor; it takes a region only when it differs from the one it shows.
class WorkbenchRegionEditor : public RegionEditorView
{
public:
    WorkbenchRegionEditor();

    void setRegion (const RegionEditorInput& region) override;
    void resized() override { editor.setBounds (getLocalBounds()); }

    BraxelWaveEditor& waveEditor() { return editor; }

private:
    BraxelWaveEditor editor;
    std::optional<RegionEditorInput> shown;
};

// How the preview parts are built.
struct PreviewPartsSetup
{
    // The program plays on the default output; tests leave the device closed.
    bool openDevice = true;
    // Where the waveform cache finds the sounds; empty for this machine's client state folder.
    juce::File stateFolder;
};

// Sets the factories of the preview, waveforms, tiles, seek bar and region editor to these parts.
void useRealPreviewParts (WorkbenchParts& parts, const PreviewPartsSetup& setup);
} // namespace marrowick
