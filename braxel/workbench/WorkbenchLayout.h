#pragma once

#include "braxel/workbench/WorkbenchControl.h"
#include "braxel/workbench/WorkbenchMode.h"

#include <juce_graphics/juce_graphics.h>

namespace marrowick
{
// What changes the layout besides the window's size.
struct LayoutInput
{
    int width = 1440;
    int height = 900;
    WorkbenchMode mode = WorkbenchMode::play;
    juce::String operation { "text" };
    bool promptExpanded = false;
};

// The lines and marks the mode header paints around the top row, the wordmark and the navigation
// bar, in pixels; they depend only on the mode and the window's size.
struct HeaderMarks
{
    // The hairline under the header and how far in from each side it starts.
    float ruleY = 0.0f, ruleInset = 0.0f;
    // The top of the wordmark's 48 px band; the top row's icons stand at iconRowTop.
    float wordmarkTop = 0.0f, iconRowTop = 0.0f;
    // How far in from each side the hairlines beside the navigation bar start.
    float navRuleInset = 0.0f;
};

HeaderMarks headerMarks (WorkbenchMode mode, float width, float height);

// Every child's bounds. The design is drawn on a 1920 x 1080 canvas: areas scale with the window
// (sx, sy), buttons keep their size in pixels. Controls the layout does not place in this mode keep
// empty bounds.
struct WorkbenchLayout
{
    float sx = 1.0f, sy = 1.0f;
    // Kept for painting and mouse handling.
    juce::Rectangle<float> navBar, modeRow, previewArea, recipeArea, libraryHeader, libraryGrid, libraryFooter;
    // The Library's title and count line above the gallery; the top of the pager's row.
    juce::Rectangle<float> libraryTitleBand;
    float libraryPagerY = 0.0f;
    // The recipe controls show their second row (BRAXEL with TEXT TO AUDIO).
    bool recipeExtras = false;
    int libraryRowHeight = 30;

    PerControl<juce::Rectangle<int>> controls;
    std::array<juce::Rectangle<int>, resultTileCount> resultTiles;
    std::array<juce::Rectangle<int>, libraryTileCount> libraryTiles;
    juce::Rectangle<int> startupSurface, statusLabel;

    juce::Rectangle<int>& operator[] (WorkbenchControl c) { return controls[(size_t) c]; }
    const juce::Rectangle<int>& operator[] (WorkbenchControl c) const { return controls[(size_t) c]; }
};

WorkbenchLayout layoutWorkbench (const LayoutInput& input);
} // namespace marrowick
