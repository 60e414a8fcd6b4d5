#pragma once

#include "braxel/workbench/SettingsMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick
{
// The pop-up menu of menu entries: separators, section headers (id -1), items with their enabled
// and ticked states, and sub-menus.
juce::PopupMenu buildPopupMenu (const std::vector<MenuEntry>& entries);
} // namespace marrowick
