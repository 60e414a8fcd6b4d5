// The timeline's painting: the order of the layers, their clipping and every painter.
#include "lab/LabTimeline.h"

#include "audio/MixClip.h"
#include "audio/MixSnapshot.h"
#include "core/ValueText.h"
#include "lab/MeterState.h"
#include "lab/TimelineColours.h"
#include "lab/TimelineTexts.h"
#include "lab/channel/ChannelDrawings.h"
#include "model/PitchTimeEdits.h"
#include "core/FrameArithmetic.h"
#include "model/ProjectQueries.h"
#include "model/TempoGrid.h"
#include "visual/Fonts.h"
#include "visual/Icons.h"
#include "visual/Palette.h"

#include <cmath>
#include <cstring>
#include <numeric>

namespace marrowick::lab
{
namespace
{
using juce::Colour;
using visual::monoFont;
using visual::uiFont;

// The colours are packed as alpha, red, green, blue, and those with FF in front are opaque.
// Wrapped in Colour they paint solid; passed through withAlpha they take the given opacity. A name
// tells where a colour began, not all its uses: buttonOff also fills the active ruler button, and
// selectedHeader the inactive one.
constexpr auto titleText = 0xFFB9BCBB;
constexpr auto titleDivider = 0xFF2C2F30;
constexpr auto tickMinor = 0xFF3A3E3F;
constexpr auto tickMajor = 0xFF5C6162;
constexpr auto rulerLabel = 0xFFC4C6C5;
constexpr auto gridBar = 0xFF26292A;
constexpr auto gridLabelled = 0xFF1E2122;
constexpr auto gridTime = 0xFF222526;
constexpr auto emptyMessage = 0xFF8E9392;
constexpr auto selectedHeader = 0xFF1D2021;
constexpr auto laneSeparator = 0xFF222526;
constexpr auto meterBackground = 0xFF111314;
constexpr auto meterClip = 0xFFE0705A;
constexpr auto trackName = 0xFFF1F0EC;
constexpr auto buttonOff = 0xFF3A3D3E;
constexpr auto muteOn = 0xFFE9E7E2;
constexpr auto letterOff = 0xFFC9CBCA;
constexpr auto sliderTrack = 0xFF4A4E4F;
constexpr auto light = 0xFFF6F5F1;
constexpr auto chevron = 0xFFA9ADAC;
constexpr auto scrollTrack = 0xFF2B2E2F;
constexpr auto scrollThumb = 0xFF6C7171;
constexpr auto shadow = 0xFF0D0E0F;
constexpr auto hintTextColour = 0xFF151514;

const juce::String emptyProjectMessage { "Add a sound to start building. Each sound gets its own track on one shared timeline." };

Colour withAlpha (juce::uint32 argb, float a)
{
    // The factor multiplies the alpha already in argb. For the opaque constants it is simply the
    // resulting opacity, while a constant that was itself translucent would end up fainter than a.
    return Colour (argb).withMultipliedAlpha (a);
}

juce::String tempoText (double bpm)
{
    // Whole tempos print without decimals and others with two, so 120.0 gives "120" and 92.5 gives
    // "92.50".
    return bpm == std::floor (bpm) ? juce::String (static_cast<int64_t> (bpm)) : juce::String (bpm, 2);
}

// The bars-ruler steps in whole notes, shortest first.
std::vector<double> barSteps (const TempoGrid& grid)
{
    // In 4/4 the beat is 0.25 and the bar 1.0, giving 1/32, 1/16, 1/8, 1/4, 1, 2, 4 and so on up
    // to 256. In 6/8 the beat is 0.125 and the bar 0.75, giving 1/32, 1/16, 1/8, 0.75, 1.5 and so
    // on. Subdivisions as long as a beat or longer are dropped so that the list stays in ascending
    // order, which the ruler's first-match search relies on.
    const auto beat = 1.0 / grid.denominator;
    const auto bar = static_cast<double> (grid.numerator) / grid.denominator;
    std::vector<double> steps;
    for (const auto s : { 1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2 })
        if (s < beat)
            steps.push_back (s);
    steps.push_back (beat);
    for (int m = 1; m <= 256; m *= 2)
        steps.push_back (bar * m);
    return steps;
}

// The zoom, scroll, size and scale of the view and what its clips' opaque images hold beneath them
// (the grid, the loop, the backdrop and the theme's accent): the images are kept while it stays the
// same.
uint64_t viewKey (const TimelineGeometry& v, std::optional<RenderRange> loop, Colour backdrop)
{
    // Whatever paintBackdrop or paintLaneSeparator reads has to be mixed in here, or kept images
    // would go on showing an old background. The playhead can stay out because it is painted over
    // the lanes afterwards. A clip's own colour, fades and bars stay out too, since clipImage puts
    // them in the clip's picture.
    const auto tempo = tempoGrid (*v.project);
    uint64_t h = 0xCBF29CE484222325ull;
    for (const auto value : { v.pixelsPerSecond, static_cast<double> (v.viewStart), static_cast<double> (v.scrollY), static_cast<double> (v.width),
                              static_cast<double> (v.height), static_cast<double> (v.sx), static_cast<double> (v.sy),
                              static_cast<double> ((v.gridLinesShown ? 1 : 0) | (v.barsRuler ? 2 : 0) | (v.loopOn ? 4 : 0) | (loop.has_value() ? 8 : 0)),
                              loop.has_value() ? static_cast<double> (loop->startFrame) : 0.0, loop.has_value() ? static_cast<double> (loop->endFrame) : 0.0,
                              tempo.has_value() ? tempo->bpm : 0.0, tempo.has_value() ? static_cast<double> (tempo->numerator * 64 + tempo->denominator) : 0.0,
                              static_cast<double> (backdrop.getARGB()), static_cast<double> (timeline::accentColour().getARGB()), v.rate() })
    {
        uint64_t bits = 0;
        // The bit pattern is hashed rather than the number, so the smallest change of zoom or
        // scroll gives a different key. memcpy is the well-defined way to read a double's bits as
        // an integer.
        std::memcpy (&bits, &value, sizeof bits);
        h = (h ^ bits) * 0x100000001B3ull;
    }
    return h;
}

constexpr float clipCorner = 6.0f;

// The whole pixel rows of a clip's straight sides, a pixel clear of its rounded corners and of the
// joins an outline's stroke adds to them; empty when the clip is too small to have any.
juce::Range<float> straightRows (juce::Rectangle<float> r)
{
    // Example: a clip from y = 10 to y = 50 gives top = ceil (17) = 17 and bottom = floor (43) =
    // 43, so rows 17 to 43 are straight. With a height of 14 the two meet and the range is empty.
    // Callers must test for empty and then draw the whole rounded rectangle through a path.
    if (r.getWidth() < 2.0f * clipCorner + 2.0f)
        return {};
    const auto top = std::ceil (r.getY() + clipCorner + 1.0f), bottom = std::floor (r.getBottom() - clipCorner - 1.0f);
    return top < bottom ? juce::Range<float> (top, bottom) : juce::Range<float>();
}

// The top (or bottom) of Path::addRoundedRectangle (r, clipCorner), point for point and in the
// same direction, down to (or up from) the row given: the part of the outline above that row, as
// an open path, or closed along the row into the part of the shape.
void addRoundedEnd (juce::Path& p, juce::Rectangle<float> r, float row, bool top, bool closed)
{
    // The top part runs from the left side over the upper corners to the right side, and the
    // bottom part from the right side under the lower corners back to the left, so both turn the
    // same way. Closed parts are for filling; open parts are for stroking, where a closing line
    // would show as a stripe across the clip.
    const auto x = r.getX(), y = r.getY();
    const auto cs = clipCorner, cs45 = clipCorner * 0.45f;
    const auto x2 = x + r.getWidth(), y2 = y + r.getHeight();
    if (top)
    {
        p.startNewSubPath (x, row);
        p.lineTo (x, y + cs);
        p.cubicTo (x, y + cs45, x + cs45, y, x + cs, y);
        p.lineTo (x2 - cs, y);
        p.cubicTo (x2 - cs45, y, x2, y + cs45, x2, y + cs);
        p.lineTo (x2, row);
    }
    else
    {
        p.startNewSubPath (x2, row);
        p.lineTo (x2, y2 - cs);
        p.cubicTo (x2, y2 - cs45, x2 - cs45, y2, x2 - cs, y2);
        p.lineTo (x + cs, y2);
        p.cubicTo (x + cs45, y2, x, y2 - cs45, x, y2 - cs);
        p.lineTo (x, row);
    }
    if (closed)
        p.closeSubPath();
}
} // namespace

void LabTimeline::paint (juce::Graphics& g)
{
    if (view.project == nullptr)
        return;
    // The size is written into the view before anything is painted, because every painter below
    // takes its positions from the view and not from the component.
    view.width = static_cast<float> (getWidth());
    view.height = static_cast<float> (getHeight());
    const auto& v = view;
    const auto W = v.width, Ht = v.height;

    paintTitleRow (g);
    paintRulerHeader (g);
    paintBackdrop (g);
    {
        juce::Graphics::ScopedSaveState state (g);
        // From here to the end of the block, painting is confined to the lane area plus two pixels
        // above it, so clips of a half-scrolled lane cannot run into the ruler. The scope restores
        // the old clip region before the playhead is painted, since that reaches above the lanes.
        g.reduceClipRegion (juce::Rectangle<float> (0.0f, v.lanesTop() - 2.0f, W, Ht - v.lanesTop() + 2.0f).getSmallestIntegerContainer());
        const auto count = v.trackCount();
        std::optional<RenderRange> loop = v.project->renderRange;
        // While the loop bar is dragged, the range under the pointer replaces the stored one, just
        // as paintLoopStrip does. The two must agree, because the key has to describe the loop
        // that is actually painted beneath the clips.
        if (live.kind == hitLoopBar && live.dragging)
            loop = RenderRange { live.loopStart, live.loopEnd };
        clipEndsInUse = g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f;
        // beginPaint stands to the left of the && so that it runs at every scale and stays paired
        // with endPaint below. The result is then switched off unless the scale is exactly 1,
        // where a whole column or row in this code is one physical pixel.
        clipImagesInUse = clipImages.beginPaint (g.getClipBounds(), viewKey (v, loop, backdrop)) && clipEndsInUse;
        for (int i = 0; i < count; ++i)
        {
            const auto top = v.laneTop (i);
            // Lanes that merely touch the visible area are painted too, and the clip regions cut
            // off what lies outside. Lanes wholly above or below are skipped, which also saves the
            // work of laying out their clips.
            if (top <= Ht && top + v.laneHeight() >= v.lanesTop())
                paintTrack (g, i);
        }
        clipImages.endPaint();
        if (count == 0)
        {
            g.setColour (Colour (emptyMessage));
            g.setFont (uiFont (13.0f));
            g.drawFittedText (emptyProjectMessage,
                              juce::Rectangle<float> (v.headerWidth(), v.lanesTop(), W - v.rightMargin() - v.headerWidth(), 2.0f * v.laneHeight())
                                  .toNearestInt(),
                              juce::Justification::centred, 2);
        }
        // Ghosts, the rubber band and the drop preview follow the track loop because they can lie
        // over several lanes; painted earlier, they would be covered by the clips of later tracks.
        if (live.kind == hitClipBody && live.dragging)
            paintMoveGhosts (g);
        if (live.kind == hitRubberBand && live.dragging)
        {
            g.setColour (timeline::accentColour().withMultipliedAlpha (0.08f));
            g.fillRect (live.rubberBand);
            g.setColour (timeline::accentColour().withMultipliedAlpha (0.7f));
            g.drawRect (live.rubberBand, 1.0f);
        }
        if (drop.visible)
            paintDropGhost (g);
    }
    paintPlayheadAndScrollBar (g);
    // The pointer's hint comes after the playhead and outside the lane clipping, so it can overlap
    // the ruler and nothing but the focus ring is painted over it. A drag of a track's gain shows
    // no bubble here.
    if (live.kind != hitNothing && live.kind != hitTrackGain && live.hint.isNotEmpty())
        paintHint (g, live.hint, lastPointer);
    if (focusedByTab && hasKeyboardFocus (false))
    {
        g.setColour (timeline::accentColour().withMultipliedAlpha (0.5f));
        g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 6.0f, 1.0f);
    }
}

