/*
 * Checks how the effect editor arranges its parameters and which of them it marks as having no
 * effect. Parameters become column spans, the spans become a four-column grid, and the layout
 * turns spans and a window size into pixel rectangles. The notes depend on the current values and
 * the tempo, so those tests start from the catalogue's defaults and change only what the case
 * needs. A changed default or parameter order in the catalogue therefore shows up here.
 */
#include "lab/effects/EffectEditorRules.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;

namespace
{
// Names the changed parameters by id, so a case does not depend on their positions. The checked
// at() throws on an index outside the list instead of writing past it.
std::vector<float> valuesWith (const char* type, std::initializer_list<std::pair<const char*, float>> changes)
{
    const auto* t = findEffectType (type);
    auto v = t->defaultParameters();
    for (const auto& [id, value] : changes)
        v.at ((size_t) t->paramIndex (id)) = value;
    return v;
}

// Builds the spans in catalogue order, so an index into the result counts the parameters left
// after the filter and not all those of the type. HEADER parameters get no tile, and an empty
// section takes the other groups together.
std::vector<GridCell> gridOf (const char* type, const juce::String& section = {})
{
    std::vector<int> spans;
    for (const auto& d : findEffectType (type)->params)
        if (d.group != "HEADER" && (section.isEmpty() || d.group == section))
            spans.push_back (tileSpan (d));
    return tileGrid (spans);
}

// For parameters that can carry a note. An empty TileNote means nothing to say at the moment,
// while no value at all means the parameter has no note rule, and that fails here. The fallback
// lets the test go on to its next check.
TileNote noteOf (const char* type, const std::vector<float>& values, const char* id, double tempo = 120.0)
{
    const auto n = tileNote (type, values, id, tempo);
    EXPECT_TRUE (n.has_value()) << id;
    return n.value_or (TileNote {});
}
} // namespace

TEST (EffectEditorRules, GridRowsPerType)
{
    // The distortion's seven-choice algorithm fills a row, then four tiles, then two.
    const auto distortion = gridOf ("distortion");
    // Spans of 4, 1, 1, 1, 1, 1, 1 in four columns: tile 0 fills row 0, tiles 1 to 4 fill row 1,
    // and tiles 5 and 6 start row 2.
    ASSERT_EQ (gridRows (distortion), 3);
    EXPECT_EQ (distortion[0].span, 4);
    EXPECT_EQ (distortion[4].row, 1);
    EXPECT_EQ (distortion[5].row, 2);
    EXPECT_EQ (distortion[6].column, 1);
    // The delay's sync sits alone: the twelve-choice division needs a whole row.
    const auto delay = gridOf ("delay");
    EXPECT_EQ (delay[0].row, 0);
    // Tiles keep their order and are not split: four columns do not fit beside sync, so the tile
    // moves to the next row and the rest of row 0 stays empty.
    EXPECT_EQ (delay[1].row, 1);
    EXPECT_EQ (delay[1].span, 4);
    EXPECT_EQ (delay[2].row, 2);
    EXPECT_EQ (gridRows (delay), 4);
    // The filter's five types span two columns.
    const auto filter = gridOf ("stereo-filter");
    EXPECT_EQ (filter[0].span, 2);
    EXPECT_EQ (filter[3].column, 0);  // character (5 choices) after cutoff, resonance, drive
    EXPECT_EQ (filter[3].row, 1);
    EXPECT_EQ (gridRows (gridOf ("osken", "DETECTOR")), 1);
    EXPECT_EQ (gridRows (gridOf ("osken", "BANDS")), 2);
    EXPECT_EQ (gridRows (gridOf ("reverb")), 3);  // the four-choice algorithm spans two columns
    EXPECT_EQ (gridRows ({}), 0);
    EXPECT_EQ (editorSections (*findEffectType ("osken")), juce::StringArray ({ "PRIMARY", "DETECTOR", "BANDS", "OUTPUT" }));
    // No sections is a valid answer, and such a type shows its tiles as one grid.
    EXPECT_TRUE (editorSections (*findEffectType ("reverb")).isEmpty());
}

