#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace marrowick::lab
{
// Where the LAB page puts its children and what it paints between them, on a design canvas of
// 1920 x 1080 units scaled to the component. Plain values, worked out without a window.

enum class LabViewMode
{
    edit,
    mix
};

// The lower panel's tab; stored with the project as "clip", "pitch_time" or "process".
enum class LowerTab
{
    clip,
    pitchTime,
    process
};

juce::String lowerTabName (LowerTab tab);
LowerTab lowerTabFromName (const juce::String& name);

// The two scale factors and the workspace's top within its parent; design y values count in the
// parent's coordinates.
struct WorkspaceScale
{
    float sx = 1.0f;
    float sy = 1.0f;
    int offset = 0;

    juce::Rectangle<int> place (float x, float y, float w, float h) const;
};

struct WorkspaceLayoutInput
{
    int width = 1920;
    // The height the design's 1080 units span: the window's, from its top to the page's bottom;
    // `offset` is the page's top within the window.
    int height = 1080;
    int offset = 0;
    LabViewMode mode = LabViewMode::edit;
    LowerTab tab = LowerTab::clip;
    bool inspectorOn = false;
    bool folded = false;
    bool reviewShelfVisible = false;
    // SELECT, SPLIT, COPY, CUT, UNDO: each label's width in Arial 12 bold.
    std::array<float, 5> toolLabelWidths {};
};

struct WorkspaceLayout
{
    WorkspaceScale scale;
    int foldExtra = 0;  // design units the lower panel's fold adds to the timeline area

    // Top row.
    juce::Rectangle<int> inspectorButton, edit, mix, processMode;
    std::array<juce::Rectangle<int>, 5> tools;  // SELECT, SPLIT, COPY, CUT, UNDO
    juce::Rectangle<int> fadeInButton, fadeOutButton, trim, snap, grid, zoomLabel, zoomSlider, projectButton;
    juce::Rectangle<int> topCard;
    std::array<int, 4> topSeparators {};  // x of the card's separators

    // Timeline area and transport row.
    juce::Rectangle<int> timelineFrame, timeline, inspector, mixer;
    // The hint strip's text starts hintTextInset pixels into the strip.
    int hintTextInset = 0;
    juce::Rectangle<int> hintStrip, addButton, play, stop, loop, transportReadout, tempoBox, signatureBox, seek;
    juce::Rectangle<int> masterMeter, speakerLabel, speakerSlider;

    // Lower panel.
    juce::Rectangle<int> foldButton;
    juce::String foldText;
    std::array<juce::Rectangle<int>, 4> tabs;  // CLIP, PITCH / TIME, PROCESS, ANALYZE
    juce::Rectangle<int> reviewShelf, lowerPanel, processShelf, clipGain, trackPan, fadeInBox, fadeOutBox;
    juce::Rectangle<int> pitch, fine, length, sourceTempo, fit, follow, preview, ab, bypass, revert, apply;
    juce::Line<float> lowerRule;
    // The clip panel's labels stand panelLabelRise pixels above their control, panelLabelHeight tall.
    int panelLabelRise = 0, panelLabelHeight = 0;

    // Bottom bar.
    juce::Rectangle<int> bottomBar, selectionText, messageCentred, messageBesideCard, renderScope;
    juce::Rectangle<int> renderCard, renderNew, exportButton;

    // Visibility.
    bool timelineVisible = true;
    bool mixerVisible = false;
    bool inspectorVisible = false;
    bool tabsVisible = true;
    bool clipControlsVisible = true;
    bool pitchTimeVisible = false;
    bool processShelfVisible = false;
    bool lowerPanelPainted = true;
};

WorkspaceLayout layoutWorkspace (const WorkspaceLayoutInput& input);

// Where the ADD SOUND panel sits until the user moves it: centred across, its centre at the
// timeline frame's top plus half its height, but no lower than the bottom margin allows.
juce::Rectangle<int> sourcePanelBounds (int width, int height, float sx, int timelineFrameTop);
// Where a panel the user moved or sized stays: its bounds, moved (and shrunk where they are larger)
// into the workspace inset by 4 pixels on every side, so that it never ends up off screen.
juce::Rectangle<int> userPlacedPanelBounds (juce::Rectangle<int> bounds, int width, int height);

// Whether the bottom bar still shows an information message that only confirms a save, an open
// or an export: not once 5000 ms have passed since it was stamped, unless edits are unsaved.
bool messageShown (const juce::String& text, bool problem, double stampedAtMs, double nowMs, bool unsavedChanges);
} // namespace marrowick::lab
