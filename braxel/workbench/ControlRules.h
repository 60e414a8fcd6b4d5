#pragma once

#include "braxel/workbench/WorkbenchControl.h"
#include "braxel/workbench/WorkbenchState.h"

namespace marrowick
{
// One control as the rules leave it. An empty text or tooltip means the rules do not set it.
struct ControlState
{
    bool visible = true;
    bool enabled = true;
    bool toggled = false;
    juce::String text;
    juce::String tooltip;
    juce::String title;
    juce::String componentId;

    bool operator== (const ControlState&) const = default;
};

struct SliderRange
{
    double minimum = 0.0, maximum = 1.0, value = 0.0;

    bool operator== (const SliderRange&) const = default;
};

// The sound and region the region editor draws.
struct RegionEditorInput
{
    juce::String operation;
    double sourceDurationSec = 0.0, startSec = 0.0, endSec = 0.0;
    // The source's overview.
    std::vector<float> peaks;

    bool operator== (const RegionEditorInput&) const = default;
};

// Every control's visibility, enabled state, toggle and texts after one run of the rules.
struct WorkbenchControls
{
    PerControl<ControlState> controls;
    std::array<ControlState, resultTileCount> resultTiles;
    std::array<ControlState, libraryTileCount> libraryTiles;

    SliderRange variationSlider { 0.01, 1.0, 0.5 };
    SliderRange continuationSlider { 0.01, 120.0, 0.01 };
    RegionEditorInput region;
    bool promptReadOnly = false;
    bool promptTooLong = false;
    bool musicModelEnabled = false;
    // Music is chosen but the ready engine lacks it: the recipe falls back to Sound and says so.
    bool recipeFallsBackToSound = false;

    ControlState& operator[] (WorkbenchControl c) { return controls[(size_t) c]; }
    const ControlState& operator[] (WorkbenchControl c) const { return controls[(size_t) c]; }
};

// The children that stay visible in LAB; every other control of the rules is hidden there.
bool staysVisibleInLab (WorkbenchControl control);

// GENERATE may start a generation now.
bool generateEnabled (const SessionView& view, const WorkbenchState& state);

// "Check setup" takes GENERATE's place: generation is impossible for a reason the user can act on.
bool setupButtonVisible (const SessionView& view, const WorkbenchState& state);

// The quick-start card shows on a first run (or when asked for) over an empty PLAY workspace.
bool quickStartVisible (const SessionView& view, const WorkbenchState& state);

// What the three numeric fields of the audio recipe row show: the amount, the start and the end
// that the next request sends, each with 2 decimals. In CONTINUE the start field shows the source's
// length and the end field the added length.
struct NumericFieldTexts
{
    juce::String amount, start, end;
};
NumericFieldTexts numericFieldTexts (const GenerationOptions& options, double sourceDurationSec);

// Whether a field showing `current` is to be given `shown`: not when it shows it already, nor
// while the user is typing in it (`typing`) a text that means the same number.
bool fieldTakesText (const juce::String& current, const juce::String& shown, bool typing);

// The Library's page count, at least 1.
int libraryPages (int itemCount);

// The rules of refreshControls: the whole control state from the stored view and the workspace's
// own state. Running it twice on the same inputs gives the same result.
WorkbenchControls refreshControls (const SessionView& view, const WorkbenchState& state);
} // namespace marrowick
