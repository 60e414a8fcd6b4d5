#pragma once

#include "lab/MeterState.h"
#include "lab/mixer/LabFader.h"
#include "lab/mixer/LabPanKnob.h"
#include "lab/mixer/MixerLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace marrowick::lab
{
// One channel strip of the MIX view: a track's, or the MASTER strip. A view only: it reports each
// gesture through its callbacks (each skipped while empty) and is refreshed through setState.
class LabMixerStrip final : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit LabMixerStrip (bool isMaster);

    std::function<void (double dB, bool final)> onGain;
    std::function<void (double pan, bool final)> onPan;
    std::function<void (bool solo)> onToggle;
    std::function<void()> onSelect;
    std::function<void (juce::Rectangle<int> screenArea)> onMenu;
    std::function<void()> onPanEntry;
    std::function<void()> onOpenChannelSettings;
    std::function<void()> onStemDragOut;

    MeterState meter;

    void setState (const juce::String& trackId, const juce::String& name, juce::Colour colour, double gainDb, double pan, bool mute,
                   bool solo, bool selected);
    // Returns whether either changed (the strip then repaints).
    bool setEffects (int insertCount, bool eqOn);

    juce::Rectangle<float> gripBounds() const { return stripGripBounds (layout); }
    // Reads the gain typed into the readout; a text without digits brings the stored gain back.
    void commitTypedGain();
    void paintMeters (juce::Graphics&);

    bool master() const { return isMaster; }
    const juce::String& id() const { return trackId; }
    const StripLayout& currentLayout() const { return layout; }
    LabFader& gainFader() { return fader; }
    LabPanKnob& panKnob() { return knob; }
    juce::TextButton& soloButton() { return solo; }
    juce::TextButton& muteButton() { return mute; }
    juce::TextButton& menuButton() { return more; }
    juce::Label& gainReadout() { return readout; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    void paintMasterHeader (juce::Graphics&);
    void paintTrackHeader (juce::Graphics&);
    void showGain (double dB);

    bool stemDragging = false;
    const bool isMaster;
    bool selected = false;
    juce::String trackId, trackName;
    juce::Colour colour;
    double gainDb = 0.0;

    LabFader fader;
    LabPanKnob knob;
    juce::TextButton solo { "S" }, mute { "M" }, more { "..." };
    juce::Label readout;

    StripLayout layout;
    int insertCount = 0;
    bool eqOn = false;
    bool badgeHover = false;
};
} // namespace marrowick::lab
