/*
 * Feeds window sizes, modes and operations to layoutWorkbench and checks the rectangles that come
 * back. The first test sweeps the combinations through checkGroups, which gathers the controls
 * that appear together and passes them to expectApart and expectInside. The other tests pin exact
 * numbers, starting mostly from 1920 x 1080, the design size, and moving to other sizes to show
 * what scales and what keeps its pixel size. A control is only guarded against overlap by the
 * groups it is listed in, so a new control has to be added to them by hand.
 */
#include "braxel/workbench/WorkbenchLayout.h"

#include <gtest/gtest.h>

using namespace marrowick;
using C = WorkbenchControl;

namespace
{
struct Size
{
    int width, height;
};
// The smallest window, the default one and a 4K one.
const Size sizes[] = { { 1280, 800 }, { 1440, 900 }, { 3840, 2160 } };
const WorkbenchMode modes[] = { WorkbenchMode::play, WorkbenchMode::braxel, WorkbenchMode::library, WorkbenchMode::lab };
// In checkGroups "text" has its own recipe area and "variation" its own pair of fields; "inpaint"
// and "continue" go through the same branches as each other.
const char* operations[] = { "text", "variation", "inpaint", "continue" };

using Rect = juce::Rectangle<int>;

// Compares each pair once, since k starts behind i: the seven entries of the top row give 21
// pairs. The check for empty rectangles has to stay, because JUCE reports no intersection for an
// empty rectangle, so a control that was never placed would otherwise pass. Rectangles that merely
// share an edge count as apart.
void expectApart (const std::vector<std::pair<const char*, Rect>>& rects, const juce::String& where)
{
    for (size_t i = 0; i < rects.size(); ++i)
    {
        EXPECT_FALSE (rects[i].second.isEmpty()) << where << " " << rects[i].first;
        for (size_t k = i + 1; k < rects.size(); ++k)
            EXPECT_FALSE (rects[i].second.intersects (rects[k].second))
                << where << ": " << rects[i].first << " " << rects[i].second.toString() << " overlaps " << rects[k].first << " "
                << rects[k].second.toString();
    }
}

// A rectangle that touches the outer edge still counts as inside. Emptiness is not tested here;
// that is left to expectApart.
void expectInside (const Rect& outer, const Rect& inner, const juce::String& where)
{
    EXPECT_TRUE (outer.contains (inner)) << where << ": " << inner.toString() << " outside " << outer.toString();
}

// The groups of controls that are shown together in a mode and must not cover each other.
void checkGroups (const WorkbenchLayout& l, const LayoutInput& in, const juce::String& where)
{
    const Rect window (0, 0, in.width, in.height);
    // The bar is laid out in floats while the controls are whole pixels, so it is rounded once
    // here and the rounded copy is used in all comparisons below.
    const auto nav = l.navBar.toNearestInt();
    const bool library = in.mode == WorkbenchMode::library;
    const bool lab = in.mode == WorkbenchMode::lab;

    expectApart ({ { "open", l[C::open] }, { "export", l[C::exportIcon] }, { "undo", l[C::undo] }, { "redo", l[C::redo] },
                   { "engine", l[C::engine] }, { "settings", l[C::settings] }, { "nav", nav } },
                 where + " top row");
    expectApart ({ { "PLAY", l[C::navPlay] }, { "BRAXEL", l[C::navBraxel] }, { "LIBRARY", l[C::navLibrary] }, { "LAB", l[C::navLab] } },
                 where + " navigation");
    for (auto c : { C::navPlay, C::navBraxel, C::navLibrary, C::navLab })
        expectInside (nav, l[c], where + " navigation");
    for (auto c : { C::open, C::exportIcon, C::undo, C::redo, C::engine, C::settings })
        expectInside (window, l[c], where + " top row");

    // LAB ends here with an early return: its workspace starts 6 pixels under the navigation bar
    // and fills the window down to the bottom edge, so the preview and recipe checks further down
    // do not apply.
    if (lab)
    {
        EXPECT_EQ (l[C::labWorkspace].getY(), nav.getBottom() + 6) << where;
        EXPECT_EQ (l[C::labWorkspace].getBottom(), in.height) << where;
        expectApart ({ { "status", l.statusLabel }, { "nav", nav }, { "open", l[C::open] } }, where + " LAB");
        return;
    }

    if (library)
    {
        expectApart ({ { "all", l[C::allSounds] }, { "recent", l[C::recent] }, { "favorites", l[C::favorites] },
                       { "collections", l[C::collections] }, { "search", l[C::searchEditor] }, { "filters", l[C::filters] },
                       { "sort", l[C::sort] }, { "gallery", l[C::galleryView] }, { "list", l[C::listView] } },
                     where + " Library header");
        std::vector<std::pair<const char*, Rect>> tiles;
        for (const auto& t : l.libraryTiles)
            tiles.push_back ({ "tile", t });
        // The header and one pager button join the tiles, so the grid is held clear of what lies
        // above and below it. The rest of the pager is compared in its own group next.
        tiles.push_back ({ "header", l.libraryHeader.toNearestInt() });
        tiles.push_back ({ "previous", l[C::pagePrevious] });
        expectApart (tiles, where + " Library grid");
        expectApart ({ { "previous", l[C::pagePrevious] }, { "current", l[C::pageCurrent] }, { "next", l[C::pageNext] },
                       { "count", l[C::pageCount] }, { "transport", l[C::transport] } },
                     where + " pager");
        expectApart ({ { "transport", l[C::transport] }, { "seek", l[C::seekBar] }, { "volume", l[C::volume] },
                       { "open in BRAXEL", l[C::openInBraxel] }, { "export", l[C::exportButton] } },
                     where + " footer");
        for (auto c : { C::transport, C::seekBar, C::volume, C::openInBraxel, C::exportButton, C::volumeSlider })
            expectInside (window, l[c], where + " footer");
        EXPECT_FALSE (l[C::libraryList].intersects (l.libraryHeader.toNearestInt())) << where;
        // Row height is a whole number, so one pixel too many costs 18 pixels over a page. This
        // catches rounding up as well as a minimum height that is too large for a small window.
        EXPECT_LE (l.libraryRowHeight * 18, l[C::libraryList].getHeight()) << where << ": a page's 18 rows fit the list";
        return;
    }

    const auto P = l.previewArea.toNearestInt();
    expectApart ({ { "transport", l[C::transport] }, { "stop", l[C::stop] }, { "seek", l[C::seekBar] }, { "keep", l[C::keep] },
                   { "export", l[C::exportButton] }, { "more", l[C::more] }, { "region", l[C::regionEditor] } },
                 where + " preview bottom line");
    expectApart ({ { "edit source", l[C::editSource] }, { "source", l[C::sourceToggle] }, { "result", l[C::resultToggle] },
                   { "cancel", l[C::cancel] }, { "region", l[C::regionEditor] } },
                 where + " preview top line");
    for (auto c : { C::transport, C::stop, C::seekBar, C::keep, C::exportButton, C::more, C::editSource, C::sourceToggle,
                    C::resultToggle, C::cancel, C::regionEditor })
        expectInside (P, l[c], where + " preview");

    // The tiles keep clear of each other, of the preview's controls and of what the recipe area
    // shows: the recipe controls for text, the source, field and candidate controls otherwise.
    const bool text = in.operation == juce::String ("text");
    // Tiles are compared among themselves first and then against everything in the second list.
    // The second list is never compared within itself, because its entries may overlap: the
    // preview controls lie inside the preview rectangle.
    std::vector<std::pair<const char*, Rect>> tiles, around;
    for (const auto& t : l.resultTiles)
        tiles.push_back ({ "result tile", t });
    expectApart (tiles, where + " tile row");
    for (auto c : { C::transport, C::stop, C::seekBar, C::keep, C::exportButton, C::more })
        around.push_back ({ "preview control", l[c] });
    if (text)
        around.push_back ({ "recipe", l[C::recipe] });
    else
        for (auto c : { C::sourceButton, C::amountField, C::endField, C::candidatesBox, C::advanced })
            around.push_back ({ "recipe row control", l[c] });
    around.push_back ({ "nav", nav });
    around.push_back ({ "preview", P });
    for (const auto& tile : tiles)
    {
        for (const auto& other : around)
            EXPECT_FALSE (tile.second.intersects (other.second))
                << where << ": tile " << tile.second.toString() << " overlaps " << other.first << " " << other.second.toString();
        // The tiles rise with the recipe's extra row, but never up to the stage card.
        EXPECT_GE (tile.second.getY(), P.getBottom() + 10) << where << ": tile " << tile.second.toString() << " touches the stage";
        EXPECT_GT (tile.second.getHeight(), 100) << where;
    }

    if (in.mode == WorkbenchMode::braxel)
        expectApart ({ { "modes", l.modeRow.toNearestInt() }, { "nav", nav }, { "preview", P } }, where + " mode row");
    // This stands outside the condition above, so the four mode buttons need valid, separate
    // rectangles in PLAY too.
    expectApart ({ { "text", l[C::modeText] }, { "variation", l[C::modeVariation] }, { "inpaint", l[C::modeInpaint] },
                   { "continue", l[C::modeContinue] } },
                 where + " mode buttons");

    // Two fields stand beside the source button, and which two depends on the operation: amount
    // and duration for "variation", start and end for the rest. The unused pair is left out, so it
    // may lie under the used one.
    const C fieldOfOperation = in.operation == juce::String ("variation") ? C::amountField : C::startField;
    const C secondField = in.operation == juce::String ("variation") ? C::durationField : C::endField;
    expectApart ({ { "source button", l[C::sourceButton] }, { "first field", l[fieldOfOperation] }, { "second field", l[secondField] },
                   { "candidates", l[C::candidatesBox] }, { "advanced", l[C::advanced] } },
                 where + " recipe row");
    expectApart ({ { "variation slider", l[C::variationSlider] }, { "continuation slider", l[C::continuationSlider] },
                   { "source button", l[C::sourceButton] } },
                 where + " sliders");
    expectApart ({ { "prompt", l[C::promptEditor] }, { "generate", l[C::generate] }, { "recipe", l[C::recipe] } },
                 where + " prompt row");
    for (auto c : { C::promptEditor, C::generate, C::promptCounter })
        expectInside (window, l[c], where + " prompt row");
    // Both buttons take exactly the same place, which is why the prompt row's group above lists
    // only one of them.
    EXPECT_EQ (l[C::setupButton], l[C::generate]) << where;
}
} // namespace

