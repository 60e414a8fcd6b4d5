/*
 * Turns trees of menu entries into framework menus and looks up entries by id, both by recursion.
 */
#include "visual/MenuPopup.h"

namespace marrowick
{
const MenuEntry* findMenuEntry (const std::vector<MenuEntry>& entries, int id)
{
    for (const auto& e : entries)
    {
        // The id of a sub-menu row is never compared; only its entries are searched, depth first,
        // so the first match in display order wins.
        if (e.isSubMenu())
        {
            if (const auto* inner = findMenuEntry (e.subMenu, id))
                return inner;
        }
        else if (! e.isHeader() && ! e.isSeparator() && e.id == id)
            return &e;
    }
    return nullptr;
}

juce::PopupMenu buildPopupMenu (const std::vector<MenuEntry>& entries)
{
    juce::PopupMenu menu;
    for (const auto& e : entries)
    {
        // Sub-menus also carry id 0, but their entries keep them from counting as separators.
        if (e.isSeparator())
            menu.addSeparator();
        else if (e.isHeader())
            menu.addSectionHeader (e.text);
        else if (e.isSubMenu())
            menu.addSubMenu (e.text, buildPopupMenu (e.subMenu), e.enabled, nullptr, e.ticked);
        else
            menu.addItem (e.id, e.text, e.enabled, e.ticked);
    }
    return menu;
}
} // namespace marrowick
