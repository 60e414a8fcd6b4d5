/*
 * Shows a waveform strip and turns mouse events into calls on a single RegionEdit, which holds the
 * region's bounds and the mode. A press that is accepted and each drag step change that state,
 * then report it through onRegionChanged, then repaint; a release only repaints. Painting and the
 * hover cursor take their geometry from the same RegionEdit, so what is drawn and what can be
 * gripped share one scale. setRegionState replaces the state from outside and does not itself call
 * the callback.
 */
#include "braxel/BraxelWaveEditor.h"

#include "visual/PeakBars.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick
{
namespace
{
// These tones stay the same whatever the palette, while the region and its handles ask
// visual::colour at each paint.
const juce::Colour labelInk { 0xffa4aaa8 };
const juce::Colour centreLine { 0xff747b7b };
const juce::Colour waveInk { 0xffb6bdb8 };
const juce::Colour labelBox { 0xff181b1c };
const juce::Colour newAudioInk { 0xffffcbb6 };
} // namespace

BraxelWaveEditor::BraxelWaveEditor()
{
    setWantsKeyboardFocus (true);
    setTooltip ("Drag across the waveform to select audio. Drag the orange handles to refine it.");
    setTitle ("Source region editor");
}

void BraxelWaveEditor::setRegionState (const juce::String& mode, double sourceDuration, double start, double end,
                                       const std::vector<float>& peaks)
{
    edit.setRegionState (mode, sourceDuration, start, end, peaks);
    setTitle (edit.continueMode ? "Continuation editor; drag End to extend" : "Inpaint editor; drag to select a region");
    repaint();
}

// Reports after each step without comparing with the step before, so a listener can get the same
// bounds twice.
void BraxelWaveEditor::dragStepAt (float x)
{
    edit.dragStep (getLocalBounds().toFloat(), x);
    if (onRegionChanged)
        onRegionChanged (edit.start, edit.end);
    repaint();
}

void BraxelWaveEditor::mouseDown (const juce::MouseEvent& e)
{
    if (edit.press (getLocalBounds().toFloat(), e.position.x))
    {
        if (onRegionChanged)
            onRegionChanged (edit.start, edit.end);
        repaint();
    }
}

void BraxelWaveEditor::mouseDrag (const juce::MouseEvent& e)
{
    // JUCE sends drag events after a press that was turned down too, so the flag decides whether
    // they may move the region.
    if (edit.dragging)
        dragStepAt (e.position.x);
}

void BraxelWaveEditor::mouseUp (const juce::MouseEvent&)
{
    edit.release();
    repaint();
}

void BraxelWaveEditor::mouseMove (const juce::MouseEvent& e)
{
    const auto area = RegionEdit::waveArea (getLocalBounds().toFloat());
    // The fixed source is tested first because the next test holds for any x in continue mode and
    // would show the resize cursor over it.
    if (edit.overFixedSource (area, e.position.x))
        setMouseCursor (juce::MouseCursor::NormalCursor);
    else if (edit.continueMode || edit.handleAt (area, e.position.x) != RegionEdit::newSelection)
        setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    else
        setMouseCursor (juce::MouseCursor::CrosshairCursor);
}

void BraxelWaveEditor::paint (juce::Graphics& g)
{
    using visual::Role;
    const auto bounds = getLocalBounds().toFloat();
    const auto area = RegionEdit::waveArea (bounds);
    const auto orange = visual::colour (Role::orange);

    g.setColour (labelInk);
    g.setFont (visual::monoFont (10.0f));
    g.drawText (edit.continueMode ? "DRAG END TO EXTEND / SOURCE STAYS FIXED" : "DRAG TO SELECT / DRAG HANDLES TO REFINE",
                bounds.withHeight (std::min (18.0f, bounds.getHeight())), juce::Justification::centredLeft, true);

    g.setColour (centreLine.withAlpha (0.25f));
    g.fillRect (area.getX(), area.getCentreY() - 0.5f, area.getWidth(), 1.0f);

    // The peaks fill only the stretch up to the source's end, which leaves the rest empty for new
    // audio. The max keeps the left edge in place: with a sourceX left of the area, withRight
    // would move it.
    const float sourceX = edit.timeToX (area, edit.sourceDuration);
    drawPeakBars (g, edit.peaks, area.withRight (std::max (area.getX(), sourceX)), waveInk);

    const float x1 = edit.timeToX (area, edit.regionLeft());
    const float x2 = edit.timeToX (area, edit.end);
    // An empty region gets no fill, but both handles are still painted below.
    if (x1 < x2)
    {
        g.setColour (orange.withAlpha (0.21f));
        g.fillRect (juce::Rectangle<float> (x1, area.getY(), x2 - x1, area.getHeight()));
        if (edit.continueMode)
        {
            g.setColour (orange.withAlpha (0.25f));
            // Stripes stand 10 px apart, starting 8 px in: x1 = 100 and x2 = 130 give lines at
            // 108, 118 and 128.
            for (float x = x1 + 8.0f; x <= x2; x += 10.0f)
                g.drawLine (x, area.getY() + 4.0f, x, area.getBottom() - 4.0f, 1.0f);
        }
    }

    paintHandle (g, area, x1, edit.continueMode ? "SOURCE END" : "START", ! edit.continueMode);
    paintHandle (g, area, x2, "END / " + juce::String (edit.end, 2) + "s", true);

    // The text box is inset 10 px at each end, so this limit leaves it more than 80 px.
    if (edit.continueMode && x2 - x1 > 100.0f)
    {
        g.setColour (newAudioInk);
        g.setFont (visual::monoFont (10.0f, juce::Font::bold));
        g.drawText ("NEW AUDIO / +" + juce::String (edit.end - edit.sourceDuration, 2) + " s",
                    juce::Rectangle<float> (x1 + 10.0f, area.getCentreY() - 10.0f, x2 - x1 - 20.0f, 20.0f),
                    juce::Justification::centred, true);
    }
    paintTimeLabels (g, area);
}

void BraxelWaveEditor::paintHandle (juce::Graphics& g, juce::Rectangle<float> area, float x, const juce::String& label,
                                    bool active)
{
    using visual::Role;
    const auto tone = visual::colour (active ? Role::orange : Role::muted);
    g.setColour (tone);
    g.fillRect (juce::Rectangle<float> (x - 0.5f, area.getY() - 4.0f, 1.0f, area.getHeight() + 4.0f));
    const auto grip = juce::Rectangle<float> (10.0f, 20.0f).withCentre ({ x, area.getCentreY() });
    g.fillRoundedRectangle (grip, 3.0f);
    g.setColour (visual::colour (Role::ink));
    g.fillRect (juce::Rectangle<float> (x - 1.5f, area.getCentreY() - 4.0f, 1.0f, 8.0f));

    // Keeps the 82 px label box inside the strip near its ends: at a width of 400, a handle at x =
    // 390 asks for 350 and gets 318. The inner max keeps the upper limit from falling below 0 in a
    // strip narrower than the box.
    const float boxX = juce::jlimit (0.0f, std::max (0.0f, (float) getWidth() - 82.0f), x - 40.0f);
    const juce::Rectangle<float> box (boxX, area.getY() + 1.0f, 82.0f, 14.0f);
    g.setColour (labelBox.withAlpha (0.9f));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (tone);
    g.setFont (visual::monoFont (9.0f, juce::Font::bold));
    g.drawText (label, box, juce::Justification::centred, false);
}

void BraxelWaveEditor::paintTimeLabels (juce::Graphics& g, juce::Rectangle<float> area)
{
    // The loop below ends only when t passes the view length, so the step has to be above 0.
    const double step = timeLabelStep (edit.viewLength);
    g.setColour (labelInk);
    g.setFont (visual::monoFont (9.0f));
    for (int i = 0;; ++i)
    {
        // Multiplying instead of adding up keeps rounding errors from growing. The slack in the
        // next test saves the last label: 3 * 0.1 comes out slightly above 0.3.
        const double t = i * step;
        if (t > edit.viewLength + 0.0001)
            break;
        const float left = juce::jlimit (0.0f, std::max (0.0f, (float) getWidth() - 48.0f), edit.timeToX (area, t) - 20.0f);
        g.drawText (timeLabelText (t, step), juce::Rectangle<float> (left, area.getBottom() + 3.0f, 48.0f, 15.0f),
                    juce::Justification::centred, false);
    }
}
} // namespace marrowick
