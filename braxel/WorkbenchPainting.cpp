/*
 * Turns scene values and layout rectangles into drawing calls for the backdrop, the mode header,
 * the composer stage, the notice toast and the Library page. The functions keep no changing state
 * of their own: what they show follows from their arguments and the current theme. Texts, times
 * and boxes are worked out by small functions that need no Graphics, and the painters call these.
 * paintComposer joins most of them, taking its text boxes from stageTextBoxes, its wave area from
 * composerWaveArea and its time scale from stageSpanSec. Waveforms come from callbacks handed in
 * by the caller. Order matters within a painter, since later strokes cover earlier ones.
 */
#include "braxel/WorkbenchPainting.h"

#include "visual/Fonts.h"
#include "visual/Palette.h"
#include "visual/Wordmark.h"

namespace marrowick
{
namespace
{
using visual::colour;
using visual::Role;
using J = juce::Justification;

// These two operations work on a stretch of time, so they get the longer time scale and the shaded
// region on the stage. "variation" and "text" do not.
bool isAudioRegionOperation (const juce::String& operation) { return operation == "inpaint" || operation == "continue"; }

// Pads but never cuts: 7 gives "07" and 123 stays "123".
juce::String twoDigits (int value) { return juce::String (value).paddedLeft ('0', 2); }

void rule (juce::Graphics& g, float y, float x1, float x2, juce::Colour c)
{
    g.setColour (c);
    g.drawLine (x1, y, x2, y, 1.0f);
}
} // namespace

juce::Colour soundTileColour (const juce::String& artifactId)
{
    // The index is used unchecked, so soundColourIndex has to stay within 0 to 3. The order here
    // is part of the mapping: moving a role recolours existing sounds.
    static const Role roles[] { Role::orange, Role::stone, Role::yellow, Role::sky };
    return colour (roles[soundColourIndex (artifactId)]);
}

// The first match wins: a source on show hides the selected sound's name, and the hints appear
// only when there is neither. "text" needs no source, so it goes straight to the last hint, as
// does an operation whose source is already set.
juce::String stageTitle (const ComposerScene& scene)
{
    if (scene.showsSource)
        return "SOURCE / " + scene.sourceTitle;
    if (scene.selected)
        return soundDisplayName (*scene.selected).toUpperCase();
    if (scene.options.operation != "text" && ! scene.sourceSet)
        return "CHOOSE A SOURCE WAV TO EDIT";
    return "DESCRIBE THE SOUND YOU WANT TO CREATE";
}

// A 1.5 s sound at 44100 Hz with two channels reads "1.50 s / 44.1 kHz / STEREO".
juce::String stageDetails (const SoundItem& sound)
{
    return juce::String (sound.duration, 2) + " s / " + juce::String (sound.sampleRate / 1000.0, 1) + " kHz / "
           + (sound.channels == 2 ? "STEREO" : "MONO");
}

// A tempo of zero or less counts as absent. 120 requested and 118.4 measured give "120.0 BPM
// requested / 118.4 measured"; the slash appears only when both parts do. With neither the text is
// empty, which makes paintComposer skip the line.
juce::String stageTempoText (const SoundItem& sound)
{
    juce::String text;
    if (sound.tempo > 0.0)
        text << juce::String (sound.tempo, 1) << " BPM requested";
    if (sound.measuredTempo > 0.0)
        text << (text.isEmpty() ? "" : " / ") << juce::String (sound.measuredTempo, 1) << " measured";
    return text;
}

// Rounds once to whole hundredths and splits that number, so the parts carry correctly: 75.5 s is
// 7550 and reads 01:15.50, while 59.999 s becomes 6000 and reads 01:00.00, not 00:60.00. Negative
// times read as zero.
juce::String preciseTimeText (double seconds)
{
    const auto hundredths = juce::roundToInt (std::max (seconds, 0.0) * 100.0);
    return twoDigits (hundredths / 6000) + ":" + twoDigits (hundredths / 100 % 60) + "." + twoDigits (hundredths % 100);
}

// After the rounding the hundredths are dropped, not rounded again: 59.99 s reads 00:59, while
// 59.996 s becomes 6000 hundredths and reads 01:00.
juce::String shortTimeText (double seconds)
{
    // Rounded to hundredths first, as the stage's clock is, so that a position and a length that
    // differ by a sample (8.0 s played of a 7.9999 s sound) read the same.
    const auto whole = juce::roundToInt (std::max (seconds, 0.0) * 100.0) / 100;
    return twoDigits (whole / 60) + ":" + twoDigits (whole % 60);
}

// Gives the seconds that the full width of the wave area stands for. Normally that is the
// preview's length, but a region operation on a shown source stretches it to the region's end: a 4
// s source continued to 10 s gives 10, leaving room for the part still to be made.
double stageSpanSec (const ComposerScene& scene)
{
    auto span = scene.previewLengthSec;
    if (scene.showsSource && ! scene.sourceFromRecord && isAudioRegionOperation (scene.options.operation))
        span = std::max (scene.options.endSec, span);
    // paintComposer divides by this, so it must not be zero when no preview is loaded.
    return std::max (span, 0.01);
}

// A list holds four headings or none. paintComposer tests only for empty and then reads entries 0
// to 3, so a new operation needs exactly four.
juce::StringArray audioRecipeHeadings (const juce::String& operation)
{
    if (operation == "variation")
        return { "SOURCE WAV", "VARIATION AMOUNT", "DURATION / SECONDS", "VARIANTS" };
    if (operation == "inpaint")
        return { "SOURCE WAV", "START / SECONDS", "END / SECONDS", "VARIANTS" };
    if (operation == "continue")
        return { "SOURCE WAV", "SOURCE END / SECONDS", "ADD / SECONDS", "VARIANTS" };
    return {};
}

void paintBackdrop (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    if (visual::currentTheme() == visual::Theme::dark)
    {
        g.setColour (colour (Role::paper));
        g.fillRect (bounds);
        return;
    }
    // A radial gradient centred at half the width and 42% of the height, reaching the edge colour
    // at the bottom left corner. Its points are measured from the origin, so `bounds` is expected
    // to start there.
    const auto area = bounds.toFloat();
    g.setGradientFill (juce::ColourGradient (colour (Role::backdropCentre), area.getWidth() / 2.0f, 0.42f * area.getHeight(),
                                             colour (Role::backdropEdge), 0.0f, area.getHeight(), true));
    g.fillRect (bounds);
}

void paintModeHeader (juce::Graphics& g, juce::Rectangle<int> bounds, const ModeHeaderScene& s)
{
    const auto width = static_cast<float> (bounds.getWidth());
    const bool library = s.mode == WorkbenchMode::library;
    const auto marks = headerMarks (s.mode, width, static_cast<float> (bounds.getHeight()));
    rule (g, marks.ruleY, marks.ruleInset, width - marks.ruleInset, colour (Role::hair));

    const auto& paths = visual::wordmarkPaths();
    // Letters and accent are measured together so that the logo keeps the proportions of the whole
    // mark: one four times as wide as high becomes 108 wide at a height of 27. A mark without
    // height gets zero width instead of a division by zero.
    const auto markBounds = paths.letters.getBounds().getUnion (paths.accent.getBounds());
    const auto height = library ? 22.0f : 27.0f;
    const auto logoWidth = markBounds.getHeight() > 0 ? height * markBounds.getWidth() / markBounds.getHeight() : 0.0f;
    const juce::Rectangle<float> logo ((width - logoWidth) / 2.0f, (48.0f - height) / 2.0f + marks.wordmarkTop, logoWidth, height);
    visual::drawWordmark (g, logo, colour (Role::wordmark));

    // Half of the 48 px band the logo is centred in, so the side rules run through its middle at
    // either logo height.
    const auto lineY = marks.wordmarkTop + 24.0f;
    // The side rules grow with the window up to 205 px, a limit reached at a width of about 1783.
    const auto a = std::min (0.115f * width, 205.0f);
    rule (g, lineY, logo.getX() - a - 34.0f, logo.getX() - 34.0f, colour (Role::rule));
    const auto engineX = static_cast<float> (s.engineButton.getX());
    // The right rule gives way to the engine button, ending 12 px before it when the full length
    // would not fit.
    if (engineX > logo.getRight() + 42.0f)
        rule (g, lineY, logo.getRight() + 34.0f, std::min (engineX - 12.0f, logo.getRight() + 34.0f + a), colour (Role::rule));

    g.setColour (colour (Role::hair));
    g.drawLine (static_cast<float> (s.openButton.getRight() + 56), marks.iconRowTop + 5.0f, static_cast<float> (s.openButton.getRight() + 56),
                marks.iconRowTop + 26.0f, 1.0f);

    // Ready is tested before connected, so an engine that is both gets the ready colour.
    g.setColour (s.engineReady ? juce::Colour (0xff76ad97) : s.engineConnected ? colour (Role::yellow) : colour (Role::muted));
    g.fillEllipse (engineX + 1.0f, static_cast<float> (s.engineButton.getY() + 13), 5.0f, 5.0f);

    const auto navY = s.navBar.getCentreY();
    rule (g, navY, marks.navRuleInset, s.navBar.getX() - 46.0f, colour (Role::hair));
    rule (g, navY, s.navBar.getRight() + 46.0f, width - marks.navRuleInset, colour (Role::hair));
    g.setColour (colour (Role::panel));
    g.fillRoundedRectangle (s.navBar, 13.0f);
    g.setColour (visual::currentTheme() == visual::Theme::dark ? juce::Colour (0xff333639) : juce::Colour (0xffdbd7d1));
    g.drawRoundedRectangle (s.navBar, 13.0f, 1.0f);
}

juce::Rectangle<float> composerWaveArea (juce::Rectangle<float> previewArea)
{
    // Insets of 38 px all round, then 44 more on top and 49 below: an 800 by 400 card leaves 724
    // by 231. The limits keep a low card at zero height instead of pushing the top edge past the
    // bottom.
    auto wave = previewArea.reduced (38.0f);
    wave = wave.withTrimmedTop (std::min (44.0f, wave.getHeight()));
    return wave.withTrimmedBottom (std::min (49.0f, wave.getHeight()));
}

StageTextBoxes stageTextBoxes (const ComposerGeometry& geometry, bool titleAfterLetter)
{
    const auto card = geometry.previewArea;
    const auto titleX = card.getX() + (titleAfterLetter ? 95.0f : 35.0f);
    // The right edge shared by the three boxes. For a card at x 0 and 800 wide it is 765; a cancel
    // button at x 700 pulls it in to 688, so the texts end 12 px before the button. An empty
    // button rectangle takes no room.
    auto bandRight = card.getX() + 35.0f + std::max (card.getWidth() - 70.0f, 0.0f);
    if (! geometry.cancelButton.isEmpty())
        bandRight = std::min (bandRight, static_cast<float> (geometry.cancelButton.getX()) - 12.0f);
    const auto top = card.getY() + 35.0f;
    return { { titleX, top, std::max (bandRight - 190.0f - titleX, 0.0f), 30.0f },
             { bandRight - 220.0f, top, 220.0f, 30.0f },
             { bandRight - 260.0f, card.getY() + 54.0f, 260.0f, 14.0f } };
}

// Paints from back to front and returns the wave area, also when no wave was drawn in it.
juce::Rectangle<float> paintComposer (juce::Graphics& g, const ComposerScene& s, const ComposerGeometry& geometry)
{
    if (s.mode == WorkbenchMode::braxel)
    {
        rule (g, geometry.modeRow.getY(), geometry.modeRow.getX(), geometry.modeRow.getRight(), colour (Role::hair));
        rule (g, geometry.modeRow.getBottom(), geometry.modeRow.getX(), geometry.modeRow.getRight(), colour (Role::hair));
        g.setColour (colour (Role::muted));
        g.setFont (visual::monoFont (10.5f, juce::Font::bold));
        g.drawText ("OPERATION", geometry.modeRow.withWidth (76.0f), J::centredLeft);
    }

    const auto card = geometry.previewArea;
    // The shadow goes first because the card has to cover its middle.
    juce::DropShadow (juce::Colours::black.withAlpha (0.07f), 22, { 0, 12 }).drawForRectangle (g, card.toNearestInt());
    if (visual::currentTheme() == visual::Theme::dark)
    {
        g.setColour (juce::Colour (0xff0a0c0d));
        g.fillRoundedRectangle (card, 24.0f);
        g.setColour (colour (Role::hair));
        g.drawRoundedRectangle (card, 24.0f, 1.0f);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff202223), card.getCentre(), juce::Colour (0xff0b0c0d), card.getTopLeft(), true));
        g.fillRoundedRectangle (card, 24.0f);
    }

    // A negative tile index means the sound did not come from the tiles. Index 0 is lettered A,
    // index 2 is C.
    const bool fromTiles = s.selected && s.tileIndex >= 0;
    if (fromTiles && ! s.showsSource)
    {
        g.setColour (colour (Role::orange));
        g.setFont (visual::uiFont (28.0f, juce::Font::bold));
        g.drawText (juce::String::charToString (static_cast<juce::juce_wchar> ('A' + s.tileIndex)),
                    juce::Rectangle<float> (card.getX() + 35.0f, card.getY() + 35.0f, 38.0f, 30.0f), J::centredLeft);
    }
    // Only fromTiles decides the indent, so the title stays in place when a shown source hides the
    // letter.
    const auto boxes = stageTextBoxes (geometry, fromTiles);
    g.setColour (juce::Colour (0xffe6e5e3));
    g.setFont (visual::monoFont (12.0f));
    g.drawText (stageTitle (s), boxes.title, J::centredLeft, true);

    if (s.selected && ! s.showsSource)
    {
        g.setColour (juce::Colour (0xffa8adae));
        g.setFont (visual::monoFont (10.5f));
        g.drawText (stageDetails (*s.selected), boxes.details, J::centredRight);
        if (const auto tempo = stageTempoText (*s.selected); tempo.isNotEmpty())
        {
            g.setColour (colour (Role::muted));
            g.setFont (visual::monoFont (9.0f));
            g.drawText (tempo, boxes.tempo, J::centredRight);
        }
    }

    const auto wave = composerWaveArea (card);
    g.setColour (juce::Colour (0xff747b7b).withAlpha (0.25f));
    g.drawHorizontalLine (juce::roundToInt (wave.getCentreY()), wave.getX(), wave.getRight());

    // The peaks, the playhead and the region marks stand or fall together: an open region editor,
    // a failed preview or a preview that belongs to something else removes them all.
    const bool drawWave = ! s.regionEditorShowing && (s.showsSource || s.previewOfSelected) && s.previewPeaks && ! s.previewFailed;
    if (drawWave)
    {
        const auto span = stageSpanSec (s);
        // The peaks fill only the preview's share of the span. With 4 s of 10 on a 724 px area
        // they take 289.6 px, and a playhead at 2 s stands 144.8 px in. Both must use the same
        // span or the playhead would drift from the sound.
        s.previewPeaks (g, wave.withWidth (wave.getWidth() * static_cast<float> (s.previewLengthSec / span)), juce::Colour (0xfff6f5ef));
        const auto x = wave.getX() + wave.getWidth() * static_cast<float> (s.positionSec / span);
        g.setColour (colour (Role::orange));
        g.drawLine (x, wave.getY(), x, wave.getBottom(), 1.0f);
        juce::Path marker;
        marker.addTriangle (x - 5.0f, wave.getY() - 3.0f, x + 5.0f, wave.getY() - 3.0f, x, wave.getY() + 6.0f);
        g.fillPath (marker);

        const auto operation = s.options.operation;
        if (s.mode == WorkbenchMode::braxel && s.showsSource && ! s.sourceFromRecord && isAudioRegionOperation (operation))
        {
            // Repeats the scale stageSpanSec gives under these same conditions, with the same 0.01
            // floor. A change to one has to be made in the other, or the region would no longer
            // line up with the wave.
            const auto end = std::max (s.options.endSec, s.previewLengthSec);
            auto at = [&] (double v) { return wave.getX() + wave.getWidth() * static_cast<float> (v / std::max (end, 0.01)); };
            // "continue" marks what is added after the source, so 4 s extended to 10 s is shaded
            // from 40% of the width to its end. "inpaint" starts at the chosen start instead.
            const auto from = at (operation == "continue" ? s.sourceDurationSec : s.options.startSec);
            const auto to = at (s.options.endSec);
            g.setColour (colour (Role::orange).withAlpha (0.15f));
            // An end before the start gives a fill of zero width; the two edge lines are still
            // drawn.
            g.fillRect (juce::Rectangle<float> (from, wave.getY(), std::max (to - from, 0.0f), wave.getHeight()));
            g.setColour (colour (Role::orange));
            g.drawLine (from, wave.getY(), from, wave.getBottom(), 1.0f);
            g.drawLine (to, wave.getY(), to, wave.getBottom(), 1.0f);
        }
    }

    g.setColour (juce::Colour (0xffc4c5c2));
    g.setFont (visual::monoFont (10.5f));
    // Drawn whether or not there is a wave, so the clock stays visible beside the stop button.
    g.drawText (preciseTimeText (s.positionSec) + " / " + preciseTimeText (s.previewLengthSec),
                juce::Rectangle<int> (geometry.stopButton.getRight() + 15, geometry.transportButton.getY(), 160, 36), J::centredLeft);

    const auto recipe = geometry.recipeArea;
    rule (g, recipe.getY(), recipe.getX(), recipe.getRight(), colour (Role::hair));
    rule (g, recipe.getBottom(), recipe.getX(), recipe.getRight(), colour (Role::hair));
    // An operation without headings, such as "text", keeps just the two rules around the recipe
    // area.
    if (const auto headings = audioRecipeHeadings (s.options.operation); ! headings.isEmpty())
    {
        g.setColour (colour (Role::subtleInk));
        g.setFont (visual::monoFont (10.5f, juce::Font::bold));
        g.drawText ("01 / GENERATION RECIPE", juce::Rectangle<float> (recipe.getX(), recipe.getY() + 5.0f, 300.0f, 24.0f), J::centredLeft);
        g.setFont (visual::monoFont (9.5f));
        const auto quarter = recipe.getWidth() / 4.0f;
        for (int i = 0; i < 4; ++i)
        {
            // Four equal columns; all but the first have a divider 12 px before the column's start
            // and the heading 12 px after it. At a width of 800 the second column starts at 200,
            // with its divider at 188 and its heading at 212.
            const auto x = recipe.getX() + static_cast<float> (i) * quarter;
            g.setColour (colour (Role::muted));
            g.drawText (headings[i], juce::Rectangle<float> (x + (i >= 1 ? 12.0f : 0.0f), recipe.getY() + 29.0f, quarter - 18.0f, 18.0f), J::centredLeft);
            if (i >= 1)
            {
                g.setColour (colour (Role::hair));
                g.drawLine (x - 12.0f, recipe.getY() + 37.0f, x - 12.0f, recipe.getBottom() - 12.0f, 1.0f);
            }
        }
    }
    return wave;
}

