// The ADD SOUND panel as it stands until its tabs exist: the plain dark panel with its name, its
// FILES tab switched on and its close cross, in front of the timeline, in both themes.
#include "../WorkspaceFixture.h"
#include "../../visual/display/ShellDisplay.h"
#include "visual/VisualTestSupport.h"

#include "visual/Palette.h"
#include "visual/Style.h"

using namespace labtest;
using marrowick::visual::Role;
using marrowick::visual::Theme;

namespace
{
// The display starts before the framework and the page are made.
struct DisplayFirst
{
    DisplayFirst() { qvtest::useShellDisplay(); }
};

class AddSoundPanelScreens : public DisplayFirst, public WorkspaceFixture
{
protected:
    ~AddSoundPanelScreens() override
    {
        destroyWorkspace();
        host.setLookAndFeel (nullptr);
    }

    marrowick::visual::Style style;
};
} // namespace

TEST_F (AddSoundPanelScreens, TheAddButtonShowsThePanelWithItsFilesTabInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        const juce::String name = juce::String ("lab-add-sound-files-") + (theme == Theme::dark ? "dark" : "light");
        auto& w = makeWorkspace (1920, 1080, false);
        w.addButton().onClick();
        auto* panel = dynamic_cast<PlaceholderSoundPanel*> (&w.sourcePanel());
        ASSERT_NE (panel, nullptr);
        ASSERT_TRUE (panel->isVisible());
        EXPECT_EQ (w.getIndexOfChildComponent (panel), w.getNumChildComponents() - 1) << "in front of the page's children";

        host.setLookAndFeel (&style);
        const auto image = qvtest::renderComponent (host);
        qvtest::saveScreenshot (image, name);

        const auto area = panel->getBoundsInParent() + w.getPosition();
        const auto files = panel->files.getBounds() + area.getPosition();
        const auto close = panel->close.getBounds() + area.getPosition();
        EXPECT_TRUE (w.getLocalBounds().contains (panel->getBoundsInParent())) << name;
        EXPECT_TRUE (panel->getLocalBounds().contains (panel->files.getBounds())) << name;
        EXPECT_FALSE (panel->files.getBounds().intersects (panel->close.getBounds())) << name;

        // The dark panel in both themes, its name in its muted grey in the middle.
        const auto inside = area.getTopLeft().translated (40, area.getHeight() - 30);
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (inside.x, inside.y), juce::Colour (0xFF17191A), 3)) << name << " panel";
        EXPECT_GT (qvtest::countPixels (image, area.withSizeKeepingCentre (120, 20), juce::Colour (0xFF8E9392), 40), 20) << name << " its name";
        // FILES: the tab that is on has the accent plate and its label on it.
        const auto orange = marrowick::visual::colour (Role::orange);
        EXPECT_GT (qvtest::countPixels (image, files.reduced (4), orange, 12), files.getWidth() * files.getHeight() / 3) << name << " FILES plate";
        EXPECT_GT (qvtest::countPixels (image, files.reduced (4), marrowick::visual::colour (Role::onAccent), 60), 20) << name << " FILES label";
        EXPECT_GT (qvtest::countPixels (image, close, juce::Colour (0xFF17191A), 6), 0) << name << " close cross on the panel";

        host.setLookAndFeel (nullptr);
        destroyWorkspace();
    }
}
