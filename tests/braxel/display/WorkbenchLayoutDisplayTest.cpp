// The layout's rectangles as the real children take them, at the smallest, the default and a 4K
// window, in each workspace mode.
#include "WorkbenchWindow.h"

#include "braxel/WorkbenchFixtures.h"
#include "support/WorkbenchPlainParts.h"
#include "visual/display/ShellDisplay.h"

#include <gtest/gtest.h>

using marrowick::WorkbenchControl;
using marrowick::WorkbenchMode;

namespace
{
// The enumerator's value is the index, so the names must stand in the order of WorkbenchMode, and
// a mode added there needs an entry here or the read goes past the end of the table.
const char* modeName (WorkbenchMode m)
{
    const char* names[] = { "PLAY", "BRAXEL", "LIBRARY", "LAB" };
    return names[(int) m];
}
} // namespace

// One bench goes through all twelve pairs of size and mode, so each pass after the first also
// checks that nothing is left over from the layout before it.
TEST (WorkbenchLayoutOnScreen, ChildrenTakeTheLayoutAndKeepApartAtThreeSizes)
{
    qvtest::useShellDisplay();
    marrowick::WorkbenchServices services;
    services.parts = qvtest::withPlainParts ({});
    marrowick::Workbench bench (marrowick::visual::Theme::light, std::move (services));
    auto ready = qvtest::readyView();
    ready.prompt = "short metallic hit";
    // Only visible tiles join the overlap check further down, so the view brings sounds for both
    // the result tiles and the library tiles.
    for (int i = 0; i < 4; ++i)
        ready.braxelResults.push_back (qvtest::sound (juce::String (i)));
    // The "L" keeps these twenty apart from the results, which are named "0" to "3".
    for (int i = 0; i < 20; ++i)
        ready.libraryItems.push_back (qvtest::sound ("L" + juce::String (i), true, true));
    bench.applySessionView (ready);

    const std::pair<int, int> sizes[] = { { 1280, 800 }, { 1440, 900 }, { 3840, 2160 } };
    for (auto [width, height] : sizes)
        for (auto mode : { WorkbenchMode::play, WorkbenchMode::braxel, WorkbenchMode::library, WorkbenchMode::lab })
        {
            SCOPED_TRACE (juce::String (width) + " x " + juce::String (height) + " " + modeName (mode));
            // No messages are pumped between these calls and the comparisons, so both must have
            // placed the children by the time they return.
            bench.setSize (width, height);
            bench.setWorkspaceMode (mode);
            ASSERT_EQ (bench.workspaceMode(), mode);

            marrowick::LayoutInput input;
            input.width = width;
            input.height = height;
            input.mode = mode;
            // Taken from the bench rather than written out, because the expected rectangles only
            // match if they are computed from the operation the bench itself holds.
            input.operation = bench.generationFlow().composer.options.operation;
            const auto expected = marrowick::layoutWorkbench (input);
            for (size_t c = 0; c < expected.controls.size(); ++c)
            {
                auto* child = bench.control ((WorkbenchControl) c);
                if (child == nullptr)
                    continue;
                // Hidden children are compared as well. Bounds are relative to the parent, so this
                // expects each control to be a direct child of the bench.
                EXPECT_EQ (child->getBounds(), expected.controls[c]) << "control " << c;
            }
            for (int i = 0; i < marrowick::resultTileCount; ++i)
                EXPECT_EQ (bench.resultTile (i).getBounds(), expected.resultTiles[(size_t) i]);
            for (int i = 0; i < marrowick::libraryTileCount; ++i)
                EXPECT_EQ (bench.libraryTile (i).getBounds(), expected.libraryTiles[(size_t) i]);
            EXPECT_EQ (bench.startupSurface().getBounds(), bench.getLocalBounds());

            // Everything a user presses or types in stays apart and inside the window; the
            // panels, labels and the setup button (GENERATE's stand-in) are meant to overlap.
            std::vector<juce::Component*> kept;
            for (size_t c = 0; c < expected.controls.size(); ++c)
            {
                const auto control = (WorkbenchControl) c;
                auto* child = bench.control (control);
                // The volume slider is exempt too, though it is neither a panel nor a label.
                const bool panelOrLabel = control == WorkbenchControl::recipe || control == WorkbenchControl::advancedPanel
                                          || control == WorkbenchControl::regionEditor || control == WorkbenchControl::quickStart
                                          || control == WorkbenchControl::libraryList || control == WorkbenchControl::emptyLabel
                                          || control == WorkbenchControl::promptCounter || control == WorkbenchControl::tileCaption
                                          || control == WorkbenchControl::labWorkspace || control == WorkbenchControl::setupButton
                                          || control == WorkbenchControl::volumeSlider;
                // A hidden control still has its bounds, which may lie under a visible one, so
                // only what is on screen counts.
                if (child != nullptr && child->isVisible() && ! panelOrLabel)
                    kept.push_back (child);
            }
            for (int i = 0; i < marrowick::resultTileCount; ++i)
                if (bench.resultTile (i).isVisible())
                    kept.push_back (&bench.resultTile (i));
            for (int i = 0; i < marrowick::libraryTileCount; ++i)
                if (bench.libraryTile (i).isVisible())
                    kept.push_back (&bench.libraryTile (i));
            // Guards against an empty pass: with nothing kept, the loops below would succeed
            // without checking anything.
            EXPECT_GT (kept.size(), 8u);
            for (size_t a = 0; a < kept.size(); ++a)
            {
                EXPECT_TRUE (bench.getLocalBounds().contains (kept[a]->getBounds())) << kept[a]->getName() << " " << kept[a]->getBounds().toString();
                // Starting at a + 1 takes each pair once and never a component with itself: 10
                // components give 45 pairs. Rectangles that merely share an edge do not intersect,
                // so neighbours may touch.
                for (size_t b = a + 1; b < kept.size(); ++b)
                    EXPECT_FALSE (kept[a]->getBounds().intersects (kept[b]->getBounds()))
                        << kept[a]->getName() << " " << kept[a]->getBounds().toString() << " and " << kept[b]->getName() << " "
                        << kept[b]->getBounds().toString();
            }
        }
}