TEST (EffectEditorRules, DynamicsNotesAndTheirPrecedence)
{
    const auto limit = valuesWith ("osken", { { "mode", 4.0f } });
    // The balance would also qualify for "UP/DOWN MB only", as mode 4 is not the UP/DOWN mode. The
    // LIMIT note has to win, because it holds whatever the band settings are.
    for (const auto* id : { "bandMode", "lowCrossoverHz", "highCrossoverHz", "lowTrimDb", "midTrimDb", "highTrimDb", "upDownBalance" })
        EXPECT_EQ (noteOf ("osken", limit, id), (TileNote { true, "LIMIT is full-band" })) << id;
    EXPECT_EQ (noteOf ("osken", limit, "thresholdDb"), TileNote {});
    EXPECT_EQ (noteOf ("osken", valuesWith ("osken", {}), "upDownBalance"), (TileNote { true, "UP/DOWN MB only" }));
    const auto upDown = valuesWith ("osken", { { "mode", 3.0f } });
    EXPECT_EQ (noteOf ("osken", upDown, "upDownBalance"), TileNote {});
    // A note without dimming: the control still holds a value, but the mode overrides it. With
    // bandMode at 1, as in the next check, there is nothing to point out.
    EXPECT_EQ (noteOf ("osken", upDown, "bandMode"), (TileNote { false, "runs 3-band in UP/DOWN" }));
    EXPECT_EQ (noteOf ("osken", valuesWith ("osken", { { "mode", 3.0f }, { "bandMode", 1.0f } }), "bandMode"), TileNote {});
}

TEST (EffectEditorRules, OtherTypesDimWhatTheirModeIgnores)
{
    const auto tape = valuesWith ("distortion", {});
    EXPECT_EQ (noteOf ("distortion", tape, "bitDepth"), (TileNote { true, "BIT CRUSH only" }));
    EXPECT_EQ (noteOf ("distortion", tape, "downsample"), (TileNote { true, "BIT CRUSH only" }));
    EXPECT_EQ (noteOf ("distortion", tape, "rateReduce"), (TileNote { true, "RATE REDUCE only" }));
    EXPECT_EQ (noteOf ("distortion", valuesWith ("distortion", { { "algorithm", 4.0f } }), "bitDepth"), TileNote {});
    EXPECT_EQ (noteOf ("distortion", valuesWith ("distortion", { { "algorithm", 5.0f } }), "rateReduce"), TileNote {});
    // No value at all, unlike the empty notes above: the drive has no rule that could dim it.
    EXPECT_FALSE (tileNote ("distortion", tape, "driveDb", 120.0).has_value());

    const auto synced = valuesWith ("delay", {});
    // The default division lasts 0.75 of a beat: 0.75 * 60000 / 120 = 375 ms. At 128.5 BPM it is
    // 350.1946 ms, shown with at most three decimals and no trailing zeros.
    EXPECT_EQ (noteOf ("delay", synced, "timeMs"), (TileNote { true, "synced: 375 ms at 120 BPM" }));
    EXPECT_EQ (noteOf ("delay", synced, "timeMs", 128.5).note, "synced: 350.195 ms at 128.5 BPM");
    EXPECT_EQ (noteOf ("delay", synced, "division"), TileNote {});
    // The first division is an eighth of a beat: 500 / 8 = 62.5 ms.
    EXPECT_EQ (noteOf ("delay", valuesWith ("delay", { { "division", 0.0f } }), "timeMs").note, "synced: 62.5 ms at 120 BPM");
    const auto free = valuesWith ("delay", { { "sync", 0.0f } });
    // Sync decides which of the two controls counts, so one of them is dimmed in either state: the
    // time when synced, the division when free.
    EXPECT_EQ (noteOf ("delay", free, "division"), (TileNote { true, "Tempo Sync off" }));
    EXPECT_EQ (noteOf ("delay", free, "timeMs"), TileNote {});

    EXPECT_EQ (noteOf ("stereo-filter", valuesWith ("stereo-filter", {}), "drive"), (TileNote { true, "CLEAN has no drive" }));
    EXPECT_EQ (noteOf ("stereo-filter", valuesWith ("stereo-filter", { { "character", 2.0f } }), "drive"), TileNote {});
    // An unknown type gives no note, even with an empty value list.
    EXPECT_FALSE (tileNote ("nothing", {}, "drive", 120.0).has_value());
    EXPECT_EQ (tempoText (120.0), "120");
    EXPECT_EQ (tempoText (128.5), "128.5");
}

