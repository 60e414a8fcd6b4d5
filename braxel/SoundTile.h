#pragma once

#include "session/SoundItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

namespace marrowick
{
// The clickable card of one sound: a coloured square with the sound's waveform, a caption and a
// selection mark. Result tiles A to D have slots 0..3; Library tiles slot -1. Dragging it carries
// "mw-artifact:" + the sound's id.
class SoundTile : public juce::Button
{
public:
    SoundTile();

    // `peaks` (the waveform cache's, not owned) may be none while the thumbnail is not ready.
    void setSound (const std::optional<SoundItem>& sound, const std::vector<float>* peaks, bool selected, int slot,
                   bool pending);

    // The sound's display name; the Library's naming rule is set here by the workbench.
    std::function<juce::String (const SoundItem&)> nameOf = [] (const SoundItem& s) { return s.title; };

    const SoundItem& sound() const { return item; }
    bool hasSound() const { return item.artifactId.isNotEmpty(); }
    bool isDragStarted() const { return dragStarted; }
    bool isSelectedSound() const { return selected; }
    // The thumbnail drawn, none while it is not ready.
    const std::vector<float>* thumbnail() const { return peaks; }
    // The art square in local coordinates.
    juce::Rectangle<float> artSquare() const;

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    SoundItem item;
    const std::vector<float>* peaks = nullptr;
    bool selected = false;
    int slot = -1;
    bool pending = false;
    bool dragStarted = false;
};

// The Library tile's second line: the duration as "04.00 s", with " · STEREO" for two channels.
juce::String soundTileDetail (const SoundItem& sound);
} // namespace marrowick