void LabTimeline::paintBackdrop (juce::Graphics& g) const
{
    const auto& v = view;
    juce::Graphics::ScopedSaveState state (g);
    // The clip region reaches 40 px past the lane area on both sides, so that a time label centred
    // on a tick near an edge can overhang it. This painter serves both the component and the kept
    // clip images, and it paints no background of its own: clipImage fills the image with the
    // backdrop colour first.
    g.reduceClipRegion (juce::Rectangle<float> (v.headerWidth() - 40.0f, 0.0f, v.width - v.rightMargin() + 40.0f - (v.headerWidth() - 40.0f), v.height)
                            .getSmallestIntegerContainer());
    paintRulerTicks (g);
    paintLoopStrip (g);
}

void LabTimeline::paintLaneSeparator (juce::Graphics& g, float laneTop) const
{
    // The line falls on the lane's last pixel row: a lane at 100 with a height of 80 gets it at
    // 179. It is drawn from paintHeader and again inside opaque clip images, which would otherwise
    // hide it.
    g.setColour (Colour (laneSeparator));
    g.drawHorizontalLine (static_cast<int> (laneTop + view.laneHeight() - 1.0f), 0.0f, view.laneAreaRight());
}

void LabTimeline::paintTitleRow (juce::Graphics& g) const
{
    const auto& v = view;
    const auto W = v.width;
    g.setFont (monoFont (10.5f));
    g.setColour (Colour (titleText));
    g.drawText ("PROJECT / " + v.project->title.toUpperCase(),
                juce::Rectangle<float> (14.0f, 0.0f, v.titleTextWidth(), v.titleRowHeight()), juce::Justification::centredLeft, true);
    const auto tracks = v.trackCount();
    // Only lanes that fit completely are counted, with at least one reported. With 340 px of lane
    // area and lanes 100 px high the result is 3, so five tracks read as "3 VISIBLE" and three
    // tracks as "3 TRACKS". A project without tracks leaves the text empty and nothing is drawn.
    const auto visible = std::max (1, static_cast<int> (std::floor ((v.height - v.lanesTop()) / v.laneHeight())));
    juce::String count;
    if (tracks > visible)
        count = juce::String (visible) + juce::String (juce::CharPointer_UTF8 (" VISIBLE \xc2\xb7 SCROLL FOR MORE"));
    else if (tracks == 1)
        count = "1 TRACK";
    else if (tracks > 1)
        count = juce::String (tracks) + " TRACKS";
    if (count.isNotEmpty())
        g.drawText (count, juce::Rectangle<float> (v.trackCountLeft(), 0.0f, v.trackCountLeft(), v.titleRowHeight()),
                    juce::Justification::centredRight, true);
    g.setColour (Colour (titleDivider));
    g.drawHorizontalLine (static_cast<int> (v.rulerTop()), 14.0f, W - v.rightMargin());
}

void LabTimeline::paintRulerHeader (juce::Graphics& g) const
{
    const auto& v = view;
    const auto tempo = tempoGrid (*v.project);
    // Bars can be shown only when the project has a tempo. Without one the TIME button lights up
    // even though the bars ruler is chosen, which matches paintRulerTicks: it makes the same test
    // and falls through to the time ruler.
    const bool barsActive = v.barsRuler && tempo.has_value();
    const auto h = v.rulerButtonHeight();
    g.setFont (monoFont (10.0f, juce::Font::bold));
    auto button = [&] (float x, const char* text, bool active, bool unavailable) {
        const juce::Rectangle<float> r { x, v.rulerButtonTop(), v.rulerButtonWidth(), h };
        g.setColour (Colour (active ? buttonOff : selectedHeader));
        g.fillRoundedRectangle (r, h / 2.0f);
        g.setColour (Colour (active ? trackName : unavailable ? 0xFF5A5F5E : chevron));
        g.drawText (text, r, juce::Justification::centred, false);
    };
    button (v.timeButtonLeft(), "TIME", ! barsActive, false);
    button (v.barsButtonLeft(), "BARS", barsActive, ! tempo.has_value());
    g.setFont (monoFont (10.0f));
    g.setColour (Colour (0xFF9AA09F));
    // Typical results are "120 BPM  4/4" and "92.50 BPM  3/4".
    const auto text = tempo.has_value() ? tempoText (tempo->bpm) + " BPM  " + juce::String (tempo->numerator) + "/" + juce::String (tempo->denominator)
                                        : juce::String ("TEMPO NOT SET");
    g.drawText (text, juce::Rectangle<float> (v.tempoTextLeft(), v.rulerButtonTop(), v.tempoTextWidth(), h),
                juce::Justification::centredLeft, true);
}

