/*
 * Converts a menu model with a header, two items, a separator and a submenu into a JUCE popup
 * menu, then walks the result to check that order, ids, states and nesting survive.
 */
#include "lab/MenuPopup.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;

TEST (MenuPopupTest, ItemsKeepIdsStatesAndOrder)
{
    MenuModel sub { { MenuItem::Kind::item, 7, "Inner", true, true, {} } };
    const MenuModel menu {
        { MenuItem::Kind::header, 0, "HEAD", false, false, {} },
        { MenuItem::Kind::item, 10, "On", true, true, {} },
        { MenuItem::Kind::item, 11, "Off", false, false, {} },
        { MenuItem::Kind::separator, 0, {}, false, false, {} },
        { MenuItem::Kind::submenu, 0, "More", true, false, sub },
    };
    const auto popup = toPopupMenu (menu);
    std::vector<const juce::PopupMenu::Item*> items;
    // The iterator does not descend into submenus by default, so Inner is not among the five
    // entries. The stored pointers refer to items owned by popup, which must outlive them.
    for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
        items.push_back (&it.getItem());
    ASSERT_EQ (items.size(), 5u);
    EXPECT_TRUE (items[0]->isSectionHeader);
    EXPECT_EQ (items[0]->text, "HEAD");
    EXPECT_EQ (items[1]->itemID, 10);
    EXPECT_TRUE (items[1]->isEnabled);
    EXPECT_TRUE (items[1]->isTicked);
    EXPECT_EQ (items[2]->itemID, 11);
    EXPECT_FALSE (items[2]->isEnabled);
    EXPECT_FALSE (items[2]->isTicked);
    EXPECT_TRUE (items[3]->isSeparator);
    ASSERT_NE (items[4]->subMenu, nullptr);
    juce::PopupMenu::MenuItemIterator inner (*items[4]->subMenu);
    ASSERT_TRUE (inner.next());
    EXPECT_EQ (inner.getItem().itemID, 7);
    EXPECT_TRUE (inner.getItem().isTicked);
}
