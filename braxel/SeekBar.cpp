/*
 * Draws a thin position bar and turns a press or drag along it into a seek request. seekTo sends
 * the fraction through onSeek but leaves the playhead alone, so the knob moves once the owner
 * answers with setPosition, which itself never asks for a seek.
 */
#include "braxel/SeekBar.h"

#include "visual/Palette.h"

namespace marrowick
{
SeekBar::SeekBar()
{
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle ("Playback position");
}

void SeekBar::setPosition (double fraction)
{
    if (fraction != playhead)
    {
        playhead = fraction;
        repaint();
    }
}

void SeekBar::setOnDarkStage (bool onDark)
{
    if (onDark != onDarkStage)
    {
        onDarkStage = onDark;
        repaint();
    }
}

double seekFraction (int x, int width)
{
    // The track is inset by 5 pixels at both ends: on a 210 pixel bar x = 5 gives 0, x = 105 gives
    // 0.5 and x = 205 gives 1. The max keeps the divisor above zero on a bar of 10 pixels or less.
    return juce::jlimit (0.0, 1.0, (double) (x - 5) / std::max (width - 10, 1));
}

void SeekBar::seekTo (int x)
{
    if (isEnabled() && onSeek)
        onSeek (seekFraction (x, getWidth()));
}

void SeekBar::mouseDown (const juce::MouseEvent& e) { seekTo (e.x); }
void SeekBar::mouseDrag (const juce::MouseEvent& e) { seekTo (e.x); }

void SeekBar::paint (juce::Graphics& g)
{
    using visual::Role;
    const bool dark = visual::currentTheme() == visual::Theme::dark;
    const float c = (float) getHeight() / 2.0f;
    const float width = std::max (0.0f, (float) getWidth() - 10.0f);
    g.setColour (onDarkStage ? juce::Colour (0xff55595a) : dark ? juce::Colour (0xff333639) : juce::Colour (0xffd2cec7));
    g.fillRoundedRectangle (5.0f, c - 1.5f, width, 3.0f, 1.5f);
    // This is the same inset as in seekFraction, so after a seek the knob's centre lies under the
    // pointer.
    const float p = std::max (0.0f, width * (float) playhead + 5.0f);
    g.setColour (visual::colour (isEnabled() ? Role::orange : Role::muted));
    g.fillRoundedRectangle (5.0f, c - 1.5f, std::max (0.0f, p - 5.0f), 3.0f, 1.5f);
    g.setColour (onDarkStage ? juce::Colour (0xfff9f9f7) : visual::colour (Role::ink));
    g.fillEllipse (p - 4.5f, c - 4.5f, 9.0f, 9.0f);
    if (hasKeyboardFocus (true))
    {
        g.setColour (visual::colour (Role::orange));
        g.drawRect (getLocalBounds(), 1);
    }
}
} // namespace marrowick
