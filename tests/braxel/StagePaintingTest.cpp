// The stage's texts and their places, without a window.
#include "braxel/WorkbenchPainting.h"

#include <gtest/gtest.h>

using namespace marrowick;

TEST (StagePainting, ClocksOfAPositionAndALengthRoundTheSameWay)
{
    struct Case
    {
        double seconds;
        const char* shortText;
        const char* preciseText;
    };
    // Both texts round to hundredths first, and the short one then drops the fraction. So 7.9999
    // becomes 8.00 and shows 00:08, while 7.5 stays 00:07; 119.996 carries over into 02:00.
    // Negative times count as zero.
    const Case cases[] = {
        { 8.0, "00:08", "00:08.00" },
        { 7.9999, "00:08", "00:08.00" }, // a length a sample short of 8 s
        { 7.5, "00:07", "00:07.50" },
        { 0.0, "00:00", "00:00.00" },
        { -1.0, "00:00", "00:00.00" },
        { 61.994, "01:01", "01:01.99" },
        { 119.996, "02:00", "02:00.00" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (shortTimeText (c.seconds), c.shortText) << c.seconds;
        EXPECT_EQ (preciseTimeText (c.seconds), c.preciseText) << c.seconds;
    }
}

TEST (StagePainting, TheTitleBandEndsLeftOfCancelWhileItShows)
{
    ComposerGeometry geometry;
    geometry.previewArea = { 315.0f, 324.0f, 1290.0f, 300.0f };
    const auto plain = stageTextBoxes (geometry, true);
    EXPECT_EQ (plain.details.getRight(), 315.0f + 1290.0f - 35.0f) << "the card's inner right edge";
    EXPECT_EQ (plain.title.getX(), 315.0f + 95.0f);

    // The button spans 1480 to 1580 and so covers the plain right edge at 1570.
    geometry.cancelButton = { 1480, 342, 100, 30 };
    const auto during = stageTextBoxes (geometry, true);
    for (const auto& box : { during.title, during.details })
        EXPECT_FALSE (box.toNearestInt().intersects (geometry.cancelButton)) << box.toString();
    // The details now end 12 pixels before the button, at 1468.
    EXPECT_EQ (during.details.getRight(), 1480.0f - 12.0f);
    EXPECT_LT (during.title.getRight(), during.details.getRight());
    // Only the right edges give way; the title must not jump sideways when a job starts.
    EXPECT_EQ (during.title.getX(), plain.title.getX());
}
