/*
 * Turns presses, drags and arrow keys into a fraction for onSeek, and draws the bar from the
 * fraction last set. Input never moves the knob itself: it moves when the owner answers by calling
 * setPosition.
 */
#include "lab/LabSeek.h"

#include "visual/Palette.h"

namespace marrowick::lab
{
namespace
{
// Leaves room for the knob's radius of 10 at both ends. The 22 in fractionAt is twice this value
// and must change with it.
constexpr float inset = 11.0f;
const juce::Colour barColour { 0xFF55595A };
const juce::Colour playedColour { 0xFFF6F5F1 };
} // namespace

LabSeek::LabSeek()
{
    setTitle ("LAB playback position");
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void LabSeek::setPosition (double fraction)
{
    pos = juce::jlimit (0.0, 1.0, fraction);
    repaint();
}

double LabSeek::fractionAt (float x, int width)
{
    // On a bar 222 wide a press at x = 61 gives 50 / 200 = 0.25, and presses in the margins clamp
    // to 0 or 1. The floor of 1 avoids dividing by zero on a very narrow bar.
    return juce::jlimit (0.0, 1.0, (double) (x - inset) / (double) juce::jmax (width - 22, 1));
}

void LabSeek::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto span = w - 2.0f * inset;
    g.setColour (barColour);
    g.fillRoundedRectangle (inset, h / 2.0f - 1.5f, span, 3.0f, 1.5f);
    const auto x = inset + span * (float) pos;
    g.setColour (playedColour);
    g.fillRoundedRectangle (inset, h / 2.0f - 1.5f, span * (float) pos, 3.0f, 1.5f);
    g.fillEllipse (x - 10.0f, h / 2.0f - 10.0f, 20.0f, 20.0f);
    if (hasKeyboardFocus (false))
    {
        g.setColour (visual::colour (visual::Role::orange));
        g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 4.0f, 1.0f);
    }
}

void LabSeek::seekToPointer (const juce::MouseEvent& e)
{
    if (isEnabled() && onSeek)
        onSeek (fractionAt (e.position.x, getWidth()));
}

void LabSeek::mouseDown (const juce::MouseEvent& e)
{
    seekToPointer (e);
}

void LabSeek::mouseDrag (const juce::MouseEvent& e)
{
    seekToPointer (e);
}

bool LabSeek::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    if (code != juce::KeyPress::leftKey && code != juce::KeyPress::rightKey)
        return false;
    // Steps from the last set position and clamps, so right at 0.99 reports 1.0.
    if (onSeek)
        onSeek (juce::jlimit (0.0, 1.0, pos + (code == juce::KeyPress::rightKey ? 0.02 : -0.02)));
    return true;
}
} // namespace marrowick::lab
