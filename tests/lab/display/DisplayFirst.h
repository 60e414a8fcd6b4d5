#pragma once

#include "../../visual/display/ShellDisplay.h"

#include "../WorkspaceFixture.h"
#include "visual/Style.h"
#include "visual/Theme.h"
#include "visual/VisualTestSupport.h"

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
