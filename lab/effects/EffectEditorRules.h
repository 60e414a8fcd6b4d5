#pragma once

#include "lab/TempoText.h"
#include "model/EffectCatalogue.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace marrowick::lab
{
// The effect editor's rules as plain values: which tiles are dimmed and why, the sections, the
// grid of tiles and where everything sits.

struct TileNote
{
    bool dimmed = false;
    juce::String note;
    bool operator== (const TileNote& o) const { return dimmed == o.dimmed && note == o.note; }
};

// The state of the tile of `paramId` for an insert of `type` with these values; nullopt for a
// tile whose state this type does not decide (it keeps what it has).
std::optional<TileNote> tileNote (const juce::String& type, const std::vector<float>& values, const juce::String& paramId,
                                  double tempoBpm);


// The section names of a type that has two or more, else none (one section shows every tile).
juce::StringArray editorSections (const EffectType& type);

// How many of the four columns a parameter's tile spans.
int tileSpan (const ParamDescriptor& descriptor);

// Row and column of each tile in a four-column grid, tiles given by their spans in order.
struct GridCell
{
    int row = 0, column = 0, span = 1;
};
std::vector<GridCell> tileGrid (const std::vector<int>& spans);
int gridRows (const std::vector<GridCell>& cells);

// The editor's parts for a size. Header buttons are right to left: "ON", "REMOVE", then the mode
// buttons from the last to the first.
struct EditorLayoutInput
{
    int width = 0, height = 0;
    bool dynamics = false;              // the meters get a gain-reduction column
    std::vector<int> modeButtonWidths;  // text widths + 22, in button order
    std::vector<int> tabWidths;         // text widths + 26, in tab order
    std::vector<int> visibleSpans;      // spans of the visible tiles, in order
};
struct EditorLayout
{
    juce::Rectangle<int> header;
    juce::Rectangle<int> onButton, removeButton;
    std::vector<juce::Rectangle<int>> modeButtons;  // in button order
    juce::Rectangle<int> plot, meters;
    std::vector<juce::Rectangle<int>> tabs;
    std::vector<juce::Rectangle<int>> tiles;  // the visible tiles, in order
};
EditorLayout layoutEffectEditor (const EditorLayoutInput& in);
} // namespace marrowick::lab
