/*
 * Draws an effect's response from its parameter values and turns mouse drags on the filter's
 * picture into new values. The setters store what the next paint will use. Painting picks a
 * routine by effect type, which draws the grid and labels and, except for the delay, fills a path
 * that is stroked afterwards so that the main curve lies on top. A drag does not touch the stored
 * values: it reports cutoff and resonance through the callback, and the picture follows once the
 * owner sets the values again.
 */
#include "lab/effects/LabEffectPlot.h"

#include "audio/effects/DistortionDsp.h"
#include "audio/effects/StereoFilterDsp.h"
#include "lab/effects/ParamValueText.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

#include <cmath>

namespace marrowick::lab
{
namespace
{
const juce::Colour background { 0xFF141617 };
const juce::Colour grid { 0xFF262A2B };
const juce::Colour zeroLine { 0xFF3A3E3F };
const juce::Colour labelColour { 0xFF8E9392 };
const juce::Colour bypassedCurve { 0xFF6C7171 };

void hLine (juce::Graphics& g, juce::Rectangle<float> a, float y, juce::Colour c)
{
    g.setColour (c);
    // Rounding puts the 1 px line on a whole coordinate; in between it would blur over two rows.
    g.fillRect (a.getX(), std::round (y), a.getWidth(), 1.0f);
}

void vLine (juce::Graphics& g, juce::Rectangle<float> a, float x, juce::Colour c)
{
    g.setColour (c);
    g.fillRect (std::round (x), a.getY(), 1.0f, a.getHeight());
}

void label (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r, juce::Justification j)
{
    g.setColour (labelColour);
    g.drawText (text, r, j, false);
}

void levelLabel (juce::Graphics& g, const juce::String& text, float y)
{
    // Sits in the 42 px left margin, ending 6 px before the drawing area, with its middle at y.
    label (g, text, { 2.0f, y - 7.0f, 34.0f, 14.0f }, juce::Justification::centredRight);
}

// A sampled curve: the first point starts the path, the others are joined by straight lines.
struct Polyline
{
    // Borrowed, so the path must outlive this object; paint strokes the main one after the painter
    // has returned.
    juce::Path& path;
    bool started = false;

    void add (float x, float y)
    {
        if (! started)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
        started = true;
    }
};
} // namespace

LabEffectPlot::LabEffectPlot (BackgroundRunner& runner) : decay (runner)
{
    // The repaint asks for the envelope again, and by then the finished one can be drawn.
    decay.onReady = [this] { repaint(); };
}

// The values still belong to the former type until setValues follows, so the two calls go
// together, type first.
void LabEffectPlot::setEffectType (const juce::String& type)
{
    params.effectType = type;
    repaint();
}

// Stores without repainting; the caller asks for the repaint once everything is set.
void LabEffectPlot::setValues (std::vector<float> values, bool isBypassed, int sampleRate, double tempoBpm)
{
    params.values = std::move (values);
    params.sampleRate = sampleRate;
    params.tempoBpm = tempoBpm;
    bypassed = isBypassed;
}

bool LabEffectPlot::handleLive() const
{
    // onParamChange is true once a callback is set, so a plot without a listener offers no handle.
    return params.effectType == "stereo-filter" && onParamChange && ! bypassed;
}

juce::Colour LabEffectPlot::curveColour() const
{
    return bypassed ? bypassedCurve : visual::colour (visual::Role::orange);
}

void LabEffectPlot::dragFilterHandle (juce::Point<float> position, bool final)
{
    if (! onParamChange)
        return;
    const auto v = filterHandleValues (plotArea ((float) getWidth(), (float) getHeight()), position);
    if (! v.has_value())
        return;
    // The cutoff goes out as not final even at the end of a drag; the resonance after it carries
    // the flag, so the pair closes with one final change instead of two.
    onParamChange ("cutoffHz", v->cutoffHz, false);
    onParamChange ("resonance", v->resonance, final);
}

void LabEffectPlot::mouseMove (const juce::MouseEvent&)
{
    setMouseCursor (handleLive() ? juce::MouseCursor::CrosshairCursor : juce::MouseCursor::NormalCursor);
}

void LabEffectPlot::mouseDown (const juce::MouseEvent& e)
{
    if (! handleLive())
        return;
    dragging = true;
    dragFilterHandle (e.position, false);
}

void LabEffectPlot::mouseDrag (const juce::MouseEvent& e)
{
    // Tests the flag set at mouse down rather than handleLive, so a drag that has begun goes on if
    // the effect is bypassed meanwhile.
    if (dragging)
        dragFilterHandle (e.position, false);
}

void LabEffectPlot::mouseUp (const juce::MouseEvent& e)
{
    if (! dragging)
        return;
    // Sends the release point as the final value, which also completes a click without any
    // movement.
    dragFilterHandle (e.position, true);
    dragging = false;
}

void LabEffectPlot::mouseDoubleClick (const juce::MouseEvent&)
{
    const auto* type = findEffectType ("stereo-filter");
    if (params.effectType != "stereo-filter" || ! onParamChange || type == nullptr)
        return;
    onParamChange ("cutoffHz", type->params[(size_t) type->paramIndex ("cutoffHz")].defaultValue, false);
    onParamChange ("resonance", type->params[(size_t) type->paramIndex ("resonance")].defaultValue, true);
}

void LabEffectPlot::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    g.setColour (background);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
    const auto area = plotArea (w, h);
    // The margins take 58 px across and 56 down, so a plot smaller than 78 x 76 shows just its
    // background.
    if (findEffectType (params.effectType) == nullptr || area.getWidth() < 20.0f || area.getHeight() < 20.0f)
        return;

