/*
 * Computes the bounds of the workspace's controls from the window's size, the mode, the operation
 * and the prompt's state, without touching a component. Canvas positions are multiplied by sx and
 * sy, while many sizes are fixed pixels or have a pixel minimum. The order of the blocks matters:
 * later ones read rectangles set earlier, and the Library's footer at the end overwrites bounds
 * the preview area has set. Having bounds does not mean being visible, since many controls are
 * placed in every mode.
 */
#include "braxel/workbench/WorkbenchLayout.h"

#include "braxel/workbench/LibraryListing.h"

#include <algorithm>

namespace marrowick
{
namespace
{
using C = WorkbenchControl;
using Box = juce::Rectangle<float>;

// Edges are rounded rather than sizes, so that neighbours that touch in canvas units still touch
// and a fixed size stays exact.
juce::Rectangle<int> px (float x, float y, float w, float h)
{
    // For example, x = 10.4 with w = 20.3 ends at 30.7, which rounds to 31, and a neighbour
    // starting at 30.7 also rounds to 31. Rounding the width by itself would end the first at 30
    // and leave a gap of one pixel.
    return juce::Rectangle<int>::leftTopRightBottom (juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (x + w),
                                                     juce::roundToInt (y + h));
}

juce::Rectangle<int> px (const Box& b) { return px (b.getX(), b.getY(), b.getWidth(), b.getHeight()); }

// The least space between the stage card and the result tiles.
constexpr float minimumTileGap = 10.0f;
} // namespace

// layoutWorkbench takes the top row's height and inset from here, so the icons move with the
// header's lines when these numbers change.
HeaderMarks headerMarks (WorkbenchMode mode, float width, float height)
{
    const auto sx = width / 1920.0f, sy = height / 1080.0f;
    const bool library = mode == WorkbenchMode::library, lab = mode == WorkbenchMode::lab;
    HeaderMarks h;
    h.ruleY = (library ? 91.0f : lab ? 80.0f : 117.0f) * sy;
    h.ruleInset = (library || lab ? 88.0f : 102.0f) * sx;
    h.wordmarkTop = (lab ? 14.0f : library ? 27.0f : 43.0f) * sy;
    h.iconRowTop = (lab ? 22.0f : library ? 30.0f : 50.0f) * sy;
    h.navRuleInset = 110.0f * sx;
    return h;
}

WorkbenchLayout layoutWorkbench (const LayoutInput& in)
{
    WorkbenchLayout l;
    const auto W = (float) in.width;
    const auto H = (float) in.height;
    const float sx = l.sx = W / 1920.0f;
    const float sy = l.sy = H / 1080.0f;
    const bool play = in.mode == WorkbenchMode::play;
    const bool library = in.mode == WorkbenchMode::library;
    const bool lab = in.mode == WorkbenchMode::lab;
    const bool region = in.operation == "inpaint" || in.operation == "continue";

    l.startupSurface = px (0, 0, W, H);
    l[C::advancedPanel] = l.startupSurface;

    // Navigation bar and its four buttons.
    const float v = std::max (640.0f * sx, 440.0f);
    const float t = library ? 111.0f : lab ? 98.0f : 136.0f;
    l.navBar = { W / 2 - v / 2, t * sy, v, 54.0f };
    // In a 1920 px wide window v is 640 and w is 155: each button is 153 px wide and starts 157 px
    // after the one before, leaving 4 px between them. Below 1320 px the bar stops shrinking at
    // 440 px.
    const float w = (v - 20.0f) / 4.0f;
    const C nav[] = { C::navPlay, C::navBraxel, C::navLibrary, C::navLab };
    for (int i = 0; i < 4; ++i)
        l[nav[i]] = px (l.navBar.getX() + 5 + (float) i * (w + 2), l.navBar.getY() + 5, w - 2, 43);

    // Top row, level with the header's marks.
    const auto marks = headerMarks (in.mode, W, H);
    const float b = marks.iconRowTop;
    const float a = marks.ruleInset;
    const C icons[] = { C::open, C::exportIcon, C::undo, C::redo };
    for (int j = 0; j < 4; ++j)
        l[icons[j]] = px (a + 47.0f * (float) j, b, 31, 31);
    const float settingsX = W - a - 31;
    l[C::settings] = px (settingsX, b, 31, 31);
    l[C::engine] = px (settingsX - 163, b, 116, 31);

    l[C::labWorkspace] = px (0, l.navBar.getBottom() + 6, W, H - (l.navBar.getBottom() + 6));

    // Mode row.
    l.modeRow = { 252 * sx, 218 * sy, 1416 * sx, 70 * sy };
    // The buttons reach their full 146 px from a window width of about 1118 px; in narrower ones
    // they shrink with the row. With three gaps of 7 px the full group is 4 * 146 + 21 = 605 px
    // wide, centred in the row.
    const float g = std::min ((1416 * sx - 240) / 4, 146.0f);
    const C modes[] = { C::modeText, C::modeVariation, C::modeInpaint, C::modeContinue };
    for (int k = 0; k < 4; ++k)
        l[modes[k]] = px (l.modeRow.getCentreX() - (4 * g + 21) / 2 + (float) k * (g + 7), l.modeRow.getCentreY() - 20, g, 40);

    // Preview area.
    const Box P { 315 * sx, (play ? 304.0f : 324.0f) * sy, 1290 * sx, (region ? 320.0f : 300.0f) * sy };
    // The operation alone decides the taller card, whatever the mode; the tile row below has to
    // clear its bottom edge.
    l.previewArea = P;
    const float j = P.getBottom() - 56;
    l[C::transport] = px (P.getX() + 35, j, 39, 37);
    l[C::stop] = px (P.getX() + 86, j, 37, 37);
    l[C::keep] = px (P.getRight() - 150, j + 2, 34, 32);
    l[C::exportButton] = px (P.getRight() - 102, j + 2, 34, 32);
    l[C::more] = px (P.getRight() - 54, j + 2, 34, 32);
    // The bar starts 300 px in and ends 190 px before the card's right edge, which leaves 40 px
    // before the keep button. The 80 px minimum takes over on narrow cards.
    l[C::seekBar] = px (P.getX() + 300, j + 4, std::max (P.getWidth() - 490, 80.0f), 28);
    l[C::editSource] = px (P.getCentreX() - 174, P.getY() + 13, 110, 29);
    l[C::sourceToggle] = px (P.getCentreX() - 56, P.getY() + 13, 110, 29);
    l[C::resultToggle] = px (P.getCentreX() + 62, P.getY() + 13, 110, 29);
    // The editor ends 64 px above the card's bottom, 8 px clear of the transport row that starts
    // at 56.
    l[C::regionEditor] = px (P.getX() + 38, P.getY() + 58, P.getWidth() - 76, P.getHeight() - 122);
    l[C::cancel] = px (P.getRight() - 125, P.getY() + 18, 100, 30);
    l[C::quickStart] = px (P);

    // Recipe area and the tile row above it.
    Box R { 314 * sx, 843 * sy, 1292 * sx, std::max (92 * sy, 90.0f) };
    l.recipeExtras = in.mode == WorkbenchMode::braxel && in.operation == "text";
    float r = (play ? 643.0f : 658.0f) * sy;
    // The tile height follows the window only between about 922 and 1080 px of window height;
    // outside that it stays at 140 or 164.
    float o = std::min (std::max (164 * sy, 140.0f), 164.0f);
    if (l.recipeExtras)
    {
        R.setHeight (std::max (116 * sy, 112.0f));
        // The taller recipe is anchored by its bottom, 8 px above the prompt row, so extra height
        // pushes its top upwards and the tiles with it.
        R.setY (967 * sy - 8 - R.getHeight());
        r = std::min (r, R.getY() - 4 - o);
        // A short window leaves no room for the full tiles between the stage and the taller
        // recipe: they keep clear of the stage and give up height instead.
        if (r < P.getBottom() + minimumTileGap)
        {
            // At 720 px of window height the recipe starts at about 524.7, so full 140 px tiles
            // would start at 380.7, above the card's bottom at 416. They move down to 426 and keep
            // about 94.7 px. The height stops at zero, so a rectangle never turns negative here.
            r = P.getBottom() + minimumTileGap;
            o = std::max (R.getY() - 4 - r, 0.0f);
        }
    }
    l.recipeArea = R;
    l[C::recipe] = px (R);

    const float n = std::max (855 * sx, 550.0f);
    // The first tile starts at the row's left edge and the last ends at its right edge. With n =
    // 855 the tiles start (855 - 140) / 3, about 238.3 px, apart.
    for (int i = 0; i < resultTileCount; ++i)
        l.resultTiles[(size_t) i] = px (W / 2 - n / 2 + (float) i * (n - 140) / 3, r, 140, o);

    // Controls in the recipe area.
    const float u = R.getWidth() / 4;
    const float cy = R.getY() + 44;
    // Controls that take turns in a slot get identical bounds; the layout does not choose which of
    // them shows.
    l[C::sourceButton] = l[C::soundButton] = px (R.getX(), cy, u - 20, 30);
    for (auto c : { C::classBox, C::amountField, C::startField })
        l[c] = px (R.getX() + u + 12, cy, u - 30, 30);
    for (auto c : { C::durationField, C::endField })
        l[c] = px (R.getX() + 2 * u, cy, std::max (u - 20, 80.0f), 30);
    l[C::candidatesBox] = px (R.getX() + 3 * u, cy, std::max (u - 20, 70.0f), 30);
    // A field starts 44 px into the recipe area and is 30 px high, so its slider begins at 74,
    // right under it. The fields must be placed first, because the sliders copy their x and width.
    l[C::variationSlider] = l[C::amountField].withY (juce::roundToInt (R.getY() + 74)).withHeight (12);
    l[C::continuationSlider] = l[C::endField].withY (juce::roundToInt (R.getY() + 74)).withHeight (12);
    l[C::advanced] = px (R.getRight() - 100, R.getY() + 6, 100, 25);

    const auto engine = l[C::engine];
    l[C::review] = { engine.getX(), engine.getBottom() + 2, 155, 22 };

    // Prompt row.
    const float y0 = 967 * sy;
    float e = 53;
    // The editor grows upwards, its bottom staying level with GENERATE, and stops 6 px short of
    // the recipe area when there is room. With the recipe ending at 935 and y0 at 967 it becomes
    // 53 + 26 = 79 px high; where only 8 px are free it becomes 55.
    if (in.promptExpanded)
        e = juce::jlimit (53.0f, 80.0f, y0 - R.getBottom() - 6 + 53);
    const float z = std::max (1140 * sx, 720.0f);
    const float x0 = W / 2 - z / 2;
    l[C::promptEditor] = px (x0, y0 - (e - 53), z - 143, e);
    l[C::generate] = l[C::setupButton] = px (x0 + z - 130, y0, 130, 53);
    l[C::promptCounter] = px (x0, H - 30, std::max (W * 36 / 100, 1.0f), 20);

    // In LAB the space below the navigation bar belongs to labWorkspace down to the window's edge,
    // so the status moves to the left of the bar.
    if (lab)
        l.statusLabel = px (24, l.navBar.getY(), std::max (l.navBar.getX() - 64, 1.0f), 48);
    else
        l.statusLabel = px (W * 42 / 100, H - 34, std::max (W * 58 / 100 - 40, 1.0f), 28);

    // The caption takes the space left of the first tile, so the tiles must already have their
    // bounds.
    l[C::tileCaption] = px (P.getX(), r + 10, std::max ((float) l.resultTiles[0].getX() - P.getX() - 12, 100.0f), 76);

    // Library header.
    l.libraryHeader = { 175 * sx, 199 * sy, 1570 * sx, 63 * sy };
    l.libraryTitleBand = { 236 * sx, 280 * sy, 1448 * sx, 37 * sy };
    const auto& L = l.libraryHeader;
    const float m = L.getY() + L.getHeight() / 2 - 18;
    const Box allSounds { 175 * sx, m, std::max (148 * sx, 92.0f), 36 };
    const Box recent { allSounds.getRight() + 8, m, 78, 36 };
    const Box favorites { recent.getRight() + 3, m, 87, 36 };
    const Box collections { favorites.getRight() + 13, m, 110, 36 };
    const Box filters { L.getRight() - 278, m, 89, 36 };
    l[C::allSounds] = px (allSounds);
    l[C::recent] = px (recent);
    l[C::favorites] = px (favorites);
    l[C::collections] = px (collections);
    l[C::galleryView] = px (L.getRight() - 72, m + 2, 34, 32);
    l[C::listView] = px (L.getRight() - 35, m + 2, 34, 32);
    l[C::sort] = px (L.getRight() - 177, m, 87, 36);
    l[C::filters] = px (filters);
    // The search box fills what is left between the group chained from the left and the filters
    // anchored to the right edge. At 1920 px that is 1467 - 622 - 24 = 821 px.
    l[C::searchEditor] = px (collections.getRight() + 12, m - 2,
                             std::max (filters.getX() - collections.getRight() - 24, 100.0f), 40);

    // Library gallery and list.
    l.libraryGrid = { 235 * sx, 326 * sy, 1450 * sx, 552 * sy };
    const auto& G = l.libraryGrid;
    for (int i = 0; i < libraryTileCount; ++i)
    {
        // Tiles fill row by row, six to a row: index 7 is column 1 of row 1.
        const auto column = (float) (i % 6), row = (float) (i / 6);
        l.libraryTiles[(size_t) i] = px (G.getX() + 6 + column * G.getWidth() / 6, G.getY() + row * G.getHeight() / 3,
                                         G.getWidth() / 6 - 12, G.getHeight() / 3 - 4);
    }
    l[C::emptyLabel] = px (G);
    l[C::libraryList] = px (380 * sx, 330 * sy, 1160 * sx, 540 * sy);
    // All 18 rows of a page fit into the list, even where the rows would be taller than its share.
    const int rowHeight = 30 * sy < 27 ? 26 : juce::roundToInt (30 * sy);
    // At 900 px of window height the list is 450 px high, so a row of 26 is cut to 450 / 18 = 25.
    // The outer max keeps the row height at least 1 when the list has no height.
    l.libraryRowHeight = std::max (1, std::min (rowHeight, l[C::libraryList].getHeight() / libraryPageSize));

    // Pager.
    const float pagerY = l.libraryPagerY = 892 * sy;
    const Box previous { W / 2 - 80, pagerY, 26, 26 };
    const Box current { previous.getRight() + 10, pagerY, 26, 26 };
    const Box next { current.getRight() + 10, pagerY, 26, 26 };
    l[C::pagePrevious] = px (previous);
    l[C::pageCurrent] = px (current);
    l[C::pageNext] = px (next);
    l[C::pageCount] = px (next.getRight() + 10, pagerY, 35, 26);

    // The Library's footer takes the transport, the seek bar and the export button.
    if (library)
    {
        // This must stay after the preview block, whose bounds for these shared controls it
        // replaces.
        const Box F { 340 * sx, 955 * sy, 1240 * sx, 65 * sy };
        l.libraryFooter = F;
        l[C::transport] = px (F.getX(), F.getY() + 14, 37, 37);
        const Box openInBraxel { F.getRight() - 137, F.getY() + 15, 137, 36 };
        l[C::openInBraxel] = px (openInBraxel);
        l[C::volume] = px (openInBraxel.getX() - 43, openInBraxel.getY() + 3, 28, 28);
        l[C::seekBar] = px (F.getX() + 300, F.getY() + 19, std::max (F.getWidth() - 575, 70.0f), 28);
        // The button stands 14 px outside the footer; with less than 60 px left there, it is
        // pinned so that its 34 px still fit in the window.
        l[C::exportButton] = px (F.getRight() > W - 60 ? W - 45 : F.getRight() + 14, openInBraxel.getY() + 2, 34, 32);
        const auto volume = l[C::volume];
        l[C::volumeSlider] = { volume.getX() - 70, volume.getY() - 40, 120, 28 };
    }
    return l;
}
} // namespace marrowick
