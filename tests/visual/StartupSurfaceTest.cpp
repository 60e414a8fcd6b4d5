/*
 * Renders the startup surface at chosen times and stages and checks its animation, colours, status
 * line and visibility, then checks the geometry of its nine squares directly. Elapsed time is
 * handed in with the stage, so no test has to wait for a clock. The pixel boxes are offsets from
 * the centre of a 900 x 600 surface, (450, 300), and have to move with that size.
 */
#include "VisualTestSupport.h"

#include "visual/StartupSurface.h"

#include <gtest/gtest.h>

using marrowick::StartupSurface;
using namespace marrowick::visual;

namespace
{
// Exact comparison with no tolerance. The loops run over the size of a, so both images are
// expected to have the same size.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// The JUCE initialiser is declared before the surface, so it is set up first and destroyed last.
// The reduced motion setting reaches the surface as a callback that returns the captured value.
struct Surface
{
    explicit Surface (bool reduced) : surface ([reduced] { return reduced; }) { surface.setSize (900, 600); }

    juce::Image at (double elapsedMs, int stage = StartupSurface::opening, const juce::String& text = "Loading sound models")
    {
        surface.setStage (stage, elapsedMs, text);
        return qvtest::renderComponent (surface);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    StartupSurface surface;
};

// The status line's box below the squares.
const juce::Rectangle<int> statusBox { 450 - 280, 300 + 117, 560, 36 };
} // namespace

TEST (StartupSurface, OneTurnTakes2800MsAndReducedMotionStandsStill)
{
    Surface moving (false);
    EXPECT_TRUE (sameImage (moving.at (0.0), moving.at (2800.0)));
    EXPECT_FALSE (sameImage (moving.at (0.0), moving.at (700.0)));

    Surface still (true);
    const auto first = still.at (0.0);
    for (double t : { 350.0, 1234.0, 2800.0, 59000.0 })
        EXPECT_TRUE (sameImage (first, still.at (t))) << t;
    // Reduced motion holds the phase at 0.7 whatever the time. Otherwise 700 of 2800 ms is a
    // quarter turn, which is pi / 2.
    EXPECT_DOUBLE_EQ (marrowick::startupPhase (1234.0, true), 0.7);
    EXPECT_NEAR (marrowick::startupPhase (700.0, false), juce::MathConstants<double>::halfPi, 1e-12);
}

TEST (StartupSurface, DrawsPaperWordmarkAndTheNineSquaresInPaletteColours)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        // Reduced motion gives a fixed phase, so the squares lie in the same boxes in both themes.
        Surface s (true);
        const auto image = s.at (0.0);
        EXPECT_EQ (image.getPixelAt (5, 5), colour (Role::paper));
        EXPECT_GT (qvtest::countPixels (image, { 450 - 205, 300 - 127, 410, 42 }, colour (Role::wordmark), 10), 500) << "wordmark letters";
        // The accent bar's gradient reaches from red to yellow.
        EXPECT_GT (qvtest::countPixels (image, { 450 - 205, 300 - 127, 410, 42 }, juce::Colour (0xFFFFC400), 40), 5);
        EXPECT_GT (qvtest::countPixels (image, { 450 - 60, 300 - 50, 120, 110 }, colour (Role::orange), 90), 50) << "middle squares";
        EXPECT_GT (qvtest::countPixels (image, { 450 - 160, 300 - 30, 60, 120 }, colour (Role::muted), 60), 20) << "outer squares";
    }
}

TEST (StartupSurface, StatusLineOnlyFromTheSlowStage)
{
    Surface s (true);
    const auto muted = colour (Role::muted);
    // During the opening stage the text passed in is not taken over: the box stays empty and the
    // surface reports its own opening text. From the slow stage on, the passed text is both
    // reported and drawn.
    EXPECT_EQ (qvtest::countPixels (s.at (0.0, StartupSurface::opening, "Connecting"), statusBox, muted, 30), 0);
    EXPECT_EQ (s.surface.statusText(), "Opening QUORVANE");
    EXPECT_GT (qvtest::countPixels (s.at (9000.0, StartupSurface::slow, "Connecting to the sound engine"), statusBox, muted, 30), 30);
    EXPECT_EQ (s.surface.statusText(), "Connecting to the sound engine");
    EXPECT_GT (qvtest::countPixels (s.at (21000.0, StartupSurface::verySlow, "Loading sound models"), statusBox, muted, 30), 30);
}

TEST (StartupSurface, StageZeroHidesAndALaterStageShowsAgain)
{
    Surface s (true);
    s.surface.setStage (StartupSurface::opening, 0.0, {});
    EXPECT_TRUE (s.surface.isVisible());
    s.surface.setStage (StartupSurface::hidden, 10.0, {});
    EXPECT_FALSE (s.surface.isVisible());
    EXPECT_EQ (s.surface.getStage(), StartupSurface::hidden);
    s.surface.setStage (StartupSurface::opening, 20.0, {});
    EXPECT_TRUE (s.surface.isVisible());
    EXPECT_TRUE (s.surface.isOpaque());
    EXPECT_TRUE (s.surface.isAlwaysOnTop());
}

TEST (StartupSquares, ShallowVOfNineWithTheAccentInTheMiddle)
{
    const auto squares = marrowick::startupSquares (0.0f, 0.0f, 0.0);
    for (size_t i = 0; i < 9; ++i)
    {
        // Maps indices 0 to 8 to offsets -4 to 4 from the middle, so the accent falls on squares
        // 3, 4 and 5.
        const int offset = static_cast<int> (i) - 4;
        EXPECT_EQ (squares[i].accent, std::abs (offset) < 2) << i;
        // At phase 0 the middle square faces the viewer: its front is centred on its own centre.
        juce::Point<float> sum;
        for (auto p : squares[i].front)
            sum += p;
        // Neighbouring centres are about 31 pixels apart, so square 0 is expected near -124 and
        // square 8 near 124. The 8 pixels of slack leave room for turned squares whose corners do
        // not average to their exact centre.
        EXPECT_NEAR (sum.x / 4.0f, 31.0f * static_cast<float> (offset), 8.0f) << i;
    }
    const auto& middle = squares[4];
    EXPECT_NEAR (middle.front[1].x - middle.front[0].x, 80.0f, 6.0f) << "half side 40 in the middle, a little nearer at the top";
    EXPECT_FLOAT_EQ (middle.frontFillAlpha, 0.18f);
}