TEST (WorkbenchLayout, NothingOverlapsThatIsShownTogether)
{
    for (const auto& size : sizes)
        for (auto mode : modes)
            for (const char* op : operations)
                for (bool expanded : { false, true })
                {
                    // Three sizes, four modes, four operations and two prompt states make 96
                    // layouts. The text built below names the combination in each failure message,
                    // as the loops do not stop at the first one.
                    const LayoutInput in { size.width, size.height, mode, op, expanded };
                    const auto l = layoutWorkbench (in);
                    const auto where = juce::String (size.width) + "x" + juce::String (size.height) + " mode "
                                       + juce::String ((int) mode) + " " + op + (expanded ? " expanded" : "");
                    checkGroups (l, in, where);
                    // These two surfaces cover the whole window and so overlap everything; they
                    // are checked for size here and kept out of the groups.
                    EXPECT_EQ (l.startupSurface, Rect (0, 0, size.width, size.height)) << where;
                    EXPECT_EQ (l[C::advancedPanel], l.startupSurface) << where;
                }
}

TEST (WorkbenchLayout, NavigationBarScalesWithAMinimumWidth)
{
    const auto full = layoutWorkbench ({ 1920, 1080, WorkbenchMode::braxel, "text", false });
    // The bar is a third of the window's width and centred: 1920 / 3 = 640, with 640 left on
    // either side. The buttons sit 5 pixels in from its corner, and 153 pixels of button plus a 4
    // pixel gap give the step of 157, which puts LAB at 645 + 471 = 1116.
    EXPECT_EQ (full.navBar, juce::Rectangle<float> (640, 136, 640, 54));
    EXPECT_EQ (full[C::navPlay], Rect (645, 141, 153, 43));
    EXPECT_EQ (full[C::navLab], Rect (645 + 3 * 157, 141, 153, 43));

    const auto small = layoutWorkbench ({ 1280, 800, WorkbenchMode::play, "text", false });
    // A third of 1280 would be about 427, so the minimum of 440 takes over. The centre has to stay
    // at 640, meaning the extra width is shared by both sides.
    EXPECT_EQ (small.navBar.getWidth(), 440.0f);
    EXPECT_EQ (small.navBar.getCentreX(), 640.0f);

    EXPECT_NEAR (layoutWorkbench ({ 1920, 1080, WorkbenchMode::library, "text", false }).navBar.getY(), 111.0f, 1e-3);
    EXPECT_NEAR (layoutWorkbench ({ 1920, 1080, WorkbenchMode::lab, "text", false }).navBar.getY(), 98.0f, 1e-3);
    const auto big = layoutWorkbench ({ 3840, 2160, WorkbenchMode::play, "text", false });
    // Position and width double with the window, 136 to 272 and 640 to 1280, but the height of 54
    // does not.
    EXPECT_EQ (big.navBar, juce::Rectangle<float> (1280, 272, 1280, 54));
    EXPECT_EQ (big.sx, 2.0f);
    EXPECT_EQ (big[C::navPlay].getHeight(), 43) << "buttons keep their pixel size";
}

