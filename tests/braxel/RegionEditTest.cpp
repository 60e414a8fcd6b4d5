/*
 * Drives the region editor's model with pointer positions and checks the times that come out,
 * without a component or a real mouse. A test sets a state, presses, drags in steps and releases;
 * the handle picked at the press decides what the following steps change. Inpaint mode keeps the
 * region inside the source, while continue mode holds the start at the source end and lets the
 * view grow. Expected values come from the fixed editor size and the current view length, so a
 * change to either moves the pixel positions too.
 */
#include "braxel/RegionEdit.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// A 314 x 143 editor: its wave area is x 7 .. 307 (300 px) and y 24 .. 124.
const juce::Rectangle<float> editor (0.0f, 0.0f, 314.0f, 143.0f);

// Passes no peaks, since the tests that use it for dragging depend on the times alone.
RegionEdit inpaint (double source, double start, double end)
{
    RegionEdit e;
    e.setRegionState ("inpaint", source, start, end, {});
    return e;
}

// Uses the view length that the model has at this moment. A 3 s view gives 100 px per second, so
// 1.5 s lies at 7 + 150 = 157; once the view has grown, the same time lies further left.
float xAt (const RegionEdit& e, double t) { return e.timeToX (RegionEdit::waveArea (editor), t); }
} // namespace

TEST (RegionEdit, InpaintDragsSelectInsideTheSource)
{
    // A press alone already makes a region of 0.01 s, as in the click at 1.5 that ends at 1.51.
    // Dragging leftwards swaps the ends: pressed at 2.5 and dragged to 0.5 gives 0.5 to 2.5.
    struct Case
    {
        const char* name;
        double pressAt;
        std::vector<double> dragTo; // seconds; beyond 3 is right of the area
        double start, end;
    } cases[] {
        { "right to left", 2.5, { 1.5, 0.5 }, 0.5, 2.5 },
        { "past the right end", 1.0, { 2.0, 4.0 }, 1.0, 3.0 },
        { "a click without movement", 1.5, {}, 1.5, 1.51 },
        { "a click at the very end", 3.0 - 0.2, { 3.0 }, 2.8, 3.0 },
    };
    for (const auto& c : cases)
    {
        // The region starts as the whole source, with its handles at x 7 and 307. The press at 2.8
        // s lands at 287, 20 px from the end handle, and so still begins a new selection.
        auto e = inpaint (3.0, 0.0, 3.0);
        EXPECT_EQ (e.viewLength, 3.0);
        ASSERT_TRUE (e.press (editor, xAt (e, c.pressAt))) << c.name;
        EXPECT_EQ (e.dragHandle, RegionEdit::newSelection) << c.name;
        for (double t : c.dragTo)
            e.dragStep (editor, t > 3.0 ? 400.0f : xAt (e, t));
        // Positions pass through float pixels on their way back to seconds, hence the small
        // tolerance.
        EXPECT_NEAR (e.start, c.start, 1e-9) << c.name;
        EXPECT_NEAR (e.end, c.end, 1e-9) << c.name;
    }
}