void LabTimeline::paintRulerTicks (juce::Graphics& g) const
{
    const auto& v = view;
    const auto H = v.headerWidth(), right = v.laneAreaRight(), Ht = v.height;
    const auto L0 = v.lanesTop();
    const auto Ly = v.rulerLabelTop();
    const auto Lh = v.rulerLabelHeight();
    const auto rate = v.rate();
    g.setFont (monoFont (10.5f));
    auto tick = [&] (float x, bool major) {
        g.setColour (Colour (major ? tickMajor : tickMinor));
        g.drawVerticalLine (static_cast<int> (x), v.tickTop (major), v.tickBottom());
    };

    const auto tempo = tempoGrid (*v.project);
    if (v.barsRuler && tempo.has_value())
    {
        const auto steps = barSteps (*tempo);
        // Converts a length in whole notes to pixels. A whole note is four quarter notes and so
        // lasts 240 / bpm seconds: at 120 BPM that is 2 s, or 200 px at a zoom of 100 px per
        // second.
        const auto px = [&] (double s) { return s * 240.0 / tempo->bpm * v.pixelsPerSecond; };
        double I = steps.back(), J = steps.back();
        for (auto s : steps)
            if (px (s) >= v.minTickSpacing()) { I = s; break; }
        for (auto s : steps)
            if (px (s) >= v.minBarLabelSpacing()) { J = s; break; }
        const auto bar = static_cast<double> (tempo->numerator) / tempo->denominator;
        // k is the number of ticks per label and K the number per bar. In 4/4 with I = 0.25 and J
        // = 1 both are 4, so every fourth tick is labelled and is also a bar line. k is held at 1
        // or more because it is used as a divisor.
        const auto k = std::max<int64_t> (1, roundToFrames (J / I));
        const auto K = roundToFrames (bar / I);
        auto index = std::max<int64_t> (0, static_cast<int64_t> (std::floor (framesToWholeNotes (*tempo, rate, v.viewStart) / I)));
        // The loop normally ends at the break past the right edge; the guard caps it at 10000
        // ticks in case the positions fail to get there.
        for (int guard = 0; guard < 10000; ++guard, ++index)
        {
            const auto frame = wholeNotesToFrames (*tempo, rate, static_cast<double> (index) * I);
            const auto x = v.frameToX (frame);
            if (x > right + 1.0f)
                break;
            if (x < H - 1.0f)
                continue;
            const bool labelled = index % k == 0;
            // When a tick spans several bars, K rounds down towards 0. With I = 4 and a bar of 1
            // it is 0, so the tests before the modulo prevent a division by zero; in that case the
            // lines come from the labelled ticks alone.
            const bool barLine = I <= bar && K > 0 && index % K == 0;
            tick (x, labelled);
            if (v.gridLinesShown && (labelled || barLine))
            {
                g.setColour (Colour (barLine ? gridBar : gridLabelled));
                g.drawVerticalLine (static_cast<int> (x), L0, Ht);
            }
            if (labelled)
            {
                const auto text = timeline::barRulerLabel (*tempo, rate, static_cast<double> (index) * I, J);
                g.setColour (Colour (rulerLabel));
                g.drawText (text, juce::Rectangle<float> (x + 3.0f, Ly, 80.0f, Lh), juce::Justification::centredLeft, false);
            }
        }
        return;
    }

    static constexpr double timeSteps[] = { 0.001, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300 };
    // A is the time between labels, the shortest listed step that gives them enough room, or 300 s
    // if none does. Each is split into four ticks. At 100 px per second with a minimum of 80 px,
    // 0.5 s would give 50 px, so A is 1 s and a tick falls every 0.25 s.
    double A = 300.0;
    for (auto s : timeSteps)
        if (s * v.pixelsPerSecond >= v.minTimeLabelSpacing()) { A = s; break; }
    const auto step = A / 4.0;
    const auto first = static_cast<int64_t> (std::floor (static_cast<double> (v.viewStart) / rate / step));
    const auto last = static_cast<double> (v.viewStart) / rate + (right - H) / v.pixelsPerSecond;
    for (auto i = first; static_cast<double> (i) * step <= last; ++i)
    {
        const auto t = static_cast<double> (i) * step;
        const auto frame = roundToFrames (rate * t);
        const auto x = v.frameToX (frame);
        if (x < H - 1.0f)
            continue;
        // remainder measures the distance to the nearest multiple of A, so a time a hair below a
        // label counts as close to it, where fmod would return almost the whole of A. The
        // tolerance is needed because steps such as 0.1 / 4 have no exact binary value.
        const bool major = std::abs (std::remainder (t, A)) < A * 1e-6;
        tick (x, major);
        if (! major)
            continue;
        g.setColour (Colour (rulerLabel));
        g.drawText (formatTime (frame, static_cast<int64_t> (rate), false), juce::Rectangle<float> (x - 60.0f, Ly, 120.0f, Lh),
                    juce::Justification::centred, false);
        if (v.gridLinesShown)
        {
            g.setColour (Colour (gridTime));
            g.drawVerticalLine (static_cast<int> (x), L0, Ht);
        }
    }
}

void LabTimeline::paintLoopStrip (juce::Graphics& g) const
{
    const auto& v = view;
    const juce::Rectangle<float> strip { v.headerWidth(), v.loopBarTop(), v.laneAreaRight() - v.headerWidth(), v.loopBarHeight() };
    g.setColour (Colour (0xFF1B1D1E));
    g.fillRoundedRectangle (strip, 3.0f);
    std::optional<RenderRange> range = v.project->renderRange;
    if (live.kind == hitLoopBar && live.dragging)
        range = RenderRange { live.loopStart, live.loopEnd };
    if (! range.has_value())
    {
        g.setColour (Colour (0xFF5A5F5E));
        g.setFont (monoFont (9.0f));
        g.drawText ("DRAG HERE TO SET A LOOP RANGE", juce::Rectangle<float> (v.headerWidth() + 8.0f, strip.getY(), 320.0f, strip.getHeight()),
                    juce::Justification::centredLeft, true);
        return;
    }
    const auto x0 = v.frameToX (range->startFrame), x1 = v.frameToX (range->endFrame);
    // The bar is at least 2 px wide so that a very short loop can still be seen, and is then cut
    // to the strip. If nothing remains, the loop lies wholly outside the view and the tint and
    // edge lines below are skipped with it.
    auto bar = juce::Rectangle<float> (x0, strip.getY(), std::max (2.0f, x1 - x0), strip.getHeight()).getIntersection (strip);
    if (bar.isEmpty())
        return;
    const auto accent = timeline::accentColour();
    // An active loop also tints the lanes and draws its two edges down through them. These lie
    // beneath the clips, so they become part of the opaque clip images; that is why both the range
    // and the loop switch are in viewKey.
    if (v.loopOn)
    {
        g.setColour (accent.withMultipliedAlpha (0.035f));
        g.fillRect (juce::Rectangle<float> (x0, v.lanesTop(), x1 - x0, v.height - v.lanesTop()));
        g.setColour (accent.withMultipliedAlpha (0.45f));
        g.drawVerticalLine (static_cast<int> (x0), strip.getY(), v.height);
        g.drawVerticalLine (static_cast<int> (x1), strip.getY(), v.height);
    }
    g.setColour (v.loopOn ? accent.withMultipliedAlpha (0.85f) : withAlpha (0xFF7A7F7E, 0.55f));
    g.fillRoundedRectangle (bar, 3.0f);
    if (bar.getWidth() > 70.0f)
    {
        g.setColour (v.loopOn ? visual::colour (visual::Role::onAccent) : Colour (0xFF151718));
        g.setFont (monoFont (9.0f, juce::Font::bold));
        g.drawText (v.loopOn ? "LOOP" : "LOOP OFF", bar.withTrimmedLeft (6.0f).withTrimmedRight (6.0f), juce::Justification::centredLeft, true);
    }
}