    g.setFont (visual::monoFont (10.0f));
    label (g, plotTitle (params), { 16.0f, 2.0f, std::max (w - 32.0f, 0.0f), 28.0f }, juce::Justification::centredLeft);
    if (bypassed)
        label (g, "BYPASSED", { 16.0f, 4.0f, std::max (w - 32.0f, 0.0f), 22.0f }, juce::Justification::centredRight);

    juce::Path path;
    // The last branch takes every catalogued type that is not named before it.
    const auto& t = params.effectType;
    if (t == "stereo-filter")
        paintFilter (g, area, path);
    else if (t == "osken")
        paintDynamics (g, area, path);
    else if (t == "chorus")
        paintChorus (g, area, path);
    else if (t == "reverb")
        paintReverb (g, area, path);
    else if (t == "delay")
        paintDelay (g, area);
    else
        paintDistortion (g, area, path);
    // The delay has drawn its bars already and leaves the path empty.
    if (t != "delay")
    {
        g.setColour (curveColour());
        g.strokePath (path, juce::PathStrokeType (2.2f));
    }
    // The filter's handle and the dynamics' level dot sit above the curve.
    if (t == "stereo-filter" && onParamChange && ! bypassed)
    {
        // The position comes from the stored values, not the mouse, so the handle shows what the
        // owner has set.
        const auto c = filterHandlePosition (area, params.value ("cutoffHz"), params.value ("resonance"));
        g.setColour (curveColour());
        g.fillEllipse (c.x - 7.0f, c.y - 7.0f, 14.0f, 14.0f);
        g.setColour (background);
        g.drawEllipse (c.x - 4.0f, c.y - 4.0f, 8.0f, 8.0f, 1.4f);
    }
    if (t == "osken" && inputLevelDb > -60.0f && ! bypassed)
    {
        // Both axes run from -60 to 6 dB, 66 in all: an input of -27 dB lies at half the width.
        // The output is limited to the same range so that the dot does not leave the area
        // vertically.
        const float x = area.getX() + (inputLevelDb + 60.0f) / 66.0f * area.getWidth();
        const float o = juce::jlimit (-60.0f, 6.0f, transferDb (params, inputLevelDb));
        const float y = area.getBottom() - (o + 60.0f) / 66.0f * area.getHeight();
        g.setColour (juce::Colours::white);
        g.fillEllipse (x - 4.5f, y - 4.5f, 9.0f, 9.0f);
    }
}

