#pragma once

#include "braxel/WorkbenchParts.h"

namespace qvtest
{
using marrowick::LabPane;
using marrowick::PreviewPlayer;
using marrowick::RegionEditorInput;
using marrowick::RegionEditorView;
using marrowick::SeekBarView;
using marrowick::SessionView;
using marrowick::SoundItem;
using marrowick::SoundTileView;
using marrowick::WaveformSource;

// Plain stand-ins for the workbench's parts, for tests that build a workbench without the real
// preview, cache, LAB page or widgets. They keep what they are given and draw it plainly; none of
// them reads a file or plays audio.

// `parts` with a plain stand-in for each of the preview, waveforms, LAB, tile, region editor and
// seek bar factories that is not set. The recipe, Advanced card and quick start are left to the
// workbench, which builds the composer's own widgets for those.
marrowick::WorkbenchParts withPlainParts (marrowick::WorkbenchParts parts);

// Holds the key and length of the sound it was given; it never plays.
class PlainPreview : public PreviewPlayer
{
public:
    void load (const juce::String& key, const juce::File& file, double lengthSec, bool autoplay) override;
    void playFrom (const juce::String& key, const juce::File& file, double startSec) override;
    void unload() override;
    void stop() override {}
    void togglePlayback() override {}
    void seek (double) override {}
    juce::String key() const override { return heldKey; }
    bool isPlaying() const override { return false; }
    bool failed() const override { return false; }
    double positionSec() const override { return 0.0; }
    double lengthSec() const override { return heldLength; }

private:
    juce::String heldKey;
    double heldLength = 0.0;
};

class PlainWaveforms : public WaveformSource
{
public:
    void markWanted (const juce::String&, const juce::File&) override {}
};

class PlainLabPane : public LabPane
{
public:
    void stopPlayback() override {}
    void takeSessionView (const SessionView&, const juce::String&) override {}
    int undoPosition() const override { return 0; }
    bool canRedo() const override { return false; }
    void paint (juce::Graphics&) override;
};

// The sound's title and length on a card; a click chooses it.
class PlainSoundTile : public SoundTileView
{
public:
    void showSound (const SoundItem* sound, bool selected) override;
    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

    const juce::String& shownTitle() const { return title; }

private:
    juce::String title, length;
    bool occupied = false, chosen = false;
};

// The region as a band over the source's length.
class PlainRegionEditor : public RegionEditorView
{
public:
    void setRegion (const RegionEditorInput& region) override;
    void paint (juce::Graphics&) override;

private:
    RegionEditorInput region;
};

class PlainSeekBar : public SeekBarView
{
public:
    void setProgress (double fraction) override;
    void setOnDarkStage (bool dark) override;
    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    double progress = 0.0;
    bool darkStage = true;
};
} // namespace qvtest
