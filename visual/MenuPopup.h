#pragma once

#include "visual/MenuEntry.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick
{
// The pop-up the framework shows for menu entries: items with their ids, enabled and ticked
// states, section headers, separators and sub-menus, in order.
juce::PopupMenu buildPopupMenu (const std::vector<MenuEntry>& entries);
} // namespace marrowick
