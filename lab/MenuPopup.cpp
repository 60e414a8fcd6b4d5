/*
 * Turns a menu model into a JUCE popup by walking its items in order. A submenu is built by the
 * same function calling itself, so nesting follows the depth of the model.
 */
#include "lab/MenuPopup.h"

namespace marrowick::lab
{
juce::PopupMenu toPopupMenu (const MenuModel& menu)
{
    juce::PopupMenu popup;
    for (const auto& item : menu)
    {
        switch (item.kind)
        {
            case MenuItem::Kind::item: popup.addItem (item.id, item.text, item.enabled, item.ticked); break;
            case MenuItem::Kind::separator: popup.addSeparator(); break;
            case MenuItem::Kind::header: popup.addSectionHeader (item.text); break;
            case MenuItem::Kind::submenu: popup.addSubMenu (item.text, toPopupMenu (item.submenu), item.enabled); break;
        }
    }
    return popup;
}
} // namespace marrowick::lab
