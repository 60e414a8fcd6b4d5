#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace marrowick
{
// One of the turning squares of the start-up surface, projected to the screen.
struct StartupSquare
{
    std::array<juce::Point<float>, 4> back, front;
    bool accent = false;   // orange (the middle three), else muted
    float frontFillAlpha = 0.0f;
};

// The turn of the squares: fixed at 0.7 rad under reduced motion, else one turn every 2800 ms.
double startupPhase (double elapsedMs, bool reducedMotion);

// The nine squares, left to right, around the centre (cx, cy) at phase `phase`.
std::array<StartupSquare, 9> startupSquares (float cx, float cy, double phase);

// The full-window cover shown while the program connects and prepares the workspace: the wordmark,
// nine squares in perspective and, once start-up takes long, a status line. Its owner decides the
// stage and text; it only draws.
class StartupSurface : public juce::Component
{
public:
    enum Stage
    {
        hidden = 0,
        opening = 1,
        slow = 2,
        verySlow = 3
    };

    explicit StartupSurface (std::function<bool()> reducedMotion);

    // Stage 0 hides the surface; any other stage stores the stage, text and time, shows the surface
    // in front (taking keyboard focus when it is on screen) and repaints.
    void setStage (int stage, double elapsedMs, const juce::String& text);

    int getStage() const { return stage; }
    juce::String statusText() const { return getDescription(); }

    void paint (juce::Graphics&) override;

private:
    std::function<bool()> reducedMotion;
    int stage = hidden;
    double elapsed = 0.0;
};

inline constexpr const char* startupOpeningText = "Opening QUORVANE";
} // namespace marrowick