void LabTimeline::paintTrack (juce::Graphics& g, int index) const
{
    const auto& v = view;
    const auto& track = v.project->tracks[static_cast<size_t> (index)];
    const auto top = v.laneTop (index);
    {
        // Every filled shape costs an edge table as tall as the clip region: the header's own band
        // keeps that to one lane instead of the whole lane area.
        juce::Graphics::ScopedSaveState band (g);
        g.reduceClipRegion (juce::Rectangle<float> (0.0f, top, v.width, v.laneHeight()).getSmallestIntegerContainer());
        paintHeader (g, track, index, top);
    }

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (laneClipArea (top));
    paintClips (g, track, index);
    // This must follow paintClips, which fills paintOrder for this track. The order covers all of
    // the track's clips, even those paintClips left out as not visible, so a crossfade does not
    // depend on which clips were drawn. Writing k + 1 < size avoids the unsigned underflow that
    // size - 1 would cause on an empty track.
    for (size_t k = 0; k + 1 < paintOrder.size(); ++k)
    {
        const auto& a = track.clips[static_cast<size_t> (paintOrder[k])];
        const auto& b = track.clips[static_cast<size_t> (paintOrder[k + 1])];
        const auto aEnd = clipEndFrame (a);
        // A crossfade needs a partial overlap. Clips at 0 to 1000 and 800 to 2000 get one from 800
        // to 1000. A clip lying entirely inside its predecessor, or starting on the same frame,
        // gets none.
        if (b.timelineStartFrame < aEnd && b.timelineStartFrame != a.timelineStartFrame && aEnd < clipEndFrame (b))
            paintCrossfade (g, a, b, track, index);
    }
}

juce::Rectangle<int> LabTimeline::laneClipArea (float top) const
{
    const auto& v = view;
    // The area starts 10 px left of the lanes so that handles and outlines at a clip's left edge
    // are not cut off. paintTrack clips with it and clipImage crops its images to it, so an image
    // covers no more than direct painting could.
    return juce::Rectangle<float> (v.headerWidth() - 10.0f, top, v.laneAreaRight() - v.headerWidth() + 10.0f, v.laneHeight())
        .getSmallestIntegerContainer()
        .getIntersection (juce::Rectangle<float> (0.0f, v.lanesTop() - 2.0f, v.width, v.height - v.lanesTop() + 2.0f).getSmallestIntegerContainer())
        .getIntersection (getLocalBounds());
}

const juce::Image* LabTimeline::clipImage (const ClipLook& look, Colour colour, juce::Rectangle<int> lane, float laneTop, bool alone) const
{
    // A null result tells paintClips to paint the clip directly. That is the route for clips that
    // are dimmed, selected, without ready media, waiting for a render or carrying pitch/time
    // settings, whose look depends on things the picture does not hold, such as the status texts.
    if (look.alpha != 1.0f || look.selected || media == nullptr)
        return nullptr;
    const auto& clip = *look.clip;
    if (media->mediaState (clip.assetSha256) != TimelineMediaState::ready || media->isPitchTimeRenderPending (clip.clipId)
        || pitchTimeSettings (clip).has_value())
        return nullptr;
    const auto r = look.rect;
    // Fade lines reach up to 0.6 px above and below the clip.
    const auto top = static_cast<int> (std::floor (r.getY())) - 1, bottom = static_cast<int> (std::ceil (r.getBottom())) + 1;
    // lastColumn is itself part of the clip, hence the + 1 for the width. Cropping to the lane
    // keeps a clip that is far wider than the view from needing an image of its full width.
    const auto area = juce::Rectangle<int> (look.firstColumn, top, look.lastColumn + 1 - look.firstColumn, bottom - top).getIntersection (lane);
    if (area.isEmpty())
        return nullptr;
    // picture is a shared member filled anew for each clip. The caller reads picture.area from it
    // when it draws the image, so no other clipImage call may come between the two.
    picture.rect = r;
    picture.xIn = look.xIn;
    picture.xOut = look.xOut;
    picture.fadeIn = look.fadeIn;
    picture.fadeOut = look.fadeOut;
    picture.colour = colour.getARGB();
    picture.area = area;
    // Over the backdrop when nothing but the backdrop lies beneath: no neighbour shares its
    // columns and the track headers' pixels are left of it.
    picture.opaque = backdrop.isOpaque() && alone && area.getX() >= static_cast<int> (std::ceil (view.headerWidth()));
    // The waveform enters the picture as its finished bars, so a change of peaks, gain or source
    // position shows up as different bars. While the image is painted, paintWaveform works in
    // barScratch, which leaves the bars of the picture untouched.
    waveformBars (clip, r, picture.bars);
    return &clipImages.find (picture, [&] (juce::Graphics& image) {
        if (picture.opaque)
        {
            // An opaque image repeats what lies beneath the clip in the same order as on screen:
            // the background colour, then grid and loop, then the lane's separator. Left out or
            // reordered, the clip would sit in a visibly different rectangle.
            image.fillAll (backdrop);
            paintBackdrop (image);
            paintLaneSeparator (image, laneTop);
        }
        // A kept image is painted once, so the ends' images would save nothing here; made here,
        // they only sat in memory among the clips' images and made the repaints blending those
        // slower.
        const juce::ScopedValueSetter<bool> direct (clipEndsInUse, false);
        paintClipRun (image, colour, &look, &look + 1);
    });
}

void LabTimeline::paintClips (juce::Graphics& g, const Track& track, int lane) const
{
    const auto& v = view;
    const auto visible = g.getClipBounds();
    const auto& selectedIds = v.project->uiState.selectedClipIds;
    // When clips are moved, the originals are dimmed and the ghosts show the new place. When they
    // are duplicated the originals stay where they are, so they keep their full strength.
    const bool moving = live.kind == hitClipBody && live.dragging && ! live.duplicate;
    paintOrder = v.clipsByStart (track);
    clipLooks.clear();
    for (const auto i : paintOrder)
    {
        const auto& clip = track.clips[static_cast<size_t> (i)];
        auto start = clip.timelineStartFrame;
        auto length = clip.timelineDurationFrames;
        auto fadeIn = clip.fadeInFrames, fadeOut = clip.fadeOutFrames;
        ClipLook look;
        look.clip = &clip;
        // A drag is previewed here by changing local copies; the project's clip keeps its stored
        // values while it lasts.
        if (live.dragging && clip.clipId == live.clipId)
        {
            if (live.kind == hitTrimStart)
            {
                // The length has to be corrected before start is overwritten. A clip at 1000 with
                // a length of 500, trimmed to 1100, gets a length of 400 and then the new start,
                // so its end stays at 1500.
                length += start - live.newEdge;
                start = live.newEdge;
            }
            else if (live.kind == hitTrimEnd || live.kind == hitStretch)
                length = live.newEdge - start;
            else if (live.kind == hitFadeIn || live.kind == hitFadeOut)
            {
                fadeIn = live.fadeIn;
                fadeOut = live.fadeOut;
            }
        }
        if (moving && (clip.clipId == live.clipId || live.movingClips.contains (clip.clipId)))
            look.alpha = 0.35f;
        look.rect = v.clipRect (lane, start, length);
        look.xIn = v.frameToX (start + fadeIn);
        look.xOut = v.frameToX (start + length - fadeOut);
        look.fadeIn = fadeIn > 0;
        look.fadeOut = fadeOut > 0;
        look.selected = std::find (selectedIds.begin(), selectedIds.end(), clip.clipId) != selectedIds.end();

        // Outlines and fade lines reach a little past the shapes' corners, a selection's handles
        // and fade dots up to 4 px.
        const auto margin = look.selected ? 4.0f : 1.0f;
        // The fade points are included because a fade can be longer than the clip, for instance
        // while the clip is being trimmed short, and its line then reaches beyond the rectangle.
        const auto left = std::min ({ look.rect.getX(), look.xIn, look.xOut }) - margin;
        const auto right = std::max ({ look.rect.getRight(), look.xIn, look.xOut }) + margin;
        // The clamp comes before the cast because converting a float outside the range of int is
        // undefined, and a clip can lie extremely far away at high zoom. One thousand million
        // still fits in an int.
        auto column = [] (float x) { return static_cast<int> (std::floor (std::clamp (x, -1.0e9f, 1.0e9f))); };
        look.firstColumn = column (left);
        look.lastColumn = column (right);
        if (look.lastColumn < visible.getX() || look.firstColumn >= visible.getRight())
            continue;
        clipLooks.push_back (look);
    }

    // Clips that share no pixel column can be painted layer by layer, each layer of the whole run
    // in one fill: the picture is the same as clip by clip, with one edge table per layer instead
    // of one per shape. A clip touching the run's columns, or of another alpha, starts a new run.
    // A clip with an image is blended from it in its place in the order, between runs.
    const auto colour = timeline::trackColour (track.colorToken);
    const bool images = clipImagesInUse;
    const auto laneTop = v.laneTop (lane);
    const auto laneArea = laneClipArea (laneTop);
    // A clip is alone when no other clip of the lane touches one of its columns: in the order of
    // their first columns, each is compared with those that start before its last column ends.
    aloneInLane.assign (clipLooks.size(), true);
    byFirstColumn.resize (clipLooks.size());
    std::iota (byFirstColumn.begin(), byFirstColumn.end(), size_t { 0 });
    std::sort (byFirstColumn.begin(), byFirstColumn.end(),
               [this] (size_t a, size_t b) { return clipLooks[a].firstColumn < clipLooks[b].firstColumn; });
    // Example: columns 0 to 50, 50 to 90 and 100 to 120. The first two share column 50 and are
    // both marked as not alone; the third stays alone. Sorting lets the inner loop stop at the
    // first clip that starts after the current one has ended.
    for (size_t i = 0; i < byFirstColumn.size(); ++i)
        for (size_t j = i + 1; j < byFirstColumn.size() && clipLooks[byFirstColumn[j]].firstColumn <= clipLooks[byFirstColumn[i]].lastColumn; ++j)
            aloneInLane[byFirstColumn[i]] = aloneInLane[byFirstColumn[j]] = false;
    size_t runStart = 0;
    int runRight = 0;
    // Paints the collected clips from runStart up to but not including end, and begins the next
    // run at end. An empty run paints nothing but still moves the start.
    auto paintRun = [&] (size_t end) {
        if (end > runStart)
            paintClipRun (g, colour, clipLooks.data() + runStart, clipLooks.data() + end);
        runStart = end;
    };
    for (size_t i = 0; i < clipLooks.size(); ++i)
    {
        const auto& look = clipLooks[i];
        if (const auto* image = images ? clipImage (look, colour, laneArea, laneTop, aloneInLane[i]) : nullptr)
        {
            // The clips collected so far come earlier in the order and must be on the canvas
            // before this image, or an overlap would show the wrong clip on top. Painting them
            // does not touch picture, so its area is still the one for this image.
            paintRun (i);
            // An image is drawn at the opacity of the colour last set.
            g.setOpacity (1.0f);
            g.drawImageAt (*image, picture.area.getX(), picture.area.getY());
            runStart = i + 1;
            continue;
        }
        if (i > runStart && (look.firstColumn <= runRight || look.alpha != clipLooks[runStart].alpha))
            paintRun (i);
        // The first clip of a run sets the right edge afresh; later ones can only extend it. With
        // columns 0 to 50, 60 to 90 and 85 to 120, the first two form one run, and the third
        // starts another because 85 is not beyond 90.
        runRight = i == runStart ? look.lastColumn : std::max (runRight, look.lastColumn);
    }
    paintRun (clipLooks.size());
}

