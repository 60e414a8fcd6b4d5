#pragma once

#include "support/DisplayServer.h"
#include "visual/Style.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qvtest
{
// One Xvfb with openbox for this test process and the framework started on it; made on first use
// and ended when the process ends.
void useShellDisplay();

// The alert window modal at the top, or nullptr.
juce::AlertWindow* currentModalAlert();

// The pop-up menu window showing on the desktop, or nullptr.
juce::Component* shownPopupMenu();

// A picture of `page` with the shown pop-up menu drawn over it where it lies on the screen.
juce::Image withMenuOver (juce::Image page, const juce::Component& pageComponent, juce::Component& menu);

// A window on the shell display holding one component in the program's style, shown and in front.
struct StyledWindow
{
    explicit StyledWindow (juce::Component& content);
    ~StyledWindow();

    marrowick::visual::Style style;
    juce::Component host;
    juce::DocumentWindow window;
};
} // namespace qvtest
