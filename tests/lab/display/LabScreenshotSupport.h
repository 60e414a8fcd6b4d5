#pragma once

// What the LAB's screenshot tests share: the display started first, the theme's name in the
// picture's name and the popup menu window they take pictures of.

#include "../../visual/display/ShellDisplay.h"
#include "visual/Palette.h"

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
} // namespace labtest