TEST (WorkbenchLayout, ModeButtonsAreAtMost146Wide)
{
    EXPECT_EQ (layoutWorkbench ({ 1280, 800, WorkbenchMode::braxel, "text", false })[C::modeText].getWidth(), 146);
    EXPECT_EQ (layoutWorkbench ({ 3840, 2160, WorkbenchMode::braxel, "text", false })[C::modeContinue].getWidth(), 146);
    // A window narrower than any in the size list, used because the limit of 146 no longer decides
    // there and the width follows the window.
    EXPECT_EQ (layoutWorkbench ({ 1000, 800, WorkbenchMode::braxel, "text", false })[C::modeText].getWidth(), 124);
}

TEST (WorkbenchLayout, PromptGrowsUpwardByAtMost27Pixels)
{
    for (const auto& size : sizes)
        for (const char* op : operations)
        {
            const auto normal = layoutWorkbench ({ size.width, size.height, WorkbenchMode::play, op, false })[C::promptEditor];
            const auto expanded = layoutWorkbench ({ size.width, size.height, WorkbenchMode::play, op, true })[C::promptEditor];
            EXPECT_EQ (normal.getHeight(), 53);
            // An unchanged bottom edge together with a height that never shrinks is what makes the
            // growth go upward, away from whatever lies below the prompt.
            EXPECT_EQ (expanded.getBottom(), normal.getBottom());
            EXPECT_GE (expanded.getHeight(), 53);
            EXPECT_LE (expanded.getHeight(), 80);
        }
    // At the design size the recipe area leaves room for 26 more pixels; with the recipe's extra row for 2.
    EXPECT_EQ (layoutWorkbench ({ 1920, 1080, WorkbenchMode::play, "text", true })[C::promptEditor].getHeight(), 79);
    // 53 + 2 = 55 here against 53 + 26 = 79 in PLAY: the room above the prompt sets the growth,
    // and the limit of 27 is only an upper bound.
    EXPECT_EQ (layoutWorkbench ({ 1920, 1080, WorkbenchMode::braxel, "text", true })[C::promptEditor].getHeight(), 55);
}

