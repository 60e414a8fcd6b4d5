#pragma once

#include "lab/ChannelActions.h"
#include "lab/channel/EqEditorRules.h"
#include "lab/channel/LabValueField.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace marrowick::lab
{
// The four-band channel EQ of one channel: a response graph whose band points are dragged
// (frequency and gain), wheeled (Q) and double-clicked (gain to 0 dB), and a card per band with
// typed or dragged frequency, gain and Q. Every edit sends the whole EQ through `setChannelEq`;
// the owner syncs the editor from the project afterwards.
class LabEqEditor final : public juce::Component, public juce::SettableTooltipClient, private juce::Timer
{
public:
    explicit LabEqEditor (ChannelActions& actions);
    ~LabEqEditor() override;

    // The channel shown ("MASTER" or a track id). A wheel gesture still waiting for its final
    // step is finished on the channel it began on first, so it never lands on the new one.
    void setChannel (const juce::String& channelId);
    const juce::String& channel() const { return channelId; }

    void syncFromProject();
    void commit (bool final, bool enableIfOff);
    int bandAt (juce::Point<float> p) const;

    const ChannelEq& shownEq() const { return eq; }
    int selectedBand() const { return selected; }
    bool isWheelPending() const { return isTimerRunning(); }
    juce::TextButton& eqButton() { return onButton; }
    juce::TextButton& resetButton() { return reset; }
    LabValueField& field (int band, eq::Field f) { return fields[(size_t) band][(size_t) f]; }
    juce::Rectangle<float> graphArea() const { return placed.graph; }
    eq::GraphGeometry graphGeometry() const { return eq::GraphGeometry::of (placed.graph); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    void timerCallback() override;
    void refreshControls();

    ChannelActions& actions;
    juce::String channelId;
    ChannelEq eq;
    int sampleRate = 44100;
    int selected = 1;
    bool dragging = false;
    bool moved = false;
    juce::TextButton onButton { "EQ ON" }, reset { "RESET" };
    std::array<std::array<LabValueField, 3>, eq::bandCount> fields;
    eq::EditorLayout placed;
};
} // namespace marrowick::lab