void paintNoticeToast (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::String& notice)
{
    if (notice.isEmpty())
        return;
    const auto font = visual::monoFont (11.0f);
    // Measured with the font it is drawn in, plus 18 px at each end, and kept 20 px clear of both
    // sides. In 800 px a 400 px notice gets a 436 px toast; a 900 px one is held to 760 and its
    // text is shortened with an ellipsis.
    const auto width = std::min (font.getStringWidthFloat (notice) + 36.0f, static_cast<float> (bounds.getWidth()) - 40.0f);
    const juce::Rectangle<float> toast (static_cast<float> (bounds.getX()) + (static_cast<float> (bounds.getWidth()) - width) / 2.0f,
                                        static_cast<float> (bounds.getBottom() - 87), width, 34.0f);
    g.setColour (juce::Colour (0xf0151718));
    g.fillRoundedRectangle (toast, 17.0f);
    g.setColour (juce::Colour (0xfff1f0ec));
    g.setFont (font);
    g.drawText (notice, toast, J::centred, true);
}

// Copies only the layout, filter and paging values. The selection and the playback times are not
// set here and keep their defaults until the caller fills them in.
LibraryHeaderScene libraryHeaderScene (const WorkbenchLayout& layout, const LibraryFilter& filter, int itemCount, int page)
{
    LibraryHeaderScene header;
    header.filter = filter;
    header.itemCount = itemCount;
    header.page = page;
    header.header = layout.libraryHeader;
    header.grid = layout.libraryGrid;
    header.footer = layout.libraryFooter;
    header.titleBand = layout.libraryTitleBand;
    header.pagerY = layout.libraryPagerY;
    header.previousPageButton = layout[WorkbenchControl::pagePrevious];
    header.transportButton = layout[WorkbenchControl::transport];
    header.volumeButton = layout[WorkbenchControl::volume];
    return header;
}