TEST (WorkbenchLayout, LibraryFooterTakesTheTransportAndSeekBar)
{
    const auto braxel = layoutWorkbench ({ 1440, 900, WorkbenchMode::braxel, "variation", false });
    const auto library = layoutWorkbench ({ 1440, 900, WorkbenchMode::library, "variation", false });
    EXPECT_TRUE (braxel.previewArea.toNearestInt().contains (braxel[C::transport]));
    EXPECT_TRUE (braxel.previewArea.toNearestInt().contains (braxel[C::seekBar]));
    // Outside the Library the footer is an empty rectangle, so code that uses it must allow for
    // that.
    EXPECT_TRUE (braxel.libraryFooter.isEmpty());
    EXPECT_GT (library[C::transport].getY(), library.libraryGrid.getBottom());
    EXPECT_GT (library[C::seekBar].getY(), library.libraryGrid.getBottom());
    EXPECT_TRUE (library.libraryFooter.toNearestInt().contains (library[C::transport]));
    // The slider pops up above its button: it starts 40 pixels higher and is 28 high, which leaves
    // 12 pixels between them.
    EXPECT_EQ (library[C::volumeSlider], Rect (library[C::volume].getX() - 70, library[C::volume].getY() - 40, 120, 28));
}

TEST (WorkbenchLayout, RecipeExtrasLiftTheRecipeAreaAndTiles)
{
    const auto play = layoutWorkbench ({ 1920, 1080, WorkbenchMode::play, "text", false });
    const auto braxel = layoutWorkbench ({ 1920, 1080, WorkbenchMode::braxel, "text", false });
    EXPECT_FALSE (play.recipeExtras);
    EXPECT_TRUE (braxel.recipeExtras);
    EXPECT_EQ (play.recipeArea, juce::Rectangle<float> (314, 843, 1292, 92));
    // The top stays at 843 and the extra row adds 24 pixels of height, 92 to 116.
    EXPECT_EQ (braxel.recipeArea, juce::Rectangle<float> (314, 843, 1292, 116));
    EXPECT_EQ (play.resultTiles[0].getY(), 643);
    EXPECT_EQ (braxel.resultTiles[0].getY(), 658);
    // The tiles end at 658 + 164 = 822, which is 21 pixels above the recipe area's top at 843.
    EXPECT_EQ (braxel.resultTiles[0].getHeight(), 164);
    // The extras need both BRAXEL and the text operation; either one alone leaves them off.
    EXPECT_FALSE (layoutWorkbench ({ 1920, 1080, WorkbenchMode::braxel, "inpaint", false }).recipeExtras);
    EXPECT_EQ (layoutWorkbench ({ 1920, 1080, WorkbenchMode::braxel, "inpaint", false }).previewArea.getHeight(), 320.0f);
    // 30 canvas units a row, 26 at least, but never more than the list's share for 18 rows.
    EXPECT_EQ (layoutWorkbench ({ 1920, 1080, WorkbenchMode::library, "text", false }).libraryRowHeight, 30);
    // 30 x 900 / 1080 is 25, which the minimum would raise to 26, but the share for 18 rows wins
    // and keeps 25. At a height of 800 the same rule gives 22.
    EXPECT_EQ (layoutWorkbench ({ 1440, 900, WorkbenchMode::library, "text", false }).libraryRowHeight, 25);
    EXPECT_EQ (layoutWorkbench ({ 1280, 800, WorkbenchMode::library, "text", false }).libraryRowHeight, 22);
    EXPECT_EQ (layoutWorkbench ({ 3840, 2160, WorkbenchMode::library, "text", false }).libraryRowHeight, 60);
}