void LabTimeline::paintHeader (juce::Graphics& g, const Track& track, int index, float top) const
{
    const auto& v = view;
    const auto L = v.laneHeight();
    const auto H = v.headerWidth();
    const auto colour = timeline::trackColour (track.colorToken);
    if (track.trackId == selectedTrackId)
    {
        g.setColour (Colour (selectedHeader));
        g.fillRect (juce::Rectangle<float> (0.0f, top, H - 12.0f, L - 1.0f));
        g.setColour (timeline::accentColour());
        g.fillRect (juce::Rectangle<float> (0.0f, top + 6.0f, 2.0f, L - 13.0f));
    }
    paintLaneSeparator (g, top);

    // The callback is optional, and without it no meter is drawn. Entries 0 and 1 are the two
    // channels' levels in decibels; an entry 2 above zero lights the mark above the bars.
    if (getTrackMeter)
    {
        const auto meter = getTrackMeter (index);
        for (int c = 0; c < 2; ++c)
        {
            const juce::Rectangle<float> bar { v.meterBarLeft (c), top + 8.0f, 4.0f, L - 20.0f };
            g.setColour (Colour (meterBackground));
            g.fillRect (bar);
            g.setColour (colour);
            // The coloured bar fills from the bottom up: at a fader position of 0.75 the top
            // quarter is trimmed away and the dark background shows there.
            g.fillRect (bar.withTrimmedTop (bar.getHeight() * (1.0f - (float) dbToFaderPosition (meter[static_cast<size_t> (c)]))));
        }
        if (meter[2] > 0.0f)
        {
            g.setColour (Colour (meterClip));
            g.fillRect (juce::Rectangle<float> (v.meterLeft(), top + 4.0f, 10.0f, 2.0f));
        }
    }

    const auto glyph = v.glyphSquare (top);
    g.setColour (track.mute ? colour.withMultipliedAlpha (0.35f) : colour);
    g.fillEllipse (glyph);
    drawTrackGlyph (g, glyph, trackGlyphInk(), TrackGlyphStyle::centred());

    const auto B = v.badgeWidth();
    g.setColour (Colour (trackName));
    g.setFont (uiFont (13.0f, juce::Font::bold));
    g.drawFittedText (track.name.toUpperCase(),
                      juce::Rectangle<float> (v.trackNameLeft(), top + 4.0f, v.badgeRight() - B - v.trackNameLeft() - 6.0f, 0.45f * L).toNearestInt(),
                      juce::Justification::centredLeft, 1, 0.9f);

    // Effects badge: the insert count, and a dot when the channel EQ is on.
    const auto badge = v.effectsBadge (top);
    drawFxBadge (g, badge, (int) track.inserts.size(), track.channelEq.on, false, FxBadgeLook::outlined);

    g.setFont (uiFont (10.5f, juce::Font::bold));
    auto roundButton = [&] (juce::Rectangle<float> r, const char* letter, bool on, Colour onColour) {
        g.setColour (on ? onColour : Colour (buttonOff));
        g.fillEllipse (r);
        g.setColour (on ? visual::colour (visual::Role::onAccent) : Colour (letterOff));
        g.drawText (letter, r, juce::Justification::centred, false);
    };
    roundButton (v.soloButton (top), "S", track.solo, visual::colour (visual::Role::yellow));
    roundButton (v.muteButton (top), "M", track.mute, Colour (muteOn));

    const auto y0 = v.gainSliderCentreY (top);
    // The slider is linear in gain, not in decibels. A gain of 1, which is 0 dB, sits in the
    // middle, and a gain of 2 or more fills the track. The knob is centred on the end of the fill
    // and so overhangs the track by 7 px at both extremes.
    const auto fill = std::clamp (gainFromDb (track.gainDb) / 2.0f, 0.0f, 1.0f);
    g.setColour (Colour (sliderTrack));
    g.fillRoundedRectangle (juce::Rectangle<float> (v.gainSliderLeft(), y0 - 1.5f, v.gainSliderWidth(), 3.0f), 1.5f);
    g.setColour (timeline::accentColour());
    g.fillRoundedRectangle (juce::Rectangle<float> (v.gainSliderLeft(), y0 - 1.5f, v.gainSliderWidth() * fill, 3.0f), 1.5f);
    g.setColour (Colour (light));
    g.fillEllipse (v.gainSliderLeft() + v.gainSliderWidth() * fill - 7.0f, y0 - 7.0f, 14.0f, 14.0f);

    visual::drawChevron (g, { v.trackMenuLeft() + 11.0f, top + L / 2.0f + 11.0f }, Colour (chevron), 3.5f);
}