void paintLibraryHeader (juce::Graphics& g, juce::Rectangle<int>, const LibraryHeaderScene& s)
{
    rule (g, s.header.getY(), s.header.getX(), s.header.getRight(), colour (Role::hair));
    rule (g, s.header.getBottom(), s.header.getX(), s.header.getRight(), colour (Role::hair));

    const auto band = s.titleBand;
    g.setColour (colour (Role::ink));
    g.setFont (visual::uiFont (15.0f, juce::Font::bold));
    // Three texts share one band: the title has the first 150 px, the tagline starts at 152, and
    // the count is aligned to the right edge.
    g.drawText (libraryTitle (s.filter), band.withWidth (150.0f), J::centredLeft);
    g.setColour (colour (Role::muted));
    g.setFont (visual::uiFont (11.0f));
    g.drawText ("/ YOUR SONIC COLLECTION", band.withTrimmedLeft (152.0f), J::centredLeft, true);
    g.drawText (libraryCountText (s.itemCount), band, J::centredRight);

    g.setFont (visual::uiFont (10.5f));
    g.drawText (libraryRangeText (s.itemCount, s.page), juce::Rectangle<float> (s.grid.getRight() - 170.0f, s.pagerY, 170.0f, 26.0f),
                J::centredRight);
    const auto prevX = static_cast<float> (s.previousPageButton.getX());
    // Half of the 26 px pager height, so the rule is level with the middle of the range text.
    rule (g, s.pagerY + 13.0f, prevX - 130.0f, prevX - 30.0f, colour (Role::hair));
    rule (g, s.footer.getY(), s.footer.getX(), s.footer.getRight(), colour (Role::hair));

    g.setColour (colour (Role::ink));
    g.setFont (visual::uiFont (12.0f, juce::Font::bold));
    g.drawText (s.selected ? soundDisplayName (*s.selected) : juce::String ("Select a sound"),
                juce::Rectangle<int> (s.transportButton.getRight() + 16, s.transportButton.getY(), 170, 37), J::centredLeft, true);
    g.setColour (colour (Role::muted));
    g.setFont (visual::uiFont (10.5f));
    // Whole seconds here, where the stage shows hundredths; shortTimeText rounds in the same way
    // so that the two clocks agree.
    g.drawText (shortTimeText (s.positionSec) + " / " + shortTimeText (s.lengthSec),
                juce::Rectangle<int> (s.volumeButton.getX() - 110, s.volumeButton.getY(), 102, 37), J::centredRight);
}

