/*
 * Checks how a project's tempo and time signature become a grid, and how frames turn into
 * bar.beat.tick texts, whole notes and snapped positions. At 120 BPM and 48000 Hz a quarter note
 * is 24000 frames, a whole note 96000 and a tick 50.
 */
#include "model/TempoGrid.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;

TEST (TempoGrid, ExistsOnlyWithATempoAndDefaultsTo44)
{
    Project p;
    EXPECT_FALSE (tempoGrid (p).has_value());
    p.tempoBpm = 0.0;
    EXPECT_FALSE (tempoGrid (p).has_value());
    p.tempoBpm = 90.0;
    // The 7/8 has no effect until hasTimeSignature is set, so the first grid still reads 4/4.
    p.numerator = 7;
    p.denominator = 8;
    auto g = tempoGrid (p);
    ASSERT_TRUE (g.has_value());
    EXPECT_EQ (g->numerator, 4);
    EXPECT_EQ (g->denominator, 4);
    p.hasTimeSignature = true;
    EXPECT_EQ (tempoGrid (p)->numerator, 7);
    EXPECT_EQ (tempoGrid (p)->denominator, 8);
}

TEST (TempoGrid, BarBeatTickTexts)
{
    const TempoGrid fourFour { 120.0, 4, 4 };
    const TempoGrid sixEight { 120.0, 6, 8 };
    struct Case { const TempoGrid* g; int64_t frame; const char* text; };
    // In 6/8 a beat is an eighth, 12000 frames, so frame 24000 is beat 3. Ticks round down: 23999
    // is 479.98 ticks and shows 479.
    const Case cases[] = {
        { &fourFour, 0, "1.1.000" },      { &fourFour, 24000, "1.2.000" }, { &fourFour, 96000, "2.1.000" },
        { &fourFour, 12000, "1.1.240" },  { &fourFour, -5, "1.1.000" },    { &fourFour, 23999, "1.1.479" },
        { &sixEight, 24000, "1.3.000" },  { &sixEight, 144000, "3.1.000" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (formatBarBeatTick (*c.g, 48000.0, c.frame), c.text) << c.frame;
}

TEST (TempoGrid, WholeNotesAndSnapping)
{
    const TempoGrid g { 120.0, 4, 4 };
    EXPECT_DOUBLE_EQ (framesToWholeNotes (g, 48000.0, 96000), 1.0);
    EXPECT_EQ (wholeNotesToFrames (g, 48000.0, 0.25), 24000);
    EXPECT_EQ (wholeNotesToFrames (g, 48000.0, -0.25), -24000);

    struct Snap { int64_t frame; double step; int64_t snapped; };
    // Ties go down: 12000 lies halfway between 0 and 24000 and gives 0. Negative frames clamp to
    // 0, and a step of zero or less leaves the frame alone.
    const Snap snaps[] = {
        { 11999, 0.25, 0 }, { 12000, 0.25, 0 }, { 12001, 0.25, 24000 }, { 555, 0.0, 555 }, { 555, -1.0, 555 },
        { -1, 0.25, 0 }, { -100000, 0.25, 0 }, { 36001, 0.25, 48000 }, { 96000, 1.0, 96000 },
    };
    for (const auto& s : snaps)
        EXPECT_EQ (snapToGrid (g, 48000.0, s.frame, s.step), s.snapped) << s.frame << " " << s.step;

    // A tick position is taken only when it maps back to the very same frame.
    EXPECT_DOUBLE_EQ (snappedWholeNotes (g, 48000.0, 24000), 0.25);
    EXPECT_DOUBLE_EQ (snappedWholeNotes (g, 48000.0, 24001), 24001.0 / 96000.0);
    const TempoGrid odd { 97.0, 4, 4 };
    // Three ticks are about 170.49 frames here, held as frame 170. That is 2.99 ticks, whose
    // nearest tick maps back to 170, so the exact fraction returns.
    const int64_t frame = wholeNotesToFrames (odd, 44100.0, 3.0 / 1920.0);
    EXPECT_DOUBLE_EQ (snappedWholeNotes (odd, 44100.0, frame), 3.0 / 1920.0);
}

TEST (TempoGrid, ImpliedSourceTempo)
{
    Project p;
    Asset a;
    a.sha256 = "x";
    a.sampleRate = 48000;
    p.assets.push_back (a);
    Clip c;
    c.assetSha256 = "x";
    c.sourceOutFrame = 96000;  // two seconds
    // Four quarters in two seconds make 120 per minute.
    EXPECT_DOUBLE_EQ (impliedSourceBpm (p, c, 1.0), 120.0);
    c.assetSha256 = "gone";
    EXPECT_EQ (impliedSourceBpm (p, c, 1.0), 0.0);
}
