// The workbench binds every hook of its controller, so that what the controller changes on its own
// (here through the controller, as the LAB's requests and the session's views do) reaches the children.
#include "braxel/Workbench.h"
#include "braxel/WorkbenchFixtures.h"
#include "support/WorkbenchPlainParts.h"
#include "visual/display/ShellDisplay.h"

#include <gtest/gtest.h>

using namespace marrowick;

TEST (WorkbenchControllerWiring, EveryHookIsBoundAndTheControllersChangesReachTheChildren)
{
    qvtest::useShellDisplay();
    WorkbenchServices services;
    services.parts = qvtest::withPlainParts ({});
    Workbench bench (visual::Theme::light, std::move (services));
    auto& c = bench.controller();
    EXPECT_TRUE (c.unboundHooks().isEmpty()) << c.unboundHooks().joinIntoString (", ");

    bench.applySessionView (qvtest::readyViewWithLibrary (30));

    c.setWorkspaceMode (WorkbenchMode::library);
    EXPECT_TRUE (bench.button (WorkbenchControl::navLibrary).getToggleState());
    LayoutInput input;
    input.width = bench.getWidth();
    input.height = bench.getHeight();
    input.mode = WorkbenchMode::library;
    input.operation = c.flow().composer.options.operation;
    EXPECT_EQ (bench.control (WorkbenchControl::searchEditor)->getBounds(), layoutWorkbench (input)[WorkbenchControl::searchEditor]);
    EXPECT_TRUE (bench.libraryTile (0).isVisible());

    c.setListView (true);
    EXPECT_TRUE (bench.libraryListBox().isVisible());
    EXPECT_FALSE (bench.libraryTile (0).isVisible());

    // "Take 9" and "take 10", four of each among the 30.
    c.setLibrarySearch ("take");
    EXPECT_EQ (bench.libraryListBox().getModel()->getNumRows(), 8);
    EXPECT_EQ (bench.libraryListing().size(), 8u);
}