void paintLibraryRow (juce::Graphics& g, const SoundItem& sound, int width, int height, bool selected, const DrawPeaks& peaks)
{
    // The tint covers the whole row, so it has to come before everything else.
    if (selected)
    {
        g.setColour (colour (Role::selectionTint));
        g.fillRect (0, 0, width, height);
    }
    const auto h = static_cast<float> (height);
    g.setColour (soundTileColour (sound.artifactId));
    g.fillRect (juce::Rectangle<float> (18.0f, (h - 24.0f) / 2.0f, 24.0f, 24.0f));
    // The callback may be empty, in which case the coloured tile stays plain. The peaks sit 4 px
    // inside the tile on each side.
    if (peaks)
        peaks (g, juce::Rectangle<float> (22.0f, (h - 16.0f) / 2.0f, 16.0f, 16.0f), colour (Role::onAccent));

    g.setColour (colour (Role::ink));
    g.setFont (visual::uiFont (12.0f, selected ? juce::Font::bold : juce::Font::plain));
    // The limit keeps the name's box from a negative width in rows narrower than 240 px.
    g.drawText (soundDisplayName (sound), juce::Rectangle<int> (60, 0, std::max (width - 240, 0), height), J::centredLeft, true);
    g.setColour (colour (Role::muted));
    g.setFont (visual::uiFont (11.0f));
    g.drawText (soundLengthText (sound), juce::Rectangle<int> (width - 195, 0, 175, height), J::centredRight);
    // The dividing line comes last so that it also shows on a selected row, over the tint.
    g.setColour (colour (Role::rowTint));
    g.fillRect (0, height - 1, width, 1);
}
} // namespace marrowick
