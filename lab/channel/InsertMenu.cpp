/*
 * Builds the menu for one insert effect and later turns the number picked from it into a call on
 * the caller's actions. The two functions share the `Item` ids and nothing else: each looks the
 * insert up again by its id, so no pointer into the project has to survive while the menu is open.
 * The project is only read here; an edit happens when the caller's callback makes it.
 */
#include "lab/channel/InsertMenu.h"

#include "model/EffectCatalogue.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab
{
namespace
{
// Ids start at 1, which leaves 0, JUCE's result for a dismissed menu, to reach the default case
// and do nothing.
enum Item
{
    edit = 1,
    bypass,
    moveUp,
    moveDown,
    remove
};
} // namespace

MenuModel insertMenu (const Project& project, const juce::String& insertId, bool canEdit)
{
    const auto location = findInsert (project, insertId);
    if (! location)
        return {};
    const auto* type = findEffectType (location->slot->kind);
    const auto* chain = insertChain (project, location->channelId);
    // Without a chain the count is 0, so "Move down" is disabled.
    const int count = chain != nullptr ? (int) chain->size() : 0;
    return { menuHeader (type != nullptr ? type->name.toUpperCase() : juce::String ("EFFECT")),
             menuItem (edit, "Edit", canEdit),
             menuItem (bypass, location->slot->bypass ? "Turn on" : "Bypass"),
             menuSeparator(),
             menuItem (moveUp, "Move up", location->index > 0),
             menuItem (moveDown, "Move down", location->index + 1 < count),
             menuSeparator(),
             menuItem (remove, "Remove") };
}

void handleInsertMenuResult (int chosen, const Project& project, const juce::String& insertId, bool bypassedWhenShown,
                             const InsertMenuActions& actions)
{
    const auto location = findInsert (project, insertId);
    if (! location)
        return;
    const auto* chain = insertChain (project, location->channelId);
    const int count = chain != nullptr ? (int) chain->size() : 0;
    switch (chosen)
    {
        case edit:
            if (actions.edit)
                actions.edit (insertId);
            break;
        case bypass:
            if (actions.setBypassed)
                actions.setBypassed (insertId, ! bypassedWhenShown);
            break;
        case moveUp:
        case moveDown:
        {
            // Checked again because the chain may have changed since the menu was built: index 2
            // of 3 moved down gives 3, which is dropped.
            const int target = location->index + (chosen == moveUp ? -1 : 1);
            if (target >= 0 && target < count && actions.move)
                actions.move (insertId, target);
            break;
        }
        case remove:
            if (actions.remove)
                actions.remove (insertId);
            break;
        default: break;
    }
}
} // namespace marrowick::lab
