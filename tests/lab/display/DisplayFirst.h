#pragma once

#include "../../visual/display/ShellDisplay.h"

#include "visual/Theme.h"

namespace labtest
{
// The display starts before the framework and the page are made: a fixture's first base.
struct DisplayFirst
{
    DisplayFirst() { qvtest::useShellDisplay(); }
};

// The theme's name in screenshot names.
inline const char* themeName (marrowick::visual::Theme t)
{
    return t == marrowick::visual::Theme::dark ? "dark" : "light";
}
} // namespace labtest