TEST (RegionEdit, HandlesRefineAndNeverCross)
{
    auto e = inpaint (3.0, 1.0, 2.0);
    const auto area = RegionEdit::waveArea (editor);
    // The handles lie at x 107 and 207. Positions 11 and 12 px inside the region still take them,
    // while the middle at 157 starts a new selection.
    EXPECT_EQ (e.handleAt (area, xAt (e, 1.0) + 11.0f), RegionEdit::startHandle);
    EXPECT_EQ (e.handleAt (area, xAt (e, 2.0) - 12.0f), RegionEdit::endHandle);
    EXPECT_EQ (e.handleAt (area, xAt (e, 1.5)), RegionEdit::newSelection);

    ASSERT_TRUE (e.press (editor, xAt (e, 1.0)));
    EXPECT_EQ (e.dragHandle, RegionEdit::startHandle);
    e.dragStep (editor, xAt (e, 2.5));
    EXPECT_NEAR (e.start, 1.99, 1e-9) << "stops 0.01 s before the end";
    EXPECT_EQ (e.end, 2.0);
    e.release();

    // The start now stands at 1.99, so the handles are about 1 px apart and this press depends on
    // the end handle being preferred. The drag to 0.5 then stops at 1.99 + 0.01 = 2.0.
    ASSERT_TRUE (e.press (editor, xAt (e, 2.0)));
    EXPECT_EQ (e.dragHandle, RegionEdit::endHandle);
    e.dragStep (editor, xAt (e, 0.5));
    EXPECT_NEAR (e.end, 2.0, 1e-9) << "never before start + 0.01";
    e.dragStep (editor, 500.0f);
    EXPECT_EQ (e.end, 3.0);

    // Both handles near: the end handle wins.
    auto close = inpaint (3.0, 1.0, 1.05);
    EXPECT_EQ (close.handleAt (area, xAt (close, 1.0)), RegionEdit::endHandle);
}

TEST (RegionEdit, SetRegionStateFitsTheRegionAndNormalisesPeaks)
{
    // Both ends are fitted to the source: -1 to 5 becomes 0 to 3. A start of 3.5 is beyond it and
    // is pulled back to 2.99, which leaves room for the shortest region.
    auto e = inpaint (3.0, -1.0, 5.0);
    EXPECT_EQ (e.start, 0.0);
    EXPECT_EQ (e.end, 3.0);
    e = inpaint (3.0, 3.5, 0.0);
    EXPECT_NEAR (e.start, 2.99, 1e-12);
    EXPECT_NEAR (e.end, 3.0, 1e-12);

    e.setRegionState ("inpaint", 3.0, 0.0, 1.0, { 0.1f, 0.5f, 0.25f });
    // The loudest peak is scaled to 0.92 and the others in proportion: 0.1 / 0.5 * 0.92 = 0.184.
    // The comparison is exact, so the expected values divide first and multiply afterwards.
    EXPECT_EQ (e.peaks, (std::vector<float> { 0.1f / 0.5f * 0.92f, 0.92f, 0.25f / 0.5f * 0.92f }));
    // With silence the loudest peak is 0, and dividing by it would give NaN; the zeros must come
    // through unchanged.
    e.setRegionState ("inpaint", 3.0, 0.0, 1.0, { 0.0f, 0.0f });
    EXPECT_EQ (e.peaks, (std::vector<float> { 0.0f, 0.0f }));

    // A state that arrives during a drag leaves the visible span alone.
    ASSERT_TRUE (e.press (editor, xAt (e, 0.5)));
    e.setRegionState ("inpaint", 10.0, 0.0, 1.0, {});
    EXPECT_EQ (e.viewLength, 3.0);
    e.release();
    e.setRegionState ("inpaint", 10.0, 0.0, 1.0, {});
    EXPECT_EQ (e.viewLength, 10.0);
}

