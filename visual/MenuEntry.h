#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace marrowick
{
// One entry of a pop-up menu as data, so menus are built and tested without a window and their
// chosen id goes to a separate result handler: a separator has id 0 and no text, a section header
// id -1, a sub-menu its entries.
struct MenuEntry
{
    int id = 0;
    juce::String text;
    bool enabled = true;
    bool ticked = false;
    std::vector<MenuEntry> subMenu;

    bool isSeparator() const { return id == 0 && text.isEmpty() && subMenu.empty(); }
    bool isHeader() const { return id == -1; }
    bool isSubMenu() const { return ! subMenu.empty(); }
    bool operator== (const MenuEntry&) const = default;
};

inline MenuEntry menuItem (int id, const juce::String& text, bool enabled = true, bool ticked = false)
{
    return { id, text, enabled, ticked, {} };
}
inline MenuEntry menuSeparator() { return {}; }
inline MenuEntry menuHeader (const juce::String& text) { return { -1, text, false, false, {} }; }
inline MenuEntry menuSubMenu (const juce::String& text, std::vector<MenuEntry> entries, bool enabled = true)
{
    return { 0, text, enabled, false, std::move (entries) };
}

// The item with `id` (not a header or sub-menu), searching sub-menus as well; null when none.
const MenuEntry* findMenuEntry (const std::vector<MenuEntry>& entries, int id);
} // namespace marrowick