void LabEffectPlot::paintFilter (juce::Graphics& g, juce::Rectangle<float> a, juce::Path& path)
{
    Polyline line { path };
    // A logarithmic axis over the three decades from 20 Hz to 20 kHz: 200 Hz lies at a third of
    // the width, 2 kHz at two thirds.
    const auto xOf = [a] (double f) { return a.getX() + a.getWidth() * (float) (std::log (f / 20.0) / std::log (1000.0)); };
    const auto yOf = [a] (double db) {
        return a.getBottom() - (juce::jlimit (-36.0f, 30.0f, (float) db) + 36.0f) / 66.0f * a.getHeight();
    };
    for (int f : { 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000 })
    {
        const float x = xOf (f);
        vLine (g, a, x, grid);
        label (g, f < 1000 ? juce::String (f) : juce::String (f / 1000) + "k", { x - 20.0f, a.getBottom() + 4.0f, 40.0f, 14.0f },
               juce::Justification::centred);
    }
    for (int db : { -24, -12, 0, 12, 24 })
    {
        const float y = yOf (db);
        hLine (g, a, y, db == 0 ? zeroLine : grid);
        levelLabel (g, (db > 0 ? "+" : "") + juce::String (db), y);
    }
    const int type = (int) std::round (params.value ("type"));
    const double cutoff = params.value ("cutoffHz"), resonance = params.value ("resonance");
    for (float px = a.getX(); px <= a.getRight(); px += 2.0f)
    {
        const double t = juce::jlimit (0.0, 1.0, (double) ((px - a.getX()) / a.getWidth()));
        // The inverse of xOf: a third of the width gives 200 Hz. Even pixel steps thus sample low
        // and high frequencies equally densely on screen.
        const double f = 20.0 * std::pow (1000.0, t);
        line.add (px, yOf (stereoFilterMagnitudeDb (type, cutoff, resonance, f, params.sampleRate)));
    }
    // A missing cutoff reads as 0, whose logarithm is not finite, hence the lower bound of 1.
    vLine (g, a, xOf (std::max (cutoff, 1.0)), curveColour().withAlpha (0.35f));
}

void LabEffectPlot::paintDynamics (juce::Graphics& g, juce::Rectangle<float> a, juce::Path& path)
{
    Polyline line { path };
    const auto xOf = [a] (float i) { return a.getX() + (i + 60.0f) / 66.0f * a.getWidth(); };
    const auto yOf = [a] (float o) { return a.getBottom() - (juce::jlimit (-60.0f, 6.0f, o) + 60.0f) / 66.0f * a.getHeight(); };
    for (int v : { -48, -36, -24, -12, 0 })
    {
        const auto c = v == 0 ? zeroLine : grid;
        vLine (g, a, xOf ((float) v), c);
        hLine (g, a, yOf ((float) v), c);
        levelLabel (g, juce::String (v), yOf ((float) v));
        label (g, juce::String (v), { xOf ((float) v) - 20.0f, a.getBottom() + 4.0f, 40.0f, 14.0f }, juce::Justification::centred);
    }
    label (g, "IN dB", { a.getX(), a.getBottom() + 4.0f, 60.0f, 14.0f }, juce::Justification::centredLeft);
    label (g, "OUT dB", { a.getX() + 6.0f, a.getY(), 60.0f, 14.0f }, juce::Justification::centredLeft);
    g.setColour (zeroLine);
    // The diagonal is where output equals input, as both axes share one range; the curve's height
    // above or below it is the gain.
    g.drawLine (a.getX(), a.getBottom(), a.getRight(), a.getY(), 1.0f);
    // Steps of 0.5 dB from -60 to 6 give 133 points, the last one at the right edge.
    for (float i = -60.0f; i <= 6.01f; i += 0.5f)
        line.add (xOf (i), yOf (transferDb (params, i)));
    // Mode 4 marks the ceiling, the other modes the threshold.
    const bool limit = (int) std::round (params.value ("mode")) == 4;
    vLine (g, a, xOf (params.value (limit ? "ceilingDb" : "thresholdDb")), curveColour().withAlpha (0.35f));
}

