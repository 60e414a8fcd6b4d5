/*
 * Drives the advanced options panel, the quick-start card and its primary button as real JUCE
 * components. The panel tests share a fixture that turns the panel's callbacks into a list of
 * applied options and a count of closes, so a test acts on a control and then reads what came out.
 * Clicks made with triggerClick arrive as messages, so a short pump comes before their effect is
 * checked.
 */
#include "braxel/AdvancedPanel.h"
#include "braxel/P0QuickStart.h"

#include "support/MessagePump.h"
#include "visual/VisualTestSupport.h"
#include "visual/display/ShellDisplay.h"
#include "TypeInto.h"

#include <gtest/gtest.h>

using namespace marrowick;
using namespace marrowick::visual;

namespace
{
struct Advanced
{
    Advanced()
    {
        qvtest::useShellDisplay();
        panel.setBounds (0, 0, 1000, 700);
        panel.onApply = [this] (GenerationOptions o) { applied.push_back (o); };
        panel.onClose = [this] { ++closed; };
    }

    AdvancedPanel panel;
    std::vector<GenerationOptions> applied;
    int closed = 0;
};
} // namespace

TEST (AdvancedPanel, AnUnlockedSeedOpensAsZeroAndLocksAsZero)
{
    Advanced a;
    GenerationOptions o;
    a.panel.showFor (o, false);
    EXPECT_FALSE (a.panel.lockToggle.getToggleState());
    EXPECT_EQ (a.panel.seedField.getText(), "0");
    EXPECT_FALSE (a.panel.seedField.isEnabled());

    // The synchronous notification runs the toggle's listeners before the call returns, so the
    // field can be checked without pumping.
    a.panel.lockToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (a.panel.seedField.isEnabled());
    a.panel.applyButton.triggerClick();
    qvtest::pumpMessagesFor (std::chrono::milliseconds (50));
    ASSERT_EQ (a.applied.size(), 1u);
    EXPECT_EQ (a.applied[0].seed, 0);
}

TEST (AdvancedPanel, InvalidInputDisablesApply)
{
    Advanced a;
    GenerationOptions o;
    o.seed = 5;
    a.panel.showFor (o, false);
    // An empty field is not read as zero, although an unlocked seed is shown as "0".
    qvtest::typeInto (a.panel.seedField, "");
    EXPECT_EQ (a.panel.message(), "Enter a nonnegative seed or turn Lock off.");
    EXPECT_FALSE (a.panel.applyButton.isEnabled());
    // This is 2^63 - 1, the largest signed 64-bit value, so the top of the range has to be
    // accepted.
    qvtest::typeInto (a.panel.seedField, "9223372036854775807");
    EXPECT_TRUE (a.panel.applyButton.isEnabled());

    a.panel.pitchCorrectionToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (a.panel.message(), "Choose a root note on the recipe for correction.");
    EXPECT_FALSE (a.panel.applyButton.isEnabled());

    GenerationOptions variation;
    variation.operation = "variation";
    variation.strength = 1.2;
    a.panel.showFor (variation, false);
    EXPECT_FALSE (a.panel.pitchCorrectionToggle.isEnabled());
    EXPECT_FALSE (a.panel.seamRepairToggle.isEnabled());
    EXPECT_FALSE (a.panel.strengthSlider.isEnabled());
    // The 1.2 that came in with the variation is not passed on: with the slider disabled, the
    // collected strength is 0.0.
    EXPECT_DOUBLE_EQ (a.panel.collectOptions().strength, 0.0);
}

TEST (AdvancedPanel, EscapeClosesWithoutApplying)
{
    Advanced a;
    a.panel.showFor ({}, true);
    EXPECT_TRUE (a.panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (a.panel.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    // Only Escape has counted so far; Space was returned as unhandled. No pump was needed, because
    // the key calls onClose directly.
    EXPECT_EQ (a.closed, 1);
    a.panel.cancelButton.triggerClick();
    qvtest::pumpMessagesFor (std::chrono::milliseconds (50));
    EXPECT_EQ (a.closed, 2);
    EXPECT_TRUE (a.applied.empty());
}

TEST (QuickStart, ButtonsShareTheRowAndTheEngineRowSaysTheState)
{
    qvtest::useShellDisplay();
    P0QuickStart card;
    card.setBounds (0, 0, 200, 150);
    EXPECT_EQ (card.reconnectButton.getWidth(), 105);
    EXPECT_EQ (card.browseButton.getWidth(), 51);
    // The browse button spans x 127 to 178 (178 - 51), which leaves 22 pixels to the card's edge
    // at 200, the same as below the row (150 - 128).
    EXPECT_EQ (card.browseButton.getRight(), 178);
    EXPECT_EQ (card.reconnectButton.getBottom(), 128);

    EXPECT_EQ (P0QuickStart::engineText (true, true), "1   Sound engine ready");
    EXPECT_EQ (P0QuickStart::engineText (false, true), "1   Sound engine loading");
    EXPECT_EQ (P0QuickStart::engineText (false, false), "1   Sound engine not connected - check setup and reconnect");

    int browsed = 0;
    card.reconnectButton.triggerClick(); // no callback installed: nothing happens
    // Both clicks are still delivered by the one pump below, so this callback is in place in time.
    card.onBrowse = [&] { ++browsed; };
    card.browseButton.triggerClick();
    qvtest::pumpMessagesFor (std::chrono::milliseconds (50));
    EXPECT_EQ (browsed, 1);
}

TEST (QuickStart, ADisabledPrimaryButtonIsFaded)
{
    qvtest::useShellDisplay();
    for (auto theme : { Theme::light, Theme::dark })
    {
        // The scope comes before the button and the colour lookups, so that both are made under
        // this theme.
        qvtest::ScopedTheme scoped (theme);
        P0Button button ("Check setup", true);
        button.setSize (120, 32);
        button.setEnabled (false);
        const auto image = qvtest::renderComponent (button);
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (12, 4), colour (Role::orange).withAlpha (0.45f), 4));
        button.setEnabled (true);
        EXPECT_TRUE (qvtest::nearColour (qvtest::renderComponent (button).getPixelAt (12, 4), colour (Role::orange), 3));
    }
}

