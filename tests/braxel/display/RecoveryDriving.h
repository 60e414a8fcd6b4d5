#pragma once

#include "braxel/FolderService.h"
#include "visual/StyledAlert.h"

#include <chrono>
#include <functional>
#include <vector>

namespace qvtest
{
// The desktop's folder services, answered by the test: each chooser waits with its title, its
// starting folder and its answer handler; folders asked to open are noted.
struct AnsweredFolderService : marrowick::FolderService
{
    void chooseFolder (const juce::String& title, const juce::File& initialFolder,
                       std::function<void (const juce::File&)> chosen) override;
    bool openFolder (const juce::File& folder) override;

    // Answers the chooser that waits (there must be one) and forgets it.
    void answer (const juce::File& chosen);
    bool waiting() const { return pending != nullptr; }

    juce::StringArray titles;
    std::vector<juce::File> starts;
    std::function<void (const juce::File&)> pending;
    std::vector<juce::File> opened;
};

// The styled alert titled `title` once it shows (none after `timeout`).
marrowick::visual::StyledAlert* waitForAlert (const juce::String& title,
                                             std::chrono::milliseconds timeout = std::chrono::seconds (10));
// Presses the alert's button `index` (from 0) and waits until the alert has gone.
void pressAlertButton (marrowick::visual::StyledAlert& alert, int index);

// The pop-up menu on the desktop once one shows (none after 10 s).
juce::Component* waitForPopupMenu();
// The texts of the pop-up menu's items in order.
juce::StringArray popupMenuItems (juce::Component& menu);
// Presses the menu's item of this text, as the desktop's accessibility does, and waits until the
// menu has gone; false when there is no such enabled item.
bool chooseFromPopupMenu (juce::Component& menu, const juce::String& text);

// The window with `top` drawn over it where it stands on the screen.
juce::Image snapshotWithOverlay (juce::Component& window, juce::Component& top);
} // namespace qvtest
