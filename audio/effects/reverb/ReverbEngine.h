#pragma once

#include <juce_dsp/juce_dsp.h>

namespace Tidewrack
{

// What the reverb effect hands to its engine; every engine clamps each field it reads to 0..1.
struct EngineParameters
{
    float wetLevel = 1.0f;   // Classic only: level of the engine's own wet output
    float width = 1.0f;      // Classic only: stereo width inside the engine
    float size = 0.5f;       // room size and decay time
    float tone = 0.5f;       // high-frequency behaviour
    float lowDecay = 0.5f;   // low-frequency decay against the mids
    float character = 0.0f;  // the engine's own colour (modulation, shimmer, diffusion)
};

// A parameter limited to 0..1; a value that is not a number counts as 0, so it cannot poison
// an engine's glides.
inline float clampUnit (float v) noexcept { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// One reverb algorithm. prepare may allocate; reset, process and setParameters never do.
class IEngine
{
public:
    virtual ~IEngine() = default;
    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;
    // Clears delay contents, filter states and counters; parameters and modulation phases stay.
    virtual void reset() = 0;
    // Channel 0 is the left signal, channel 1 (when present) the right, both in place.
    virtual void process (const juce::dsp::ProcessContextReplacing<float>& context) = 0;
    virtual void setParameters (const EngineParameters& parameters) = 0;
};

} // namespace Tidewrack
