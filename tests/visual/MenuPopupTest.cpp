/*
 * Checks how a list of menu entries becomes a juce::PopupMenu and how an entry is found in that
 * list by its id. Both tests read one sample menu, so a change to it shifts the expected string of
 * the first and the ids asked for in the second.
 */
#include "visual/MenuPopup.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
const std::vector<MenuEntry> sampleMenu()
{
    return { menuHeader ("HEAD"),
             menuItem (10, "On", true, true),
             menuItem (11, "Off", false),
             menuSeparator(),
             menuSubMenu ("More", { menuItem (7, "Inner", true, true), menuHeader ("SUB") }) };
}
} // namespace

TEST (MenuPopup, EntriesBecomeItemsHeadersSeparatorsAndSubMenusInOrder)
{
    const auto popup = buildPopupMenu (sampleMenu());
    juce::StringArray lines;
    // The true makes the iterator go into sub-menus, so Inner and SUB follow straight after More
    // in the joined string.
    for (juce::PopupMenu::MenuItemIterator it (popup, true); it.next();)
    {
        const auto& item = it.getItem();
        lines.add (item.isSeparator ? juce::String ("---")
                                    : juce::String (item.itemID) + " " + item.text + (item.isSectionHeader ? " [header]" : "")
                                          + (item.subMenu != nullptr ? " [sub]" : "") + (item.isEnabled ? "" : " (off)")
                                          + (item.isTicked ? " *" : ""));
    }
    EXPECT_EQ (lines.joinIntoString ("|"), "0 HEAD [header]|10 On *|11 Off (off)|---|0 More [sub]|7 Inner *|0 SUB [header]");
}

TEST (MenuPopup, FindingAnEntrySkipsHeadersAndSeparatorsAndSearchesSubMenus)
{
    const auto menu = sampleMenu();
    // A null result ends the test here, before the next line reads through the pointer.
    ASSERT_NE (findMenuEntry (menu, 7), nullptr);
    EXPECT_EQ (findMenuEntry (menu, 7)->text, "Inner");
    EXPECT_EQ (findMenuEntry (menu, 11)->text, "Off");
    EXPECT_EQ (findMenuEntry (menu, 0), nullptr);  // the separator and the sub-menu's own entry
    EXPECT_EQ (findMenuEntry (menu, -1), nullptr); // headers
    EXPECT_EQ (findMenuEntry (menu, 99), nullptr);
}
