/*
 * Draws the start-up cover from the stage, elapsed time and text last passed to setStage. There is
 * no timer here: the squares turn only as the owner calls setStage again with a later time, which
 * triggers a repaint. The phase and the square geometry come from free functions that depend on
 * their arguments alone, and paint turns their result into paths.
 */
#include "visual/StartupSurface.h"

#include "visual/Fonts.h"
#include "visual/Palette.h"
#include "visual/Wordmark.h"

#include <cmath>

namespace marrowick
{
using visual::Role;

double startupPhase (double elapsedMs, bool reduced)
{
    if (reduced)
        return 0.7;
    // 700 ms is a quarter turn, and 3500 ms gives the same phase again. Negative times count as 0.
    return std::fmod (juce::jmax (0.0, elapsedMs), 2800.0) / 2800.0 * juce::MathConstants<double>::twoPi;
}

std::array<StartupSquare, 9> startupSquares (float cx, float cy, double phase)
{
    std::array<StartupSquare, 9> squares;
    for (int i = -4; i <= 4; ++i)
    {
        // Distance from the middle square, 0 to 4. The middle one has a half side of 40 and sits 3
        // below cy; the outermost have 28 and sit 39 below, 124 to either side.
        const auto steps = static_cast<float> (std::abs (i));
        const auto centreX = cx + 31.0f * static_cast<float> (i);
        const auto centreY = cy + 3.0f + 9.0f * steps;
        // Each square is 0.37 rad ahead of its left neighbour, so the turn runs along the row as a
        // wave.
        const auto theta = phase + 0.37 * i;
        const auto c = static_cast<float> (std::cos (theta));
        const auto sn = static_cast<float> (std::sin (theta));
        const auto s = 28.0f + 3.0f * (4.0f - steps);

        auto project = [&] (float x, float y, float z) {
            // Turns the point about the vertical axis, tilts it, and scales it by its distance.
            // Corners reach a depth of about 50 at most, so the divisor stays well above zero.
            const auto d = z * c - x * sn;
            const auto k = 230.0f / (230.0f + 0.86f * d + 0.38f * y);
            return juce::Point<float> (centreX + k * (x * c + z * sn), centreY + k * (0.86f * y - 0.38f * d));
        };
        const std::array<juce::Point<float>, 4> corners { juce::Point<float> (-s, -s), { s, -s }, { s, s }, { -s, s } };
        auto& square = squares[static_cast<size_t> (i + 4)];
        for (size_t n = 0; n < 4; ++n)
        {
            // Corner n has the same place on both faces, which lets paint join the faces with four
            // straight edges.
            square.back[n] = project (corners[n].x, corners[n].y, -3.0f);
            square.front[n] = project (corners[n].x, corners[n].y, 3.0f);
        }
        square.accent = std::abs (i) < 2;
        // Strongest, at 0.18, when the square faces the viewer and 0.08 when it is edge on.
        square.frontFillAlpha = 0.08f + 0.1f * std::abs (c);
    }
    return squares;
}

StartupSurface::StartupSurface (std::function<bool()> reducedMotionSetting)
    : reducedMotion (std::move (reducedMotionSetting))
{
    setOpaque (true);
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);
    setTitle (startupOpeningText);
    setDescription (startupOpeningText);
    setVisible (false);
}

void StartupSurface::setStage (int newStage, double elapsedMs, const juce::String& text)
{
    if (newStage == hidden)
    {
        stage = hidden;
        setVisible (false);
        return;
    }
    stage = newStage;
    // The opening stage ignores the text passed in. The description doubles as the status line
    // that paint and statusText read.
    const auto description = stage == opening ? juce::String (startupOpeningText) : text;
    if (description != getDescription())
        setDescription (description);
    elapsed = elapsedMs;
    // Raising and focusing happen only on the change from hidden to visible, so repeated calls
    // during the animation do not pull the focus back.
    if (! isVisible())
    {
        setVisible (true);
        toFront (false);
        if (isShowing())
            grabKeyboardFocus();
    }
    repaint();
}

namespace
{
juce::Path outline (const std::array<juce::Point<float>, 4>& points)
{
    juce::Path path;
    path.startNewSubPath (points[0]);
    for (size_t n = 1; n < 4; ++n)
        path.lineTo (points[n]);
    path.closeSubPath();
    return path;
}
} // namespace

void StartupSurface::paint (juce::Graphics& g)
{
    const auto cx = static_cast<float> (getWidth()) / 2.0f;
    const auto cy = static_cast<float> (getHeight()) / 2.0f;
    // The component is declared opaque, so every pixel has to be filled here.
    g.fillAll (visual::colour (Role::paper));
    visual::drawWordmark (g, { cx - 205.0f, cy - 127.0f, 410.0f, 42.0f }, visual::colour (Role::wordmark));

    // A missing callback counts as reduced motion. The setting is asked at each paint, so a change
    // shows with the next one.
    const auto phase = startupPhase (elapsed, reducedMotion == nullptr || reducedMotion());
    for (const auto& square : startupSquares (cx, cy, phase))
    {
        const auto c = visual::colour (square.accent ? Role::orange : Role::muted);
        const auto back = outline (square.back);
        const auto front = outline (square.front);
        g.setColour (c.withAlpha (0.13f));
        g.fillPath (back);
        g.setColour (c.withAlpha (0.38f));
        g.strokePath (back, juce::PathStrokeType (1.0f));
        g.setColour (c.withAlpha (0.47f));
        for (size_t n = 0; n < 4; ++n)
            g.drawLine ({ square.back[n], square.front[n] }, 1.0f);
        g.setColour (c.withAlpha (square.frontFillAlpha));
        g.fillPath (front);
        g.setColour (c.withAlpha (0.82f));
        g.strokePath (front, juce::PathStrokeType (1.2f));
    }

    if (stage == slow || stage == verySlow)
    {
        g.setColour (visual::colour (Role::muted));
        g.setFont (visual::monoFont (14.0f));
        g.drawFittedText (getDescription(), juce::Rectangle<float> (cx - 280.0f, cy + 117.0f, 560.0f, 36.0f).toNearestInt(),
                          juce::Justification::centred, 1);
    }
}
} // namespace marrowick