// Each layer in the order one clip is painted in: body, content, fade-in shadow and line, fade-out
// shadow and line, outline, selection.
void LabTimeline::paintClipRun (juce::Graphics& g, Colour colour, const ClipLook* first, const ClipLook* last) const
{
    // One opacity serves the whole run, so the caller must pass at least one clip and only clips
    // of equal alpha that share no column. paintClips ensures this when it splits the runs, and
    // clipImage passes a single clip.
    const auto alpha = first->alpha;
    juce::Path layer;
    // Fills everything gathered in the path with one call and empties it for the next layer. The
    // path must not carry shapes over from one layer to another, as they would be painted again in
    // the wrong colour.
    auto fillLayer = [&] (Colour c) {
        if (layer.isEmpty())
            return;
        g.setColour (c);
        g.fillPath (layer);
        layer.clear();
    };

    // A body's straight middle rows are one rectangle, which needs no edge table; only the rows of
    // its rounded ends go through the layer's path. They meet on a pixel boundary, so no pixel is
    // filled twice.
    const auto body = colour.withMultipliedAlpha (0.2f * alpha).overlaidWith (withAlpha (0xFF151718, 0.15f * alpha));
    g.setColour (body);
    for (auto* c = first; c != last; ++c)
    {
        const auto rows = straightRows (c->rect);
        if (rows.isEmpty())
        {
            layer.addRoundedRectangle (c->rect, clipCorner);
            continue;
        }
        // Both ends stop exactly on the whole rows where the rectangle below begins and ends. Any
        // fraction there would blend the translucent body twice and leave a darker line across the
        // clip.
        addRoundedEnd (layer, c->rect, rows.getStart(), true, true);
        addRoundedEnd (layer, c->rect, rows.getEnd(), false, true);
        g.fillRect (juce::Rectangle<float> (c->rect.getX(), rows.getStart(), c->rect.getWidth(), rows.getLength()));
    }
    fillLayer (body);

    for (auto* c = first; c != last; ++c)
        paintClipContent (g, *c);

    const auto bright = colour.brighter (0.3f).withMultipliedAlpha (alpha);
    const auto shade = withAlpha (shadow, 0.55f * alpha);
    const auto outline = colour.withMultipliedAlpha (0.82f * alpha);
    // A clip's ends over its waveform, the fades and the outline's sides and corners, are blended
    // from their images when both ends are kept as images and paint no pixel in common; the rest
    // is filled layer by layer below. The clips share no column, so either way each pixel gets its
    // layers in the same order. Between the corners the outline's edges are rectangles.
    auto betweenCorners = [] (juce::Rectangle<float> q) {
        // The extra pixel on each side keeps the straight edges clear of the corner curves. An
        // outline from 100.5 to 199.5 gives ceil (106.5) + 1 = 108 and floor (193.5) - 1 = 192.
        // Narrow clips give an empty range and are painted without end images.
        const auto left = static_cast<int> (std::ceil (q.getX() + clipCorner)) + 1, right = static_cast<int> (std::floor (q.getRight() - clipCorner)) - 1;
        return left < right ? juce::Range<int> (left, right) : juce::Range<int>();
    };
    // The decision covers both ends together: either two images or none. It depends only on the
    // clip's look and on state that stays fixed during the run, so the later loops can ask again
    // through fromImage and get the same answer. A differing answer would paint a fade twice or
    // not at all.
    auto ends = [&] (const ClipLook& c) -> std::optional<std::pair<TimelineClipEnds::End, TimelineClipEnds::End>> {
        const auto rows = straightRows (c.rect);
        const auto columns = betweenCorners (c.rect.reduced (0.5f));
        if (! clipEndsInUse || c.selected || rows.isEmpty() || columns.isEmpty())
            return {};
        const auto top = static_cast<int> (rows.getStart()), bottom = static_cast<int> (rows.getEnd());
        const TimelineClipEnds::End left { true, c.rect, c.fadeIn, c.xIn, top, bottom, columns.getStart(), clipCorner, shade, bright, outline };
        const TimelineClipEnds::End right { false, c.rect, c.fadeOut, c.xOut, top, bottom, columns.getEnd(), clipCorner, shade, bright, outline };
        // A long fade can make one end reach into the other's columns. The two images would then
        // blend their layers in the wrong order where they meet, so such a clip goes through the
        // separate layers instead.
        if (! TimelineClipEnds::fits (left) || ! TimelineClipEnds::fits (right)
            || TimelineClipEnds::columns (left).getEnd() > TimelineClipEnds::columns (right).getStart())
            return {};
        return std::pair { left, right };
    };
    auto fromImage = [&] (const ClipLook& c) { return ends (c).has_value(); };
    for (auto* c = first; c != last; ++c)
        if (const auto both = ends (*c))
        {
            clipEnds.draw (g, both->first);
            clipEnds.draw (g, both->second);
        }
    for (auto* c = first; c != last; ++c)
        if (c->fadeIn && ! fromImage (*c))
            layer.addTriangle (c->rect.getX(), c->rect.getY(), c->xIn, c->rect.getY(), c->rect.getX(), c->rect.getBottom());
    fillLayer (shade);
    for (auto* c = first; c != last; ++c)
        if (c->fadeIn && ! fromImage (*c))
            layer.addLineSegment ({ c->rect.getX(), c->rect.getBottom(), c->xIn, c->rect.getY() }, 1.2f);
    fillLayer (bright);
    for (auto* c = first; c != last; ++c)
        if (c->fadeOut && ! fromImage (*c))
            layer.addTriangle (c->xOut, c->rect.getY(), c->rect.getRight(), c->rect.getY(), c->rect.getRight(), c->rect.getBottom());
    fillLayer (shade);
    for (auto* c = first; c != last; ++c)
        if (c->fadeOut && ! fromImage (*c))
            layer.addLineSegment ({ c->xOut, c->rect.getY(), c->rect.getRight(), c->rect.getBottom() }, 1.2f);
    fillLayer (bright);

    // Outlines likewise: the straight sides' rows as the rectangles the stroke gives them, the
    // rounded ends stroked as open paths that stop on those rows.
    g.setColour (outline);
    for (auto* c = first; c != last; ++c)
    {
        if (c->selected)
            continue;
        const auto q = c->rect.reduced (0.5f);
        const auto rows = straightRows (c->rect);
        if (rows.isEmpty())
        {
            layer.addRoundedRectangle (q, clipCorner);
            continue;
        }
        // The corners and sides of this outline are already in the end images, so only the top and
        // bottom edges between them are left. They reach 0.6 px either side of the line, the same
        // 1.2 px as the stroke used for other clips.
        if (fromImage (*c))
        {
            const auto columns = betweenCorners (q);
            const auto left = static_cast<float> (columns.getStart()), right = static_cast<float> (columns.getEnd());
            for (const auto edge : { q.getY(), q.getBottom() })
                g.fillRect (juce::Rectangle<float>::leftTopRightBottom (left, edge - 0.6f, right, edge + 0.6f));
            continue;
        }
        // The path ends follow the inset outline q, but the rows come from the clip's full
        // rectangle, so the ends and the side rectangles meet on the same whole rows.
        addRoundedEnd (layer, q, rows.getStart(), true, false);
        addRoundedEnd (layer, q, rows.getEnd(), false, false);
        for (const auto side : { q.getX(), q.getRight() })
            g.fillRect (juce::Rectangle<float>::leftTopRightBottom (side - 0.6f, rows.getStart(), side + 0.6f, rows.getEnd()));
    }
    if (! layer.isEmpty())
    {
        g.strokePath (layer, juce::PathStrokeType (1.2f));
        layer.clear();
    }
    // Selected clips were left out of the outline loop and get a heavier, brighter one here. Their
    // handles follow in a separate loop, so that they lie on top of the outline.
    for (auto* c = first; c != last; ++c)
        if (c->selected)
        {
            g.setColour (colour.brighter (0.15f).withMultipliedAlpha (alpha));
            g.drawRoundedRectangle (c->rect.reduced (0.5f), clipCorner, 2.2f);
        }

    for (auto* c = first; c != last; ++c)
        if (c->selected)
            paintClipSelection (g, *c);
}

