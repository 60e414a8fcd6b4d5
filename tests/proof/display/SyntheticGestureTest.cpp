// Synthetic mouse events and the timeline drag the runs send straight to a component's handlers.
#include "proof/RunSnapshots.h"
#include "proof/SyntheticMouse.h"
#include "support/TempDir.h"
#include "visual/display/ShellDisplay.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// A copy of the event's details, since the event itself is only lent to the handler for the length
// of the call. `component` is compared by address and not owned.
struct Seen
{
    juce::String kind;
    juce::Point<float> position, downAt;
    bool dragged = false;
    juce::ModifierKeys mods;
    float pressure = 0.0f;
    int clicks = 0;
    juce::Component* component = nullptr;
};

// Notes every press, drag and release it is handed.
struct GestureLog final : juce::Component
{
    std::vector<Seen> seen;
    // The values are matched to Seen's members by position, so reordering the fields there means
    // reordering them here.
    void note (const char* kind, const juce::MouseEvent& e)
    {
        seen.push_back ({ kind, e.position, e.mouseDownPosition, e.mouseWasDraggedSinceMouseDown(), e.mods, e.pressure,
                          e.getNumberOfClicks(), e.eventComponent });
    }
    void mouseDown (const juce::MouseEvent& e) override { note ("down", e); }
    void mouseDrag (const juce::MouseEvent& e) override { note ("drag", e); }
    void mouseUp (const juce::MouseEvent& e) override { note ("up", e); }
};

// Googletest builds a new fixture object for each test, so `log` starts with an empty list each
// time.
class SyntheticGesture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qvtest::useShellDisplay();
        // Large enough to contain the points that the tests below press and release at.
        log.setSize (800, 400);
    }
    GestureLog log;
};
} // namespace

TEST_F (SyntheticGesture, AnEventIsALeftButtonPressOnTheComponent)
{
    // The current point and the press point differ, so swapping the two arguments would fail the
    // next checks.
    const auto e = synthesizeMouseEvent (log, { 12.5f, 30.0f }, { 2.0f, 3.0f }, true);
    EXPECT_EQ (e.position, juce::Point<float> (12.5f, 30.0f));
    EXPECT_EQ (e.mouseDownPosition, juce::Point<float> (2.0f, 3.0f));
    EXPECT_TRUE (e.mods.isLeftButtonDown());
    EXPECT_FALSE (e.mods.isShiftDown() || e.mods.isCtrlDown() || e.mods.isAltDown() || e.mods.isRightButtonDown());
    EXPECT_EQ (e.pressure, 1.0f);
    EXPECT_EQ (e.orientation, 0.0f);
    EXPECT_EQ (e.rotation, 0.0f);
    EXPECT_EQ (e.tiltX, 0.0f);
    EXPECT_EQ (e.tiltY, 0.0f);
    EXPECT_EQ (e.eventComponent, &log);
    EXPECT_EQ (e.originalComponent, &log);
    EXPECT_EQ (e.getNumberOfClicks(), 1);
    // This is the flag passed as the last argument. It is handed in and not worked out from the
    // distance between the points.
    EXPECT_TRUE (e.mouseWasDraggedSinceMouseDown());
    // Press and event carry the same time, so a handler that measures how long the button was held
    // sees zero.
    EXPECT_EQ (e.eventTime, e.mouseDownTime);
}

TEST_F (SyntheticGesture, ADragPressesMovesTwiceAndReleasesDragged)
{
    simulateTimelineDrag (log, { 100.0f, 50.0f }, { 200.0f, 90.0f });
    // Stops here on a wrong count, because the loop below indexes four entries.
    ASSERT_EQ (log.seen.size(), 4u);
    // The first move goes to the midpoint, (100 + 200) / 2 = 150 and (50 + 90) / 2 = 70, and the
    // second to the end, where the release follows.
    const std::pair<const char*, juce::Point<float>> expected[] = {
        { "down", { 100.0f, 50.0f } }, { "drag", { 150.0f, 70.0f } }, { "drag", { 200.0f, 90.0f } }, { "up", { 200.0f, 90.0f } }
    };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (log.seen[i].kind, expected[i].first);
        EXPECT_EQ (log.seen[i].position, expected[i].second) << i;
        EXPECT_EQ (log.seen[i].downAt, juce::Point<float> (100.0f, 50.0f));
        // Only the press is undragged; the release must still say dragged, or a handler could take
        // the gesture for a click.
        EXPECT_EQ (log.seen[i].dragged, i > 0) << i;
        EXPECT_TRUE (log.seen[i].mods.isLeftButtonDown());
        EXPECT_EQ (log.seen[i].component, &log);
    }
}

TEST_F (SyntheticGesture, ADragBetweenEqualPointsIsAPressAndAReleaseOnly)
{
    // With no distance to cover, both moves are left out and the release is not marked as dragged,
    // so the component sees a plain click.
    simulateTimelineDrag (log, { 300.0f, 120.0f }, { 300.0f, 120.0f });
    ASSERT_EQ (log.seen.size(), 2u);
    EXPECT_EQ (log.seen[0].kind, "down");
    EXPECT_EQ (log.seen[1].kind, "up");
    EXPECT_FALSE (log.seen[1].dragged);
    EXPECT_EQ (log.seen[1].position, juce::Point<float> (300.0f, 120.0f));
}

TEST_F (SyntheticGesture, ASnapshotReplacesTheFileItIsWrittenTo)
{
    struct Painted final : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::white);
            g.setColour (juce::Colours::black);
            g.drawLine (0.0f, 0.0f, 64.0f, 48.0f, 3.0f);
        }
    } painted;
    painted.setSize (64, 48);
    qvtest::TempDir temp;
    const auto file = temp / snapshotFileName ("lab-empty", 64, 48);
    EXPECT_EQ (file.getFileName(), "lab-empty-64x48.png");
    // 22 characters 2000 times make 44000 bytes, far more than the picture needs. Old content left
    // in place would push the file over the 20000 checked at the end.
    ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("an older, longer file ", 2000)));

    ASSERT_TRUE (writeComponentSnapshot (painted, file));
    juce::MemoryBlock first, second;
    file.loadFileAsData (first);
    // Written over its own earlier output, so appending would double the file and the two blocks
    // would differ.
    ASSERT_TRUE (writeComponentSnapshot (painted, file));
    file.loadFileAsData (second);
    EXPECT_EQ (first, second) << "a second run into the folder leaves the same bytes";
    const auto image = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (image.isValid()) << "the file is one whole PNG, nothing appended";
    EXPECT_EQ (image.getWidth(), 64);
    EXPECT_EQ (image.getHeight(), 48);
    // Decoding alone does not prove that the file was replaced, as a PNG reader can stop at the
    // image's end and ignore what follows. The size bound covers that.
    EXPECT_LT (first.getSize(), (size_t) 20000);
}
