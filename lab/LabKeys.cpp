/*
 * Maps key presses to LAB commands through one ordered table and hands the command to the caller's
 * actions. A lookup normalises the key code, then takes the first row whose code and modifier rule
 * both fit, so the order of rows matters wherever two rules overlap. Escape is handled apart from
 * the other commands, and forwarded keys pass a narrower filter before the same lookup.
 */
#include "lab/LabKeys.h"

namespace marrowick::lab
{
namespace
{
int upperCode (int code)
{
    // The table holds capitals, while a key code may come in lower case: 's' (115) becomes 'S'
    // (83). Other codes pass unchanged.
    return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
}

bool accepts (KeyModifiers rule, const juce::ModifierKeys& m)
{
    const bool ctrl = m.isCtrlDown(), shift = m.isShiftDown(), alt = m.isAltDown();
    switch (rule)
    {
        case KeyModifiers::any: return true;
        // Further modifiers are not refused, so Ctrl+Shift+S still matches the Ctrl row for S.
        case KeyModifiers::ctrl: return ctrl;
        case KeyModifiers::ctrlShift: return ctrl && shift;
        // Shift alone is enough whatever else is held; without Shift, Ctrl and Alt must both be
        // up. Home and Shift+Home match, Ctrl+Home does not.
        case KeyModifiers::plainOrShift: return shift || (! ctrl && ! alt);
        case KeyModifiers::plain: return ! ctrl && ! shift && ! alt;
    }
    return false;
}

std::vector<KeyBinding> buildTable()
{
    using M = KeyModifiers;
    using C = LabCommand;
    // The Ctrl+Shift row for Z must stay above the Ctrl row, which accepts Shift too and would
    // turn redo into undo. The two rows for S, and those for E, cannot both match, as one needs
    // Ctrl and the other forbids it.
    return {
        { juce::KeyPress::escapeKey, M::any, C::escape },
        { 'A', M::ctrl, C::selectAll },
        { 'C', M::ctrl, C::copy },
        { 'D', M::ctrl, C::duplicate },
        { 'E', M::ctrl, C::exportChooser },
        { 'O', M::ctrl, C::openProject },
        { 'S', M::ctrl, C::save },
        { 'V', M::ctrl, C::paste },
        { 'X', M::ctrl, C::cut },
        { 'Y', M::ctrl, C::redo },
        { 'Z', M::ctrlShift, C::redo },
        { 'Z', M::ctrl, C::undo },
        { juce::KeyPress::spaceKey, M::plainOrShift, C::togglePlay },
        { juce::KeyPress::homeKey, M::plainOrShift, C::seekHome },
        { juce::KeyPress::endKey, M::plainOrShift, C::seekEnd },
        { juce::KeyPress::deleteKey, M::plainOrShift, C::deleteSelection },
        { juce::KeyPress::backspaceKey, M::plainOrShift, C::deleteSelection },
        { juce::KeyPress::F3Key, M::plainOrShift, C::toggleEditMix },
        { '+', M::plainOrShift, C::zoomIn },
        { '=', M::plainOrShift, C::zoomIn },
        { '-', M::plainOrShift, C::zoomOut },
        { 'S', M::plain, C::split },
        { 'L', M::plain, C::toggleLoop },
        { 'I', M::plain, C::toggleInspector },
        { 'E', M::plain, C::toggleChannelSettings },
        { 'P', M::plain, C::loopToSelection },
        { 'B', M::plain, C::bounceSelection },
    };
}
} // namespace

const std::vector<KeyBinding>& labKeyTable()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<KeyBinding> table = buildTable();
    return table;
}

std::optional<LabCommand> commandForKey (const juce::KeyPress& key)
{
    const auto code = upperCode (key.getKeyCode());
    const auto modifiers = key.getModifiers();
    for (const auto& binding : labKeyTable())
        if (binding.keyCode == code && accepts (binding.modifiers, modifiers))
            return binding.command;
    return std::nullopt;
}

bool handleKey (const juce::KeyPress& key, LabKeyActions& actions)
{
    const auto command = commandForKey (key);
    if (! command.has_value())
        return false;
    // The chain stops at the first action that returns true, so one Escape undoes one thing, the
    // overlay first. When none applies the result is false and the key counts as unused.
    if (*command == LabCommand::escape)
        return actions.closeOverlay() || actions.hideSourcePanel() || actions.cancelStemRender()
               || actions.cancelTimelineGesture();
    actions.run (*command);
    // Any other matched key counts as used, because run reports nothing back.
    return true;
}

bool forwardedKey (const juce::KeyPress& key, LabKeyActions& actions)
{
    const auto code = upperCode (key.getKeyCode());
    const auto m = key.getModifiers();
    const bool plain = ! m.isCtrlDown() && ! m.isShiftDown() && ! m.isAltDown();
    // This only narrows the choice; the table still decides. Ctrl+Space gets through here but
    // matches no row and returns false, while Delete or a plain S is stopped here although the
    // table has a row for it. Ctrl+Shift+Z passes and becomes redo.
    const bool passes = code == juce::KeyPress::spaceKey || (m.isCtrlDown() && (code == 'S' || code == 'Y' || code == 'Z'))
                        || (plain && (code == 'E' || code == 'I'));
    return passes && handleKey (key, actions);
}
} // namespace marrowick::lab
