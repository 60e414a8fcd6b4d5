#pragma once

#include "lab/LabMenus.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick::lab
{
// The popup the framework shows for a LAB menu: items with their ids, texts, enabled and ticked
// states, headers, separators and submenus, in order.
juce::PopupMenu toPopupMenu (const MenuModel& menu);
} // namespace marrowick::lab
