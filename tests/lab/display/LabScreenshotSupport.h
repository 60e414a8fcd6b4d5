#pragma once

// What the LAB's screenshot tests share: the display started first, the theme's name in the
// picture's name, the popup menu window they take pictures of and the page in the program's look.

#include "../../visual/display/ShellDisplay.h"
#include "../WorkspaceFixture.h"
#include "visual/Palette.h"
#include "visual/Style.h"
#include "visual/Theme.h"
#include "visual/VisualTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace labtest
{
// The display starts before the framework and the page are made.
struct DisplayFirst
{
    DisplayFirst() { qvtest::useShellDisplay(); }
};

inline const char* themeName (marrowick::visual::Theme t)
{
    return t == marrowick::visual::Theme::dark ? "dark" : "light";
}

// The open popup menu window on the desktop, or nullptr.
inline juce::Component* openMenuWindow() { return qvtest::shownPopupMenu(); }

// The LAB page on screen in the program's look, its picture taken from the host.
class PageScreens : public DisplayFirst, public WorkspaceFixture
{
protected:
    ~PageScreens() override
    {
        destroyWorkspace();
        host.setLookAndFeel (nullptr);
    }

    juce::Image page()
    {
        host.setLookAndFeel (&style);
        return qvtest::renderComponent (host);
    }

    marrowick::visual::Style style;
};
} // namespace labtest