TEST (RegionEdit, ContinueExtendsPastTheFixedSource)
{
    RegionEdit e;
    e.setRegionState ("continue", 4.0, 4.0, 6.0, {});
    EXPECT_TRUE (e.continueMode);
    EXPECT_DOUBLE_EQ (e.viewLength, 6.5) << "6 + 0.5 wins over 0.2 x 2 and over source + 2";
    EXPECT_EQ (e.regionLeft(), 4.0);

    // At 6.5 s over 300 px, 4 s lies near x 191.6. A press may fall up to 8 px left of it, and
    // then takes the end handle although the end itself is far away, near x 284.
    EXPECT_FALSE (e.press (editor, xAt (e, 4.0) - 9.0f)) << "the fixed source cannot be edited";
    ASSERT_TRUE (e.press (editor, xAt (e, 4.0) - 8.0f));
    EXPECT_EQ (e.dragHandle, RegionEdit::endHandle);
    e.dragStep (editor, 7.0f);
    EXPECT_DOUBLE_EQ (e.start, 4.0);
    EXPECT_DOUBLE_EQ (e.end, 4.01) << "never below the source end + 0.01";

    // Holding the pointer at the right edge while moving grows the view, 0.325 s at 6.5 s.
    e.dragStep (editor, 303.0f);
    EXPECT_DOUBLE_EQ (e.viewLength, 6.825);
    EXPECT_NEAR (e.end, e.xToTime (RegionEdit::waveArea (editor), 303.0f), 1e-12);
    e.dragStep (editor, 302.0f);
    EXPECT_DOUBLE_EQ (e.viewLength, 6.825) << "12 px from the right edge does not grow it";
    // Each step lengthens the view until it stops at 120 s. The pointer at 313 is right of the
    // wave area, so the end equals the view length.
    for (int i = 0; i < 400; ++i)
        e.dragStep (editor, 313.0f);
    EXPECT_EQ (e.viewLength, 120.0);
    EXPECT_EQ (e.end, 120.0);
    e.dragStep (editor, 400.0f);
    EXPECT_EQ (e.end, 120.0);

    // The view follows the end when no drag is under way, up to 120 s.
    e.release();
    e.setRegionState ("continue", 4.0, 4.0, 110.0, {});
    EXPECT_EQ (e.viewLength, 120.0);
    // The end gives 4.5 + 0.5 = 5, but source + 2 = 6 is larger and wins. For the end at 110, 0.2
    // x 106 would lead to 131.2, which is cut to 120.
    e.setRegionState ("continue", 4.0, 4.0, 4.5, {});
    EXPECT_EQ (e.viewLength, 6.0);
}

TEST (RegionEdit, PressesAreIgnoredWithoutAnEditableSource)
{
    // A source of 120 s already fills the longest view, so there is nothing left to extend into.
    RegionEdit full;
    full.setRegionState ("continue", 120.0, 120.0, 120.0, {});
    EXPECT_FALSE (full.press (editor, 310.0f));
    EXPECT_FALSE (full.dragging);

    RegionEdit none;
    none.setRegionState ("inpaint", 0.0, 0.0, 0.0, {});
    EXPECT_FALSE (none.press (editor, 100.0f));
}

TEST (RegionEdit, GeometryAndTimeLabels)
{
    EXPECT_EQ (RegionEdit::waveArea (editor), juce::Rectangle<float> (7.0f, 24.0f, 300.0f, 100.0f));
    // The margins take 14 px of width and 43 px of height. An editor of 10 x 30 is smaller than
    // that, and the area becomes empty instead of getting a negative size.
    EXPECT_EQ (RegionEdit::waveArea ({ 0, 0, 10, 30 }), juce::Rectangle<float> (7.0f, 24.0f, 0.0f, 0.0f));
    auto e = inpaint (3.0, 0.0, 3.0);
    const auto area = RegionEdit::waveArea (editor);
    EXPECT_EQ (e.xToTime (area, 0.0f), 0.0);
    EXPECT_EQ (e.xToTime (area, 1000.0f), 3.0);
    EXPECT_FLOAT_EQ (e.timeToX (area, 1.5), 157.0f);

    // The limits belong to the finer step: 2.0 still gives 0.5 and 5.0 still gives 1.0.
    const std::pair<double, double> steps[] { { 1.0, 0.5 }, { 2.0, 0.5 }, { 2.01, 1.0 }, { 5.0, 1.0 }, { 12.0, 2.0 }, { 12.5, 5.0 } };
    for (auto [view, step] : steps)
        EXPECT_EQ (timeLabelStep (view), step) << view;
    // A step of 0.5 needs one decimal; at a step of 5 the label has none.
    EXPECT_EQ (timeLabelText (1.5, 0.5), "1.5s");
    EXPECT_EQ (timeLabelText (10.0, 5.0), "10s");
}