TEST (WorkbenchLayout, HeaderMarksAndLibraryBandsFollowTheDesignCanvas)
{
    const auto canvas = headerMarks (WorkbenchMode::play, 1920.0f, 1080.0f);
    EXPECT_FLOAT_EQ (canvas.ruleY, 117.0f);
    EXPECT_FLOAT_EQ (canvas.ruleInset, 102.0f);
    EXPECT_FLOAT_EQ (canvas.wordmarkTop, 43.0f);
    EXPECT_FLOAT_EQ (canvas.iconRowTop, 50.0f);
    EXPECT_FLOAT_EQ (canvas.navRuleInset, 110.0f);
    // Half the design size both ways, so the expected values are pixels in a 960 x 540 window and
    // not canvas units.
    const auto lab = headerMarks (WorkbenchMode::lab, 960.0f, 540.0f);
    EXPECT_FLOAT_EQ (lab.ruleY, 40.0f);
    EXPECT_FLOAT_EQ (lab.ruleInset, 44.0f);
    EXPECT_FLOAT_EQ (lab.wordmarkTop, 7.0f);
    EXPECT_FLOAT_EQ (lab.iconRowTop, 11.0f);
    EXPECT_FLOAT_EQ (headerMarks (WorkbenchMode::library, 1920.0f, 1080.0f).ruleY, 91.0f);

    for (const auto& s : sizes)
        for (auto mode : { WorkbenchMode::play, WorkbenchMode::braxel, WorkbenchMode::library, WorkbenchMode::lab })
        {
            // Header marks and layout are computed by separate functions, so this loop ties them
            // together: if one changes its insets alone, the icons leave the header's rule. The
            // pager and title band are checked in every mode, so their rectangles must be filled
            // in outside the Library as well.
            const auto l = layoutWorkbench ({ s.width, s.height, mode, "text", false });
            const auto marks = headerMarks (mode, (float) s.width, (float) s.height);
            // The top row's icons stand where the header's marks expect them.
            EXPECT_EQ (l[C::open].getX(), juce::roundToInt (marks.ruleInset));
            EXPECT_EQ (l[C::open].getY(), juce::roundToInt (marks.iconRowTop));
            EXPECT_EQ (l[C::pagePrevious].getY(), juce::roundToInt (l.libraryPagerY));
            // Vertical values scale with the height and horizontal ones with the width,
            // independently. At 1440 x 900 the band's top is 280 x 900 / 1080, about 233.3, and
            // its right edge 1684 x 1440 / 1920 = 1263.
            EXPECT_FLOAT_EQ (l.libraryTitleBand.getY(), 280.0f * (float) s.height / 1080.0f);
            EXPECT_FLOAT_EQ (l.libraryTitleBand.getRight(), 1684.0f * (float) s.width / 1920.0f);
        }
}
