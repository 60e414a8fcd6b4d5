/*
 * Checks how key presses become LAB commands. commandForKey looks a key up, handleKey runs the
 * command found on an actions object, and forwardedKey does so for a smaller set of keys.
 * RecordingActions notes what it was asked, so a test can compare the returned bool with the calls
 * made. Escape takes its own path: handleKey offers it to the closing steps in a fixed order and
 * stops at the first that answers true.
 */
#include "lab/LabKeys.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;

namespace
{
// Records what the handler asked for; the Escape steps answer as the test sets them.
struct RecordingActions final : LabKeyActions
{
    // Left false, a step declines, so an Escape walks the whole chain unless the test sets an
    // answer.
    bool overlay = false, sourcePanel = false, stemRender = false, gesture = false;
    std::vector<juce::String> escapeSteps;
    std::vector<LabCommand> commands;

    bool closeOverlay() override { return step ("overlay", overlay); }
    bool hideSourcePanel() override { return step ("panel", sourcePanel); }
    bool cancelStemRender() override { return step ("stem", stemRender); }
    bool cancelTimelineGesture() override { return step ("gesture", gesture); }
    void run (LabCommand command) override { commands.push_back (command); }

    // Notes the name before answering, so escapeSteps also holds the steps that declined and shows
    // where the chain stopped.
    bool step (const char* name, bool answer)
    {
        escapeSteps.push_back (name);
        return answer;
    }
};

const juce::ModifierKeys none;
const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
const juce::ModifierKeys ctrl { juce::ModifierKeys::ctrlModifier };
const juce::ModifierKeys alt { juce::ModifierKeys::altModifier };
const juce::ModifierKeys ctrlShift { juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier };
const juce::ModifierKeys shiftAlt { juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier };
} // namespace

TEST (LabKeysTest, KeyTable)
{
    // A nullopt command marks a key to leave alone: handleKey returns false and runs nothing.
    struct Case
    {
        const char* name;
        int code;
        juce::ModifierKeys modifiers;
        std::optional<LabCommand> command;
    };
    // Shift is judged per key: it blocks S but not Space, Backspace or +, and together with Ctrl
    // it turns Z from undo into redo.
    const Case cases[] {
        { "S splits", 'S', none, LabCommand::split },
        { "s splits like S", 's', none, LabCommand::split },
        { "Shift+S does nothing", 'S', shift, std::nullopt },
        { "Space plays", juce::KeyPress::spaceKey, none, LabCommand::togglePlay },
        { "Shift+Space plays", juce::KeyPress::spaceKey, shift, LabCommand::togglePlay },
        { "Ctrl+Space does nothing", juce::KeyPress::spaceKey, ctrl, std::nullopt },
        { "Alt+Space does nothing", juce::KeyPress::spaceKey, alt, std::nullopt },
        { "Shift+Alt+Home seeks home", juce::KeyPress::homeKey, shiftAlt, LabCommand::seekHome },
        { "Ctrl+Z undoes", 'Z', ctrl, LabCommand::undo },
        { "Ctrl+Shift+Z redoes", 'Z', ctrlShift, LabCommand::redo },
        { "Ctrl+Y redoes", 'Y', ctrl, LabCommand::redo },
        { "Ctrl+y redoes", 'y', ctrl, LabCommand::redo },
        { "Ctrl+Shift+S saves", 'S', ctrlShift, LabCommand::save },
        { "Ctrl+Q is not a LAB key", 'Q', ctrl, std::nullopt },
        { "Alt+L does nothing", 'L', alt, std::nullopt },
        { "L loops", 'L', none, LabCommand::toggleLoop },
        { "= zooms in", '=', none, LabCommand::zoomIn },
        { "+ zooms in", '+', shift, LabCommand::zoomIn },
        { "- zooms out", '-', none, LabCommand::zoomOut },
        { "; is not a zoom key", ';', none, std::nullopt },
        { "Delete removes", juce::KeyPress::deleteKey, none, LabCommand::deleteSelection },
        { "Backspace removes", juce::KeyPress::backspaceKey, shift, LabCommand::deleteSelection },
        { "F3 switches the view", juce::KeyPress::F3Key, none, LabCommand::toggleEditMix },
        { "Ctrl+E exports", 'E', ctrl, LabCommand::exportChooser },
        { "E opens the channel", 'E', none, LabCommand::toggleChannelSettings },
        { "P loops the selection", 'P', none, LabCommand::loopToSelection },
        { "B bounces", 'B', none, LabCommand::bounceSelection },
        { "Ctrl+V pastes", 'V', ctrl, LabCommand::paste },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The text character is 0, so a match has to come from the key code and the modifiers.
        const juce::KeyPress key (c.code, c.modifiers, 0);
        EXPECT_EQ (commandForKey (key), c.command);
        RecordingActions actions;
        EXPECT_EQ (handleKey (key, actions), c.command.has_value());
        if (c.command.has_value())
        {
            // Ends the whole test if nothing ran, since front() on an empty vector is undefined.
            ASSERT_EQ (actions.commands.size(), 1u);
            EXPECT_EQ (actions.commands.front(), *c.command);
        }
        else
        {
            EXPECT_TRUE (actions.commands.empty());
        }
    }
}

