#pragma once

#include "audio/MixMeters.h"
#include "lab/WorkspacePanels.h"
#include "lab/mixer/LabMixerStrip.h"
#include "lab/mixer/MixerLayout.h"
#include "lab/mixer/MixerMeters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace marrowick::lab
{
// The MIX view: a strip per track side by side in a scrolling row, the MASTER strip fixed at the
// right, a header with the densities and a scroll row below. It reports its strips' gestures with
// their track ids through the callbacks of LabMixerCallbacks and keeps every channel's meter.
class LabMixerView final : public LabMixerPanel
{
public:
    // secondsClock: the meters' time base (the high-resolution millisecond counter when empty).
    explicit LabMixerView (std::function<double()> secondsClock = {});

    void syncFromProject (const Project& project) override { syncProject (project, selectedId); }
    void syncProject (const Project& project, const juce::String& selectedTrackId) override;
    void revealStrip (const juce::String& trackId) override;
    void setNarrow (bool narrow) override;
    bool isNarrow() const { return narrow; }

    void updateMeters (LabEngine& engine, bool repaint) override;
    // One meter step from a peak array: tracks by index, then the master; every entry read is cleared.
    void updateMetersFrom (MixMeters& peaks, bool repaint);
    bool metersActive() const override;
    const MeterState* meterState (const juce::String& trackIdOrMaster) const override;
    std::array<float, 3> trackMeter (int index) const override;

    LabMixerStrip* stripAt (int index) const;
    LabMixerStrip& masterStrip() { return master; }
    int stripCount() const { return (int) strips.size(); }
    int visibleStripCount() const;
    void scrollToX (float x);
    int scrollX() const { return viewport.getViewPositionX(); }
    const MixerViewLayout& currentLayout() const { return layout; }
    const juce::String& title() const { return headerTitle; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    void rebuildStrips (const Project& project);
    void scrollTo (int x);
    int contentWidth() const { return mixerContentWidth (layout, (int) strips.size()); }

    std::function<double()> seconds;
    juce::Viewport viewport;
    juce::Component content;
    std::vector<std::unique_ptr<LabMixerStrip>> strips;
    std::vector<juce::String> stripIds;
    LabMixerStrip master { true };
    juce::String headerTitle;
    juce::String selectedId;
    MixerViewLayout layout;
    MeterClock meterClock;
    bool narrow = true;
    bool stripsRebuilt = false;
    bool scrollDragging = false;
};
} // namespace marrowick::lab
