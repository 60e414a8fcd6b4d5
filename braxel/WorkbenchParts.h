#pragma once

#include "braxel/HostedLab.h"
#include "braxel/LabHost.h"
#include "braxel/PreviewPlayer.h"
#include "braxel/WaveformSource.h"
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
// sound tiles and the quick start. The factories in WorkbenchParts choose what the workbench
// builds; it builds nothing without one (but for the composer's own widgets, WorkbenchComposerParts).

// The LAB workspace as the generation workspace sees it: its page, with what the controller
// reaches (HostedLab).
class LabPane : public juce::Component, public HostedLab
{
public:
    // WAV files dropped on the window in LAB, to become sources.
    virtual void addDroppedFiles (const juce::StringArray&) {}
    // The workspace's icons in LAB: the open icon opens a project, the export icon saves it, undo
    // and redo step through its edits.
    virtual void chooseProjectToOpen() {}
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

    // The names of the factories that are not set ("makePreview", ...), in the order above.
    juce::StringArray unsetFactories() const;
};
} // namespace marrowick
