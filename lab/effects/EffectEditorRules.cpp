/*
 * Decides how the effect editor's tiles look and where its parts sit, from plain values alone.
 * tileNote reads the insert's values to explain tiles that have no effect at present. tileSpan
 * gives each tile a width, tileGrid turns the widths into cells, and layoutEffectEditor spends the
 * height from top to bottom: header, plot with meters, tabs, then those cells.
 */
#include "lab/effects/EffectEditorRules.h"

#include "lab/effects/EffectPlotMath.h"
#include "lab/effects/ParamValueText.h"

#include <cmath>

namespace marrowick::lab
{
namespace
{
int rounded (float v)
{
    return (int) std::round (v);
}
} // namespace

std::optional<TileNote> tileNote (const juce::String& type, const std::vector<float>& values, const juce::String& paramId,
                                  double tempoBpm)
{
    const auto* t = findEffectType (type);
    if (t == nullptr)
        return std::nullopt;
    // No rule below depends on the 44100; it only fills the member.
    PlotParams p { type, values, 44100, tempoBpm };
    if (type == "osken")
    {
        const int index = t->paramIndex (paramId);
        const auto section = index >= 0 ? t->params[(size_t) index].group : juce::String();
        const int mode = rounded (p.value ("mode"));
        // Tested first, so in mode 4 this note wins for each tile of the BANDS section.
        if (mode == 4 && section == "BANDS")
            return TileNote { true, "LIMIT is full-band" };
        if (paramId == "upDownBalance" && mode != 3)
            return TileNote { true, "UP/DOWN MB only" };
        if (paramId == "bandMode" && mode == 3 && rounded (p.value ("bandMode")) == 0)
            return TileNote { false, "runs 3-band in UP/DOWN" };
        // An empty note, unlike nullopt, clears what the tile showed before.
        return TileNote {};
    }
    const auto dimmedUnless = [] (bool live, const juce::String& note) { return live ? TileNote {} : TileNote { true, note }; };
    if (type == "distortion")
    {
        const int algorithm = rounded (p.value ("algorithm"));
        if (paramId == "bitDepth" || paramId == "downsample")
            return dimmedUnless (algorithm == 4, "BIT CRUSH only");
        if (paramId == "rateReduce")
            return dimmedUnless (algorithm == 5, "RATE REDUCE only");
    }
    if (type == "delay")
    {
        const bool synced = p.value ("sync") >= 0.5f;
        if (paramId == "division")
            return dimmedUnless (synced, "Tempo Sync off");
        // Falls back to 120 BPM just as delayTimeMs does, so the note names the tempo its time was
        // computed from.
        if (paramId == "timeMs")
            return dimmedUnless (! synced, "synced: " + delayTimeText (delayTimeMs (p)) + " ms at "
                                               + tempoText (tempoBpm > 0.0 ? tempoBpm : 120.0) + " BPM");
    }
    if (type == "stereo-filter" && paramId == "drive")
        return dimmedUnless (rounded (p.value ("character")) != 0, "CLEAN has no drive");
    return std::nullopt;
}

juce::StringArray editorSections (const EffectType& type)
{
    juce::StringArray sections;
    if (type.groups.size() >= 2)
        for (const auto& g : type.groups)
            sections.add (g);
    return sections;
}

int tileSpan (const ParamDescriptor& d)
{
    // Three choices or fewer fit one column, four or five take two, and six or more fill the row.
    const auto n = d.kind == ParamKind::choice ? d.choices.size() : 0;
    if (n >= 6)
        return 4;
    return n >= 4 ? 2 : 1;
}

std::vector<GridCell> tileGrid (const std::vector<int>& spans)
{
    std::vector<GridCell> cells;
    int row = 0, column = 0;
    for (auto span : spans)
    {
        // Spans 1, 2, 2 give columns 0 and 1, then a new row, since 3 + 2 exceeds 4. The column
        // test keeps an oversized first tile from leaving an empty row above it.
        if (column + span > 4 && column > 0)
        {
            ++row;
            column = 0;
        }
        cells.push_back ({ row, column, span });
        column += span;
    }
    return cells;
}

int gridRows (const std::vector<GridCell>& cells)
{
    // Rows never decrease along the list, so the last cell holds the highest.
    return cells.empty() ? 0 : cells.back().row + 1;
}

EditorLayout layoutEffectEditor (const EditorLayoutInput& in)
{
    EditorLayout out;
    const int W = in.width, H = in.height;
    const int hw = std::max (W - 28, 0);
    const int inner = std::max (H - 20, 0);
    const int hh = std::min (inner, 40);
    // The height still unspent; each part takes its share through std::min, so a small window
    // shrinks parts to zero rather than below it.
    int rest = inner - hh;
    out.header = { 14, 10, hw, hh };

    // Right to left; a button keeps its width and is centred on what room is left.
    int right = 14 + hw;
    const int top = 10 + (hh - 30) / 2;
    // Each call moves the right edge, so the order of calls is the order on screen. At width 400
    // ON starts at 286 and REMOVE at 192; the edge never goes left of 14.
    const auto place = [&] (int width, int gapAfter) {
        const int room = right - 14;
        const int x = room >= width ? right - width : 14 + (room - width) / 2;
        right = std::max (14, right - width - gapAfter);
        return juce::Rectangle<int> (x, top, width, 30);
    };
    out.onButton = place (100, 8);
    out.removeButton = place (86, 12);
    out.modeButtons.resize (in.modeButtonWidths.size());
    for (size_t i = in.modeButtonWidths.size(); i-- > 0;)
        out.modeButtons[i] = place (in.modeButtonWidths[i], 4);

    int y = 10 + hh;
    const int gap = std::min (8, rest);
    y += gap;
    rest -= gap;

    const auto cells = tileGrid (in.visibleSpans);
    const int rows = gridRows (cells);
    // Tiles are 66 high with 8 between them, so two rows need 140; the 74 used for placing them
    // below is the same sum.
    const int tilesHeight = rows > 0 ? rows * 66 + (rows - 1) * 8 : 0;
    const int tabsHeight = in.tabWidths.empty() ? 0 : 38;
    // The plot takes what tiles and tabs leave, but wants at least 110. At height 400 with tabs
    // and two rows, 332 remain and the plot gets 144. In a shorter window it holds its 110 and the
    // tiles run past the bottom.
    const int plotH = std::min (rest, std::max (110, rest - tilesHeight - tabsHeight - 10));
    const int mW = std::min (hw, in.dynamics ? 116 : 84);
    out.meters = { 14 + hw - mW, y, mW, plotH };
    out.plot = { 14, y, (hw - mW) - std::min (hw - mW, 10), plotH };
    y += plotH;
    rest -= plotH;
    const int gapBelow = std::min (10, std::max (rest, 0));
    y += gapBelow;
    rest -= gapBelow;

    if (! in.tabWidths.empty())
    {
        const int tabH = std::max (0, std::min (rest, 30));
        int x = 14;
        for (auto w : in.tabWidths)
        {
            // Tabs beyond the right edge are cut, down to zero width, but keep their entry so that
            // indices still match tabWidths.
            const int width = std::max (0, std::min (w, 14 + hw - x));
            out.tabs.push_back ({ x, y, width, tabH });
            x += width + 6;
        }
        y += tabH + 8;
    }

    // Three gaps of 8 come off before dividing: at width 400 a unit is 87, and a span of 4 is 348
    // + 24 = 372, the full inner width. Rounding happens per tile, so errors do not add up along a
    // row.
    const float unit = (float) (hw - 24) / 4.0f;
    for (const auto& c : cells)
    {
        const int x = (int) std::round (14.0f + (float) c.column * (unit + 8.0f));
        const int w = (int) std::round ((float) c.span * unit + (float) (c.span - 1) * 8.0f);
        out.tiles.push_back ({ x, y + c.row * 74, w, 66 });
    }
    return out;
}
} // namespace marrowick::lab
