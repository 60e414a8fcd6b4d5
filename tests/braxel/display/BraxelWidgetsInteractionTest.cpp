#include "BraxelWidgetDisplay.h"

#include "braxel/BraxelWaveEditor.h"
#include "braxel/PromptEditor.h"
#include "braxel/SeekBar.h"
#include "braxel/SoundTile.h"
#include "support/MessagePump.h"
#include "visual/Palette.h"
#include "visual/VisualTestSupport.h"
#include "visual/display/ShellDisplay.h"

#include <gtest/gtest.h>

using namespace marrowick;
using namespace std::chrono_literals;

namespace
{
SoundItem aSound (const char* digit)
{
    SoundItem s;
    s.artifactId = juce::String::repeatedString (digit, 64);
    s.title = "Rain";
    s.duration = 2.0;
    s.channels = 1;
    return s;
}

struct Row : juce::Component
{
    Row()
    {
        for (int i = 0; i < 3; ++i)
        {
            tiles[(size_t) i].setBounds (10 + i * 150, 10, 140, 190);
            tiles[(size_t) i].onClick = [this, i] { ++clicks[(size_t) i]; };
            addAndMakeVisible (tiles[(size_t) i]);
        }
        tiles[0].setSound (aSound ("a"), nullptr, false, -1, false);
        tiles[1].setSound (aSound ("b"), nullptr, false, -1, false);
        tiles[2].setSound (std::nullopt, nullptr, false, 2, true);
        setSize (470, 210);
    }
    std::array<SoundTile, 3> tiles;
    std::array<int, 3> clicks {};
};
} // namespace

// 7 px of movement is still a click; 8 px starts the drag of "mw-artifact:<id>" and the release
// clicks nothing; while one drag is under way no tile starts another; a tile without a sound
// neither clicks nor drags.
TEST (BraxelWidgetsInteraction, TilesClickWithinSevenPixelsAndDragBeyond)
{
    qvtest::useShellDisplay();
    Row row;
    qvtest::WidgetWindow w (row);
    auto& first = row.tiles[0];
    const juce::Point<float> at (70.0f, 60.0f);

    w.press (first, at);
    w.press (first, at + juce::Point<float> (7.0f, 0.0f));
    w.release (first, at + juce::Point<float> (7.0f, 0.0f));
    qvtest::pumpMessagesFor (50ms);
    EXPECT_EQ (row.clicks[0], 1);
    EXPECT_FALSE (w.host.isDragAndDropActive());

    w.press (first, at);
    w.press (first, at + juce::Point<float> (8.0f, 0.0f));
    EXPECT_TRUE (first.isDragStarted());
    ASSERT_TRUE (w.host.isDragAndDropActive());
    EXPECT_EQ (w.host.getCurrentDragDescription().toString(), "mw-artifact:" + first.sound().artifactId);
    w.release (first, at + juce::Point<float> (8.0f, 0.0f));
    qvtest::pumpMessagesUntil ([&] { return ! w.host.isDragAndDropActive(); }, 5s);
    EXPECT_EQ (row.clicks[0], 1) << "the release after a drag is no click";
    EXPECT_FALSE (first.isDragStarted());
    EXPECT_EQ (first.getState(), juce::Button::buttonNormal);

    // While the first tile's drag is under way, the second one does not start another.
    auto& second = row.tiles[1];
    w.press (first, at);
    w.press (first, at + juce::Point<float> (9.0f, 0.0f));
    ASSERT_TRUE (w.host.isDragAndDropActive());
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    second.mouseDrag (juce::MouseEvent (source, at + juce::Point<float> (20.0f, 0.0f), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                        1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &second, &second, now, at, now, 1, true));
    EXPECT_FALSE (second.isDragStarted());
    EXPECT_EQ (w.host.getCurrentDragDescription().toString(), "mw-artifact:" + first.sound().artifactId);
    w.release (first, at + juce::Point<float> (9.0f, 0.0f));
    qvtest::pumpMessagesUntil ([&] { return ! w.host.isDragAndDropActive(); }, 5s);

    auto& empty = row.tiles[2];
    EXPECT_FALSE (empty.isEnabled());
    EXPECT_EQ (empty.getTitle(), "Pending candidate");
    w.press (empty, at);
    w.press (empty, at + juce::Point<float> (30.0f, 0.0f));
    w.release (empty, at + juce::Point<float> (30.0f, 0.0f));
    qvtest::pumpMessagesFor (50ms);
    EXPECT_FALSE (empty.isDragStarted());
    EXPECT_EQ (row.clicks[2], 0);
}