TEST (EffectEditorRules, LayoutPlacesHeaderPlotMetersAndTiles)
{
    EditorLayoutInput in;
    in.width = 900;
    in.height = 600;
    // The spans of the distortion's grid: one full row, then four tiles, then two.
    in.visibleSpans = { 4, 1, 1, 1, 1, 1, 1 };
    const auto l = layoutEffectEditor (in);
    EXPECT_EQ (l.header, juce::Rectangle<int> (14, 10, 872, 40));
    // Buttons are placed from the right edge: 900 - 14 - 100 = 786, then 786 - 8 - 86 = 692 for
    // the next one. Both are centred in the 40 px header, hence y = 15.
    EXPECT_EQ (l.onButton, juce::Rectangle<int> (786, 15, 100, 30));
    EXPECT_EQ (l.removeButton, juce::Rectangle<int> (692, 15, 86, 30));
    EXPECT_EQ (l.meters, juce::Rectangle<int> (802, 58, 84, l.plot.getHeight()));
    EXPECT_EQ (l.plot.getWidth(), 872 - 84 - 10);
    // Three rows of tiles: the plot takes the rest above them.
    EXPECT_EQ (l.plot.getHeight(), 532 - (3 * 66 + 2 * 8) - 10);
    ASSERT_EQ (l.tiles.size(), 7u);
    EXPECT_EQ (l.tiles[0].getWidth(), 872);  // four columns and their gaps
    EXPECT_EQ (l.tiles[1].getY(), l.tiles[0].getY() + 74);
    EXPECT_EQ (l.tiles[5].getY(), l.tiles[0].getY() + 148);
    EXPECT_EQ (l.tiles[0].getY(), l.plot.getBottom() + 10);
    // Tile 6 is in column 1. A column is (872 - 3 * 8) / 4 = 212 px wide, so with its gap the
    // second one starts at 14 + 220 = 234.
    EXPECT_EQ (l.tiles[6].getX(), 14 + (int) std::round (848 / 4.0f + 8));

    // Narrower than its buttons: each keeps its width, centred on what is left.
    in.width = 200;
    in.modeButtonWidths = { 80, 80 };
    const auto narrow = layoutEffectEditor (in);
    EXPECT_EQ (narrow.onButton.getWidth(), 100);
    EXPECT_EQ (narrow.removeButton.getWidth(), 86);
    EXPECT_EQ (narrow.modeButtons[0].getWidth(), 80);
    EXPECT_EQ (narrow.onButton.getX(), 86);
    // Centre 14 + 32 = 46, less half the width, 43, gives 3. The button reaches into the margin
    // rather than getting narrower.
    EXPECT_EQ (narrow.removeButton.getX(), 3);  // centred on the 64 px left between 14 and 78
    // A short editor keeps a plot of at least 110 px.
    in.width = 900;
    in.height = 300;
    // The tiles would leave only 300 - 58 - 10 - 214 - 10 = 8 px, so the minimum applies.
    EXPECT_EQ (layoutEffectEditor (in).plot.getHeight(), 110);
}