void LabEffectPlot::paintChorus (juce::Graphics& g, juce::Rectangle<float> a, juce::Path& path)
{
    Polyline line { path };
    const float d = params.value ("delayMs");
    // The axis reaches 10 ms to either side of the delay but not below 0: 20 ms gives 10 to 30, 4
    // ms gives 0 to 14. For a delay of 0 or more the span is at least 10, so yOf can divide by it.
    const float lo = std::max (d - 10.0f, 0.0f);
    const float span = d + 10.0f - lo;
    const float z = params.value ("depth") * 10.0f;
    const auto yOf = [&] (float m) { return a.getBottom() - (m - lo) / span * a.getHeight(); };
    for (float m : { lo, d, d + 10.0f })
    {
        hLine (g, a, yOf (m), m == d ? zeroLine : grid);
        levelLabel (g, shortestNumberText (m), yOf (m));
    }
    label (g, "ms", { a.getX() + 6.0f, a.getY(), 40.0f, 14.0f }, juce::Justification::centredLeft);
    label (g, "2 LFO CYCLES  /  L  R", { a.getX(), a.getBottom() + 4.0f, 200.0f, 14.0f }, juce::Justification::centredLeft);
    const float width = params.value ("width");
    juce::Path right;
    Polyline rightLine { right };
    for (float px = a.getX(); px <= a.getRight(); px += 2.0f)
    {
        // The width covers 4 pi, two cycles. The right channel is shifted by width times pi: at 0
        // both curves coincide, at 1 they mirror each other.
        const float phase = (px - a.getX()) / a.getWidth() * 4.0f * juce::MathConstants<float>::pi;
        line.add (px, yOf (std::sin (phase) * z + d));
        rightLine.add (px, yOf (std::sin (phase + width * juce::MathConstants<float>::pi) * z + d));
    }
    // Stroked here, before paint strokes the left channel, so the fainter right curve lies
    // underneath.
    g.setColour (curveColour().withAlpha (0.45f));
    g.strokePath (right, juce::PathStrokeType (1.6f));
}

void LabEffectPlot::paintReverb (juce::Graphics& g, juce::Rectangle<float> a, juce::Path& path)
{
    Polyline line { path };
    const auto yOf = [a] (float e) { return a.getBottom() - (juce::jlimit (-72.0f, 0.0f, e) + 72.0f) / 72.0f * a.getHeight(); };
    const auto xOf = [a] (double t) { return a.getX() + (float) (t / 6.0) * a.getWidth(); };
    // Only the last finished envelope is drawn; a new one renders on the job thread.
    const auto& envelope = decay.envelopeFor (params.values, params.sampleRate);
    for (int db : { -60, -48, -36, -24, -12, 0 })
    {
        hLine (g, a, yOf ((float) db), db == 0 ? zeroLine : grid);
        levelLabel (g, juce::String (db), yOf ((float) db));
    }
    for (int s = 0; s <= 6; ++s)
    {
        vLine (g, a, xOf (s), grid);
        label (g, juce::String (s) + " s", { xOf (s) - 22.0f, a.getBottom() + 4.0f, 44.0f, 14.0f }, juce::Justification::centred);
    }
    juce::Path fill;
    // The fill starts at the bottom left, follows the envelope and returns along the bottom edge;
    // an empty envelope leaves a flat shape with no area.
    fill.startNewSubPath (a.getX(), a.getBottom());
    for (size_t k = 0; k < envelope.size(); ++k)
    {
        // One value per 20 ms: index 50 is 1 s, a sixth of the width.
        const float x = xOf ((double) k * 0.02), y = yOf (envelope[k]);
        line.add (x, y);
        fill.lineTo (x, y);
    }
    fill.lineTo (a.getRight(), a.getBottom());
    fill.closeSubPath();
    g.setColour (curveColour().withAlpha (0.18f));
    g.fillPath (fill);
    if (const auto t = decayMarkerSeconds (envelope))
    {
        const float x = xOf (*t);
        vLine (g, a, x, curveColour().withAlpha (0.4f));
        // Near the right edge the label stops 110 px before it, so a late marker's text still fits
        // inside the area.
        label (g, "-60 dB  " + juce::String (*t, 1) + " s", { std::min (a.getRight() - 110.0f, x + 6.0f), a.getY(), 110.0f, 14.0f },
               juce::Justification::centredLeft);
    }
}