TEST (LabKeysTest, EscapeTakesTheFirstStepThatApplies)
{
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    {
        RecordingActions nothing;
        EXPECT_FALSE (handleKey (escape, nothing));
        EXPECT_EQ (nothing.escapeSteps, (std::vector<juce::String> { "overlay", "panel", "stem", "gesture" }));
    }
    {
        // The gesture would answer true as well, but the panel is asked earlier and ends the
        // chain, so this Escape leaves the gesture alone.
        RecordingActions panel;
        panel.sourcePanel = true;
        panel.gesture = true;
        EXPECT_TRUE (handleKey (escape, panel));
        EXPECT_EQ (panel.escapeSteps, (std::vector<juce::String> { "overlay", "panel" }));
    }
    {
        // Shift does not disable Escape: the drag is still cancelled, as a step and not as a
        // command.
        RecordingActions drag;
        drag.gesture = true;
        EXPECT_TRUE (handleKey (juce::KeyPress (juce::KeyPress::escapeKey, shift, 0), drag));
        EXPECT_TRUE (drag.commands.empty());
    }
}

TEST (LabKeysTest, WindowsForwardOnlyTheirFewKeys)
{
    struct Case
    {
        const char* name;
        int code;
        juce::ModifierKeys modifiers;
        bool forwarded;
    };
    // L and Delete are commands in the key table above yet are not forwarded, so this set is
    // narrower than what handleKey accepts.
    const Case cases[] {
        { "Space", juce::KeyPress::spaceKey, none, true },
        { "Ctrl+S", 's', ctrl, true },
        { "Ctrl+Z", 'Z', ctrl, true },
        { "Ctrl+Shift+Z", 'Z', ctrlShift, true },
        { "Ctrl+Y", 'Y', ctrl, true },
        { "E", 'e', none, true },
        { "I", 'I', none, true },
        { "Shift+E", 'E', shift, false },
        { "L", 'L', none, false },
        { "Delete", juce::KeyPress::deleteKey, none, false },
        { "Ctrl+C", 'C', ctrl, false },
        { "Ctrl+Space", juce::KeyPress::spaceKey, ctrl, false },  // passed on, but not a LAB key
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RecordingActions actions;
        EXPECT_EQ (forwardedKey (juce::KeyPress (c.code, c.modifiers, 0), actions), c.forwarded);
        // Checked along with the return value, so a key cannot be refused and still run its
        // command, nor be accepted without running one.
        EXPECT_EQ (actions.commands.size(), c.forwarded ? 1u : 0u);
    }
}