void LabTimeline::paintClipContent (juce::Graphics& g, const ClipLook& look) const
{
    const auto& v = view;
    const auto& clip = *look.clip;
    const auto r = look.rect;
    const auto alpha = look.alpha;
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    const auto textArea = juce::Rectangle<float> (x + 10.0f, y, std::max (0.0f, w - 20.0f), h);
    // With no media source attached the clip is shown as loading, and the checks below must still
    // allow for media being null.
    const auto state = media != nullptr ? media->mediaState (clip.assetSha256) : TimelineMediaState::loading;
    if (state == TimelineMediaState::missing || state == TimelineMediaState::changed)
    {
        {
            juce::Graphics::ScopedSaveState hatch (g);
            g.reduceClipRegion (r.getSmallestIntegerContainer());
            g.setColour (withAlpha (0xFF6B4A3F, 0.6f * alpha));
            // The strokes lean to the right, so they begin one clip height left of the clip to
            // cover its lower left corner as well. For a clip at x = 100 that is 40 px high, the
            // first runs from (60, bottom) to (100, top). The clip region trims the overhang on
            // both sides.
            for (float s = x - h; s < x + w; s += 10.0f)
                g.drawLine (s, y + h, s + h, y, 2.0f);
        }
        g.setColour (withAlpha (0xFFF1D6CC, alpha));
        g.setFont (monoFont (10.5f, juce::Font::bold));
        g.drawText (state == TimelineMediaState::changed ? "MEDIA CHANGED ON DISK - NOT PLAYED" : "MISSING MEDIA - NOT PLAYED", textArea,
                    juce::Justification::centredLeft, true);
    }
    else if (state == TimelineMediaState::ready)
        paintWaveform (g, clip, r, alpha);
    else
    {
        g.setColour (withAlpha (0xFF9AA09F, alpha));
        g.setFont (monoFont (10.0f));
        g.drawText ("LOADING", textArea, juce::Justification::centredLeft, true);
    }
    if (media != nullptr && media->isPitchTimeRenderPending (clip.clipId))
    {
        g.setColour (withAlpha (0xFFC9CBCA, alpha));
        g.setFont (monoFont (10.0f));
        g.drawText ("RENDERING PITCH/TIME...", textArea, juce::Justification::centredLeft, true);
    }
    if (const auto settings = pitchTimeSettings (clip); settings.has_value() && w > 90.0f)
    {
        const auto semis = settings->pitchSemitones + settings->pitchCents / 100.0;
        // The label shows the pitch in semitones and the length in percent, so 2 semitones and 50
        // cents at a ratio of 1.25 read "+2.50 st  125.0%". For a bypassed clip the ratio is
        // worked out from the stored settings: 96000 target frames over a natural 48000 give
        // 200.0%. Without a target or a natural length the stored timeRatio is used.
        double ratio = stretchRatio (*v.project, clip);
        if (settings->bypass)
        {
            const auto natural = static_cast<double> (clipSourceLengthInProjectFrames (*v.project, clip));
            ratio = settings->targetFrames > 0 && natural > 0.0 ? static_cast<double> (settings->targetFrames) / natural : settings->timeRatio;
        }
        auto text = (semis >= 0.0 ? "+" : "") + juce::String (semis, 2) + " st  " + juce::String (ratio * 100.0, 1) + "%";
        if (settings->followTempo)
            text << "  FOLLOW " << formatNumber (std::round (settings->sourceBpm * 100.0) / 100.0) << " BPM";
        if (settings->bypass)
            text << "  BYPASSED";
        g.setColour (withAlpha (light, (settings->bypass ? 0.5f : 0.85f) * alpha));
        g.setFont (monoFont (9.5f));
        g.drawText (text, juce::Rectangle<float> (x + 8.0f, y + 3.0f, std::max (0.0f, w - 16.0f), 13.0f), juce::Justification::centredLeft, true);
    }
}

void LabTimeline::paintClipSelection (juce::Graphics& g, const ClipLook& look) const
{
    const auto r = look.rect;
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    const auto accent = timeline::accentColour().withMultipliedAlpha (look.alpha);
    g.setColour (accent);
    // The side grips extend 2 px outside the clip and the fade dots 3.5 px around their points.
    // Both stay within the 4 px margin that paintClips allows for selected clips; anything larger
    // needs that margin raised, or the column tests would miss it.
    g.fillRoundedRectangle (x - 2.0f, r.getCentreY() - 9.0f, 5.0f, 18.0f, 2.0f);
    g.fillRoundedRectangle (x + w - 3.0f, r.getCentreY() - 9.0f, 5.0f, 18.0f, 2.0f);
    g.setColour (withAlpha (light, look.alpha));
    g.fillEllipse (look.xIn - 3.5f, y - 1.0f, 7.0f, 7.0f);
    g.fillEllipse (look.xOut - 3.5f, y - 1.0f, 7.0f, 7.0f);
    if (w > 30.0f)
    {
        // The triangle fills the lower right half of its square and ends 1.5 px inside the clip's
        // right and bottom edges. Clips of 30 px or less do without it.
        const auto k = view.cornerHandleSize();
        const auto side = k - 3.0f;
        const auto ox = x + w - k + 1.5f, oy = y + h - k + 1.5f;
        juce::Path p;
        p.addTriangle (ox + side, oy, ox + side, oy + side, ox, oy + side);
        g.setColour (accent);
        g.fillPath (p);
    }
}

void LabTimeline::paintWaveform (juce::Graphics& g, const Clip& clip, juce::Rectangle<float> rect, float alpha) const
{
    waveformBars (clip, rect, barScratch);
    g.setColour (withAlpha (0xFFF4F3EE, alpha * 0.92f));
    for (const auto& bar : barScratch)
        g.fillRect (bar);
}

void LabTimeline::waveformBars (const Clip& clip, juce::Rectangle<float> rect, std::vector<juce::Rectangle<float>>& bars) const
{
    const auto& v = view;
    bars.clear();
    // Peaks are looked up by the hash of the audio the clip plays, while the asset below is found
    // by the clip's own asset hash. Without a table, or with an empty one, bars stays empty and no
    // waveform is drawn.
    const auto* table = media != nullptr ? media->peaks (clipAudioSha256 (clip)) : nullptr;
    if (table == nullptr || table->peaks.empty())
        return;
    const auto* asset = findAsset (*v.project, clip.assetSha256);
    const bool rendered = isPitchTimeActive (clip);
    // Rendered pitch/time audio is read at the project's rate from its first frame, since the
    // source offset belongs to the original file. Otherwise the asset's own rate applies, or the
    // project's if the asset is unknown or has no valid rate.
    const auto assetRate = asset != nullptr && asset->sampleRate > 0 && ! rendered ? asset->sampleRate : v.project->projectSampleRate;
    const auto sourceIn = rendered ? 0 : clip.sourceInFrame;
    const auto gain = gainFromDb (clip.gainDb);
    const auto mid = rect.getCentreY();
    const auto limit = std::min (v.laneAreaRight(), rect.getRight() - 6.0f);
    // Only columns on screen are visited, one bar every 3 px and 6 px clear of the clip's sides,
    // so the cost depends on the visible width and not on the clip's length.
    for (auto cx = std::max (v.headerWidth(), rect.getX() + 6.0f); cx < limit; cx += 3.0f)
    {
        auto toAsset = [&] (float px) {
            // Turns a pixel into a frame of the audio. With a project at 48000 and an asset at
            // 44100, a point 48000 frames into the clip with a source offset of 100 gives 44100 +
            // 100 = 44200. The clamp keeps columns beyond either end of the audio within the
            // table.
            const auto offset = v.xToFrame (px) - clip.timelineStartFrame;
            return std::clamp<int64_t> (convertFrames (offset, v.project->projectSampleRate, assetRate) + sourceIn, 0, table->frames);
        };
        const auto first = toAsset (cx), last = toAsset (cx + 3.0f);
        // Past the end of the audio both edges clamp to the same frame, so the column gets no bar
        // at all instead of a one-pixel bar that would look like silence.
        if (last <= first)
            continue;
        float peak = 0.0f;
        // last is exclusive, so the entry is taken from last - 1; a column ending exactly on a
        // block boundary does not pick up the peak of the next block.
        const auto lastEntry = std::min<int64_t> ((last - 1) / timelinePeakBlock, static_cast<int64_t> (table->peaks.size()) - 1);
        for (auto i = first / timelinePeakBlock; i <= lastEntry; ++i)
            peak = std::max (peak, table->peaks[static_cast<size_t> (i)]);
        const auto barHeight = std::max (1.0f, 2.0f * rect.getHeight() * 0.42f * std::min (1.0f, peak * gain));
        bars.emplace_back (cx - 0.75f, mid - barHeight / 2.0f, 1.5f, barHeight);
    }
}

