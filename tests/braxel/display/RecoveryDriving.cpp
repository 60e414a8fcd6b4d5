/*
 * Lets display tests act on folder choosers, styled alerts and pop-up menus as a user would. The
 * folder service keeps a chooser's handler until the test calls answer(), while the alert and menu
 * helpers pump the message loop until the wanted component shows or has gone, or the time runs
 * out. Because the waiting is done by pumping, these helpers belong on the message thread.
 */
#include "RecoveryDriving.h"

#include "support/MessagePump.h"
#include "visual/display/ShellDisplay.h"

using namespace std::chrono_literals;

namespace qvtest
{
void AnsweredFolderService::chooseFolder (const juce::String& title, const juce::File& initialFolder,
                                          std::function<void (const juce::File&)> chosen)
{
    titles.add (title);
    starts.push_back (initialFolder);
    // There is room for one waiting chooser: a second request replaces the first one's handler,
    // though both stay in the lists of titles and starting folders.
    pending = std::move (chosen);
}

bool AnsweredFolderService::openFolder (const juce::File& folder)
{
    opened.push_back (folder);
    return true;
}

void AnsweredFolderService::answer (const juce::File& chosen)
{
    // The handler is taken out and `pending` cleared before the call, because the handler may open
    // another chooser. Clearing afterwards would wipe out that new request.
    auto handler = std::move (pending);
    pending = nullptr;
    if (handler)
        handler (chosen);
}

marrowick::visual::StyledAlert* waitForAlert (const juce::String& title, std::chrono::milliseconds timeout)
{
    marrowick::visual::StyledAlert* found = nullptr;
    pumpMessagesUntil ([&] {
        found = dynamic_cast<marrowick::visual::StyledAlert*> (currentModalAlert());
        return found != nullptr && found->isShowing() && found->getName() == title;
    }, timeout);
    return found != nullptr && found->getName() == title ? found : nullptr;
}

void pressAlertButton (marrowick::visual::StyledAlert& alert, int index)
{
    // Turns null when the alert is deleted, where the plain reference would be left dangling.
    juce::Component::SafePointer<juce::Component> pressed (&alert);
    alert.alertButtons()[index]->triggerClick();
    // The alert deletes itself once it has answered; the next one may already be showing.
    pumpMessagesUntil ([&] { return pressed == nullptr; }, 10s);
}

namespace
{
// Takes the first showing desktop component that is neither a document window nor an alert, so
// nothing else of another kind should be showing.
juce::Component* openPopupMenu()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c->isShowing() && dynamic_cast<juce::DocumentWindow*> (c) == nullptr
                                                 && dynamic_cast<juce::AlertWindow*> (c) == nullptr)
            return c;
    return nullptr;
}
} // namespace

juce::Component* waitForPopupMenu()
{
    juce::Component* menu = nullptr;
    pumpMessagesUntil ([&] { return (menu = openPopupMenu()) != nullptr; }, 10s);
    return menu;
}

namespace
{
// Searches depth first through the accessibility handlers, since JUCE keeps its menu item
// components private. The text must match exactly.
juce::AccessibilityHandler* menuItem (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* handler = child->getAccessibilityHandler();
            handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem && handler->getTitle() == text)
            return handler;
        if (auto* found = menuItem (*child, text))
            return found;
    }
    return nullptr;
}
} // namespace

juce::StringArray popupMenuItems (juce::Component& menu)
{
    juce::StringArray texts;
    // Held in a std::function so that the lambda can call itself by name.
    std::function<void (juce::Component&)> collect = [&] (juce::Component& parent) {
        for (auto* child : parent.getChildren())
        {
            if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem)
                texts.add (handler->getTitle());
            collect (*child);
        }
    };
    collect (menu);
    return texts;
}

bool chooseFromPopupMenu (juce::Component& menu, const juce::String& text)
{
    juce::Component::SafePointer<juce::Component> weak (&menu);
    auto* item = menuItem (menu, text);
    // Only an enabled item can be pressed.
    if (item == nullptr || ! item->getActions().invoke (juce::AccessibilityActionType::press))
        return false;
    pumpMessagesUntil ([&] { return weak == nullptr || ! weak->isShowing(); }, 10s);
    return true;
}

juce::Image snapshotWithOverlay (juce::Component& window, juce::Component& top)
{
    auto image = window.createComponentSnapshot (window.getLocalBounds());
    // The difference of the screen positions is the place inside the picture: a menu at (160, 96)
    // over a window at (60, 60) is drawn at (100, 36). Whatever reaches beyond the window is cut
    // off.
    const auto at = top.getScreenPosition() - window.getScreenPosition();
    juce::Graphics g (image);
    g.drawImageAt (top.createComponentSnapshot (top.getLocalBounds()), at.x, at.y);
    return image;
}
} // namespace qvtest