void LabEffectPlot::paintDelay (juce::Graphics& g, juce::Rectangle<float> a)
{
    const double span = echoSpanMs (params);
    const auto xOf = [&] (double t) { return a.getX() + (float) (t / span) * a.getWidth(); };
    const auto yOf = [a] (float l) { return a.getBottom() - (juce::jlimit (-60.0f, 0.0f, l) + 60.0f) / 60.0f * a.getHeight(); };
    for (int db : { -48, -36, -24, -12, 0 })
    {
        hLine (g, a, yOf ((float) db), db == 0 ? zeroLine : grid);
        levelLabel (g, juce::String (db), yOf ((float) db));
    }
    const double step = echoGridStepMs (span);
    // The step has to be above 0 for this loop to end.
    for (double t = 0.0; t <= span; t += step)
    {
        vLine (g, a, xOf (t), grid);
        label (g, echoTimeLabel (t), { xOf (t) - 22.0f, a.getBottom() + 4.0f, 44.0f, 14.0f }, juce::Justification::centred);
    }
    // A mix of 0.5 leaves the dry signal at about -6 dB. At 1 the floor of 1e-6 avoids the
    // logarithm of 0 and gives -120 dB, which yOf limits to the bottom edge, so the dry bar has no
    // height.
    const float dry = (float) (20.0 * std::log10 (std::max (1.0 - params.value ("mix"), 1e-6)));
    g.setColour (bypassedCurve);
    g.fillRect (a.getX(), yOf (dry), 3.0f, a.getBottom() - yOf (dry));
    for (const auto& bar : echoBars (params))
    {
        g.setColour (curveColour().withAlpha (bar.lighter ? 0.5f : 1.0f));
        g.fillRect (xOf (bar.timeMs) - 2.0f, yOf (bar.levelDb), 4.0f, a.getBottom() - yOf (bar.levelDb));
    }
    if (params.value ("pingPong") >= 0.5f)
        label (g, "L  /  R lighter", { a.getRight() - 120.0f, a.getY(), 120.0f, 14.0f }, juce::Justification::centredRight);
}

void LabEffectPlot::paintDistortion (juce::Graphics& g, juce::Rectangle<float> a, juce::Path& path)
{
    Polyline line { path };
    const float cx = a.getCentreX(), cy = a.getCentreY();
    // The axes reach 1.2 to each side of the centre, leaving room beyond full scale: an input of
    // 0.6 lies a quarter of the width right of the middle.
    const auto xOf = [&] (float u) { return cx + u / 1.2f * a.getWidth() / 2.0f; };
    const auto yOf = [&] (float o) { return cy - juce::jlimit (-1.2f, 1.2f, o) / 1.2f * a.getHeight() / 2.0f; };
    for (float v : { -1.0f, -0.5f, 0.0f, 0.5f, 1.0f })
    {
        vLine (g, a, xOf (v), grid);
        hLine (g, a, yOf (v), grid);
    }
    const int algorithm = (int) std::round (params.value ("algorithm"));
    const float drive = params.value ("driveDb"), bits = params.value ("bitDepth"), mix = params.value ("mix");
    // Counting in integers keeps rounding errors from adding up, and the small slack keeps the
    // last of the 481 points.
    for (int i = 0; i * 0.005f <= 2.4f + 1e-4f; ++i)
    {
        const float u = -1.2f + (float) i * 0.005f;
        const float o = distortionTransfer (algorithm, u, drive, bits);
        // Blends the shaped output with the input: for u 0.5, o 0.9 and mix 0.5 the curve is at
        // 0.7, and a mix of 0 draws the plain diagonal.
        line.add (xOf (u), yOf ((o - u) * mix + u));
    }
}
} // namespace marrowick::lab