void LabTimeline::paintCrossfade (juce::Graphics& g, const Clip& outgoing, const Clip& incoming, const Track&, int lane) const
{
    const auto& v = view;
    // The length is positive because paintTrack calls this only for clips that really overlap. It
    // comes from the stored positions, so it does not change during a drag.
    const auto length = clipEndFrame (outgoing) - incoming.timelineStartFrame;
    auto r = v.clipRect (lane, incoming.timelineStartFrame, length);
    // For this kind of drag live.newEdge is a distance in frames, not a position on the timeline
    // as it is for trims. At 48000 frames and 100 px per second, a value of 4800 shifts the
    // picture by 10 px.
    if (live.kind == hitCrossfade && live.dragging && live.outgoingClipId == outgoing.clipId && live.incomingClipId == incoming.clipId)
        r = r.translated (static_cast<float> (static_cast<double> (live.newEdge) / v.rate() * v.pixelsPerSecond), 0.0f);
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    g.setColour (withAlpha (shadow, 0.45f));
    g.fillRect (r);

    // Any name other than these two, including an empty one, gets curve 0.
    auto curveIndex = [] (const juce::String& name) { return name == "equal-power" ? 1 : name == "s-curve" ? 2 : 0; };
    // One segment for about every 3 px, with at least 2 and at most 64. An overlap 150 px wide
    // gets 50 segments, and wide ones stay cheap to stroke.
    const auto n = std::clamp (static_cast<int> (std::floor (w / 3.0f)), 2, 64);
    juce::Path out, in;
    for (int i = 0; i <= n; ++i)
    {
        const auto t = static_cast<double> (i) / n;
        const auto px = x + static_cast<float> (t) * w;
        // The outgoing clip's curve is read backwards, so it falls from full gain at the left to
        // zero at the right while the incoming one rises. A gain of 1 lies on the top edge and 0
        // on the bottom edge.
        const auto go = fadeGain (curveIndex (outgoing.fadeCurve), 1.0 - t);
        const auto gi = fadeGain (curveIndex (incoming.fadeCurve), t);
        if (i == 0)
        {
            out.startNewSubPath (px, y + h - go * h);
            in.startNewSubPath (px, y + h - gi * h);
        }
        else
        {
            out.lineTo (px, y + h - go * h);
            in.lineTo (px, y + h - gi * h);
        }
    }
    g.setColour (withAlpha (light, 0.85f));
    g.strokePath (out, juce::PathStrokeType (1.4f));
    g.setColour (timeline::accentColour());
    g.strokePath (in, juce::PathStrokeType (1.4f));

    juce::Path diamond;
    diamond.addRectangle (-5.0f, -5.0f, 10.0f, 10.0f);
    // The square is centred on the origin and turned there before it is moved. Moved first, it
    // would swing around the component's corner instead of turning on the spot.
    diamond.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi / 4.0f).translated (x + w / 2.0f, y + h - 6.0f));
    g.setColour (Colour (light));
    g.fillPath (diamond);

    if (const auto label = timeline::crossfadeLabel (outgoing.fadeCurve, incoming.fadeCurve, length, v.rate(), w); label.isNotEmpty())
    {
        const auto font = monoFont (9.0f);
        const juce::Rectangle<float> box (x + 4.0f, y + 2.0f, std::max (0.0f, w - 8.0f), 12.0f);
        // On a plate of its own: the fade curves cross the label's corner.
        g.setColour (withAlpha (shadow, 0.85f));
        g.fillRoundedRectangle (box.withWidth (std::min (box.getWidth(), font.getStringWidthFloat (label) + 2.0f)).expanded (2.0f, 0.0f), 2.0f);
        g.setColour (Colour (light));
        g.setFont (font);
        g.drawText (label, box, juce::Justification::centredLeft, true);
    }
}

void LabTimeline::paintMoveGhosts (juce::Graphics& g) const
{
    const auto& v = view;
    const auto base = live.overlap ? 0xFFE0705A : light;
    auto ids = live.movingClips;
    // With no list of moving clips, the clip under the pointer is the only one moved.
    if (ids.isEmpty())
        ids.add (live.clipId);
    for (const auto& id : ids)
    {
        const Track* track = nullptr;
        const auto* clip = findClip (*v.project, id, &track);
        if (clip == nullptr)
            continue;
        // All clips shift by the same number of tracks. One that would land above the first or
        // below the last lane gets no ghost, while the others are still shown.
        const auto lane = trackIndex (*v.project, track->trackId) + live.trackDelta;
        if (lane < 0 || lane >= v.trackCount())
            continue;
        // The shift is how far the pressed clip's edge has moved, and it applies to every ghost,
        // which keeps the distances between them. An edge pressed at 48000 and now at 60000 moves
        // a clip from 96000 to 108000.
        const auto r = v.clipRect (lane, clip->timelineStartFrame + live.newEdge - live.edgeAtPress, clip->timelineDurationFrames);
        g.setColour (withAlpha (base, 0.12f));
        g.fillRoundedRectangle (r, 6.0f);
        g.setColour (withAlpha (base, 0.8f));
        g.drawRoundedRectangle (r, 6.0f, 1.5f);
        if (media != nullptr && media->mediaState (clip->assetSha256) == TimelineMediaState::ready)
        {
            // waveformBars works out the audio position from the clip's start frame, so it needs a
            // copy that starts where the ghost is. With the original clip, the waveform would
            // slide inside the ghost during the drag.
            auto shifted = *clip;
            shifted.timelineStartFrame += live.newEdge - live.edgeAtPress;
            paintWaveform (g, shifted, r, 0.8f);
        }
    }
}

void LabTimeline::paintDropGhost (juce::Graphics& g) const
{
    const auto& v = view;
    // A negative lane means the drop lands on no existing track, and the ghost is shown in the row
    // just below the last one. Length and width have minimums, so a sound of unknown or tiny
    // length still gives a visible box.
    const auto lane = drop.lane >= 0 ? drop.lane : v.trackCount();
    auto r = v.clipRect (lane, drop.frame, std::max<int64_t> (1, drop.length));
    r.setWidth (std::max (24.0f, r.getWidth()));
    g.setColour (withAlpha (light, 0.1f));
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (Colour (light));
    g.drawRoundedRectangle (r, 6.0f, 1.5f);
    paintHint (g, drop.hint, drop.pointer);
}

void LabTimeline::paintHint (juce::Graphics& g, const juce::String& text, juce::Point<float> pointer) const
{
    const auto font = monoFont (10.5f);
    // The bubble is sized from the text's width in the very font used to draw it, so the two must
    // be changed together. The component's width goes in as well, for placing the bubble.
    const auto bubble = TimelineGeometry::hintBubble (font.getStringWidthFloat (text), pointer, static_cast<float> (getWidth()));
    g.setColour (Colour (0xF0F6F5F1));
    g.fillRoundedRectangle (bubble, 5.0f);
    // The bubble is light in both themes, so its text is always the dark ink.
    g.setColour (Colour (hintTextColour));
    g.setFont (font);
    g.drawText (text, bubble, juce::Justification::centred, false);
}

void LabTimeline::paintPlayheadAndScrollBar (juce::Graphics& g) const
{
    const auto& v = view;
    const auto L0 = v.lanesTop();
    // Without a playhead callback the line is drawn at frame 0. When the position lies outside the
    // lanes, line and head are both left out instead of being held at the edge.
    const auto x = v.frameToX (getPlayheadFrame ? getPlayheadFrame() : 0);
    if (x >= v.headerWidth() - 1.0f && x <= v.laneAreaRight())
    {
        g.setColour (timeline::accentColour());
        g.drawLine (x, v.playheadTop(), x, v.height, 1.0f);
        juce::Path head;
        head.addTriangle (x - 6.0f, v.playheadHeadTop(), x + 6.0f, v.playheadHeadTop(), x, v.playheadHeadTip());
        g.fillPath (head);
    }
    const auto CH = v.contentHeight(), VH = v.visibleLaneHeight();
    if (CH > VH)
    {
        // The thumb's share of the bar equals the visible share of the content, but it is at least
        // 24 px high. With 300 px visible of 900, it is 100 px high and has 200 px to travel; a
        // scroll of 300 out of a possible 600 puts it 100 px down. The lower limit of 1 on the
        // divisor avoids dividing by a tiny overflow.
        const auto TH = std::max (VH * VH / CH, 24.0f);
        const auto thumbTop = L0 + (VH - TH) * v.scrollY / std::max (CH - VH, 1.0f);
        g.setColour (Colour (scrollTrack));
        g.fillRoundedRectangle (juce::Rectangle<float> (v.scrollBarLeft(), L0, 3.0f, VH), 1.5f);
        g.setColour (Colour (scrollThumb));
        g.fillRoundedRectangle (juce::Rectangle<float> (v.scrollBarLeft(), thumbTop, 3.0f, TH), 1.5f);
    }
}
} // namespace marrowick::lab