// The bar reports the pressed fraction and every drag step; disabled, it reports nothing.
TEST (BraxelWidgetsInteraction, SeekBarReportsFractionsOnlyWhileEnabled)
{
    qvtest::useShellDisplay();
    SeekBar bar;
    bar.setBounds (10, 10, 210, 20);
    std::vector<double> asked;
    bar.onSeek = [&] (double f) { asked.push_back (f); };
    qvtest::WidgetWindow w (bar);
    w.press (bar, { 105.0f, 10.0f });
    w.press (bar, { 300.0f, 10.0f });
    w.release (bar, { 300.0f, 10.0f });
    EXPECT_EQ (asked, (std::vector<double> { 0.5, 1.0 }));
    bar.setEnabled (false);
    w.press (bar, { 60.0f, 10.0f });
    w.release (bar, { 60.0f, 10.0f });
    EXPECT_EQ (asked.size(), 2u);
}

// Focused, the prompt wraps its full text; unfocused, it is one line again, caret at the start,
// and the summary covers it. The stored text keeps its line breaks.
TEST (BraxelWidgetsInteraction, PromptWrapsWhileFocusedAndSummarisesOtherwise)
{
    qvtest::useShellDisplay();
    juce::Component content;
    PromptEditor prompt;
    juce::TextEditor other;
    prompt.setBounds (10, 10, 300, 60);
    other.setBounds (10, 80, 300, 30);
    content.addAndMakeVisible (prompt);
    content.addAndMakeVisible (other);
    content.setSize (320, 120);
    std::vector<bool> changes;
    prompt.onFocusChanged = [&] (bool focused) { changes.push_back (focused); };
    prompt.setText ("rain\non a tin roof", false);
    qvtest::WidgetWindow w (content);

    // A click into it; the window manager may activate the window a little later, so until it holds.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
        w.raise();
        w.press (prompt, { 100.0f, 30.0f });
        w.release (prompt, { 100.0f, 30.0f });
        return prompt.hasKeyboardFocus (true);
    }, 10s));
    EXPECT_TRUE (prompt.isMultiLine());
    prompt.setCaretPosition (6);
    const auto focusedLook = qvtest::renderComponent (prompt);

    other.grabKeyboardFocus();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! prompt.hasKeyboardFocus (true); }, 5s));
    EXPECT_FALSE (prompt.isMultiLine());
    EXPECT_EQ (prompt.getCaretPosition(), 0);
    EXPECT_EQ (prompt.getHighlightedRegion().getLength(), 0);
    EXPECT_EQ (prompt.getText(), "rain\non a tin roof");
    EXPECT_EQ (changes, (std::vector<bool> { true, false }));
    const auto summary = qvtest::renderComponent (prompt);
    EXPECT_EQ (summary.getPixelAt (6, 30), visual::colour (visual::Role::surface));
    // The summary is one line of ink centred in the field, over what the editor itself drew.
    EXPECT_GT (qvtest::countPixels (summary, { 18, 22, 264, 16 }, visual::colour (visual::Role::ink), 60), 40);
    EXPECT_EQ (qvtest::countPixels (summary, { 18, 6, 264, 12 }, visual::colour (visual::Role::ink), 60), 0);
    int differing = 0;
    for (int y = 0; y < summary.getHeight(); ++y)
        for (int x = 0; x < summary.getWidth(); ++x)
            differing += summary.getPixelAt (x, y) != focusedLook.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 50) << "focused, the editor's own wrapped text shows";
}

// A real drag on the editor reports every step; in inpaint it selects what was dragged over.
TEST (BraxelWidgetsInteraction, RegionEditorReportsEachDragStep)
{
    qvtest::useShellDisplay();
    BraxelWaveEditor editor;
    editor.setBounds (10, 10, 314, 143);
    editor.setRegionState ("inpaint", 3.0, 0.0, 3.0, std::vector<float> (72, 0.4f));
    std::vector<std::pair<double, double>> steps;
    editor.onRegionChanged = [&] (double s, double e) { steps.emplace_back (s, e); };
    qvtest::WidgetWindow w (editor);
    EXPECT_EQ (editor.getTitle(), "Inpaint editor; drag to select a region");
    w.press (editor, { 257.0f, 70.0f });
    w.press (editor, { 157.0f, 70.0f });
    w.press (editor, { 57.0f, 70.0f });
    w.release (editor, { 57.0f, 70.0f });
    ASSERT_EQ (steps.size(), 3u);
    EXPECT_NEAR (steps.back().first, 0.5, 1e-9);
    EXPECT_NEAR (steps.back().second, 2.5, 1e-9);
    EXPECT_FALSE (editor.state().dragging);

    editor.setRegionState ("continue", 120.0, 120.0, 120.0, {});
    EXPECT_EQ (editor.getTitle(), "Continuation editor; drag End to extend");
    w.press (editor, { 300.0f, 70.0f });
    w.release (editor, { 300.0f, 70.0f });
    EXPECT_EQ (steps.size(), 3u) << "a 120 s source cannot be continued";
}
