/*
 * Turns menu entries into a juce::PopupMenu, calling itself for sub-menus.
 */
#include "braxel/MenuPopup.h"

namespace marrowick
{
juce::PopupMenu buildPopupMenu (const std::vector<MenuEntry>& entries)
{
    juce::PopupMenu menu;
    for (const auto& e : entries)
    {
        // The order of the tests matters: id -1 makes a header even with a sub-menu, and a
        // sub-menu entry's own id is not used.
        if (e.isSeparator())
            menu.addSeparator();
        else if (e.id == -1)
            menu.addSectionHeader (e.text);
        else if (! e.subMenu.empty())
            menu.addSubMenu (e.text, buildPopupMenu (e.subMenu), e.enabled, nullptr, e.ticked);
        else
            menu.addItem (e.id, e.text, e.enabled, e.ticked);
    }
    return menu;
}
} // namespace marrowick
