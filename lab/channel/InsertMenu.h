#pragma once

#include "lab/LabMenus.h"

#include <functional>

namespace marrowick::lab
{
// The menu of one insert effect: headed by its catalogue name in upper case ("EFFECT" when the
// type is unknown), "Edit", "Turn on" or "Bypass", "Move up", "Move down", "Remove". Empty when
// the insert does not exist. "Edit" is disabled while no effect editor can open (canEdit false).
MenuModel insertMenu (const Project& project, const juce::String& insertId, bool canEdit = true);

struct InsertMenuActions
{
    std::function<void (const juce::String& insertId)> edit;
    std::function<void (const juce::String& insertId, bool bypassed)> setBypassed;
    std::function<void (const juce::String& insertId, int index)> move;
    std::function<void (const juce::String& insertId)> remove;
};

// The chosen item, with the project as it is when the answer arrives: a move starts from the
// insert's index now (another edit may have moved it while the menu was open), and an insert that
// has gone meanwhile is left alone. The bypass item sets the opposite of what the menu offered.
void handleInsertMenuResult (int chosen, const Project& project, const juce::String& insertId, bool bypassedWhenShown,
                             const InsertMenuActions& actions);
} // namespace marrowick::lab
