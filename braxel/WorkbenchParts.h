#pragma once

#include "braxel/AudioView.h"
#include "braxel/LabHost.h"
#include "braxel/workbench/ControlRules.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace marrowick
{
// The parts of the workspace that the workbench drives only through these small interfaces: the
// preview player, the waveform cache, the LAB workspace and the widgets of the composer, the
// sound tiles and the quick start. Each has a plain stand-in (WorkbenchPlainParts.h); the
// factories in WorkbenchParts choose what the workbench builds.

// Plays the sound of one key (a sound id, "source:" + a source id or "lab:" + a path).
class PreviewPlayer
{
public:
    virtual ~PreviewPlayer() = default;

    // Loads the file under `key` (the length is known from the sound's record) and, when asked,
    // starts it from the beginning.
    virtual void load (const juce::String& key, const juce::File& file, double lengthSec, bool autoplay) = 0;
    // Stops, rewinds and forgets the sound.
    virtual void unload() = 0;
    virtual void stop() = 0;
    virtual void togglePlayback() = 0;
    virtual void seek (double fraction) = 0;

    virtual juce::String key() const = 0;
    virtual bool isPlaying() const = 0;
    virtual bool failed() const = 0;
    virtual double positionSec() const = 0;
    virtual double lengthSec() const = 0;

    // False without an audio output: nothing is started then, since it would not move.
    virtual bool canPlay() const { return true; }
    // Starts the loaded sound (from the beginning when it had ended).
    virtual void resume() {}
    virtual void stopAndRewind() { stop(); }
    virtual void seekToSeconds (double) {}
    virtual void setGain (float) {}
    // The latest report of the loaded sound; empty until it is prepared.
    virtual const AudioView& state() const
    {
        static const AudioView none;
        return none;
    }
    // The audio device the sound plays through, which the LAB shares; none for a player without one.
    virtual juce::AudioDeviceManager* deviceManager() { return nullptr; }
    // Runs on the message thread once the sound of the latest load is prepared (or refused).
    std::function<void()> onReport;
};

// Prepares waveform thumbnails of cached sounds; `onReady` runs on the message thread.
class WaveformSource
{
public:
    virtual ~WaveformSource() = default;

    virtual void markWanted (const juce::String& soundId, const juce::File& file) = 0;
    // Asks for the thumbnail of a sound; only the first request of an id counts, until it is
    // dropped (a sound whose file appeared only after its first request is asked for again).
    virtual void request (const juce::String&) {}
    virtual void dropRequest (const juce::String&) {}
    // The thumbnail's peaks, none while they are not ready.
    virtual const std::vector<float>* peaksOf (const juce::String&) const { return nullptr; }
    std::function<void()> onReady;
};

// The LAB workspace as the generation workspace sees it.
class LabPane : public juce::Component
{
public:
    virtual void stopPlayback() = 0;
    // Each session view, with the id of the Library sound whose retrieval failed when that
    // failure is new (else empty): the LAB takes its generation status, bounce and sources.
    virtual void takeSessionView (const SessionView& view, const juce::String& newPlayFailureId) = 0;
    virtual int undoPosition() const = 0;
    virtual bool canRedo() const = 0;
    // WAV files dropped on the window in LAB, to become sources.
    virtual void addDroppedFiles (const juce::StringArray&) {}
    // The workspace's icons in LAB: the export icon saves the project, undo and redo step through
    // its edits.
    virtual void saveProject() {}
    virtual void undo() {}
    virtual void redo() {}
};

// One sound in the result row or the Library gallery.
class SoundTileView : public juce::Component
{
public:
    // The sound to show, none for an empty slot.
    virtual void showSound (const SoundItem* sound, bool selected) = 0;
    // As showSound, with the sound's thumbnail (none while it is not ready), the tile's slot (0..3 for the
    // result tiles A to D, -1 in the Library) and whether an empty slot waits for a running job.
    virtual void showTile (const SoundItem* sound, bool selected, const std::vector<float>*, int, bool)
    {
        showSound (sound, selected);
    }
    std::function<void()> onChoose;
};

// The recipe of TEXT TO AUDIO: model, sound kind and length.
class RecipeView : public juce::Component
{
public:
    // Shows the options without reporting a change.
    virtual void syncFrom (const GenerationOptions& options, double durationSec, int candidates) = 0;
    // Why the recipe cannot be generated as it stands; empty when it can.
    virtual juce::String message() const = 0;
    virtual void setExtrasShown (bool shown) = 0;
    virtual void setMusicAvailable (bool available) = 0;
    std::function<void (const GenerationOptions&, double durationSec, int candidates)> onChange;
};

// The advanced options over the whole workspace.
class AdvancedView : public juce::Component
{
public:
    virtual void showOptions (const GenerationOptions& options, bool adaptersAvailable) = 0;
    std::function<void (const GenerationOptions&)> onApply;
    std::function<void()> onClose;
};

// The source sound's waveform with the region of INPAINT or CONTINUE.
class RegionEditorView : public juce::Component
{
public:
    virtual void setRegion (const RegionEditorInput& region) = 0;
    std::function<void (double startSec, double endSec)> onRegionChange;
};

// The preview's position; `onSeek` reports a chosen fraction of the length.
class SeekBarView : public juce::Component
{
public:
    virtual void setProgress (double fraction) = 0;
    virtual void setOnDarkStage (bool dark) = 0;
    std::function<void (double fraction)> onSeek;
};

// The first-run card over the preview area.
class QuickStartView : public juce::Component
{
public:
    // The user has seen enough and browses on, or asks for the engine again.
    std::function<void()> onBrowse, onReconnect;
    // What the card says about the engine; the Reconnect button shows only while it is not ready.
    virtual void setEngineState (bool /*ready*/, bool /*connected*/) {}
};

struct WorkbenchParts
{
    std::function<std::unique_ptr<PreviewPlayer>()> makePreview;
    std::function<std::unique_ptr<WaveformSource>()> makeWaveforms;
    // The LAB on its host and the preview's audio device (none when the preview has no device).
    std::function<std::unique_ptr<LabPane> (LabHost&, juce::AudioDeviceManager*)> makeLab;
    std::function<std::unique_ptr<SoundTileView>()> makeTile;
    std::function<std::unique_ptr<RecipeView>()> makeRecipe;
    std::function<std::unique_ptr<AdvancedView>()> makeAdvanced;
    std::function<std::unique_ptr<RegionEditorView>()> makeRegionEditor;
    std::function<std::unique_ptr<SeekBarView>()> makeSeekBar;
    std::function<std::unique_ptr<QuickStartView>()> makeQuickStart;

    // Every factory that is not set builds the plain stand-in.
    WorkbenchParts withPlainDefaults() const;
};
} // namespace marrowick
