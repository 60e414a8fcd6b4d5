#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace marrowick::lab
{

struct OskenTelemetry;

// The processor of one effect type. Runs on the audio thread (prepare only before playback), one
// block of at most 256 frames at a time, without allocating or locking.
class EffectDsp
{
public:
    EffectDsp() = default;
    virtual ~EffectDsp() = default;

    // Sizes buffers and filters for the rate and clears the signal state.
    virtual void prepare (double sampleRate) = 0;
    // Clears delay lines, filter memories and envelopes; parameters stay.
    virtual void reset() = 0;
    // A parameter vector in catalogue order; a call with fewer values than the processor needs is ignored.
    virtual void setParams (const float* values, int32_t count) = 0;
    // Both channels in place.
    virtual void process (float* left, float* right, int32_t frames) = 0;
    // The newest telemetry, when the processor has any.
    virtual bool popMeter (OskenTelemetry&) { return false; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectDsp)
};

// A new processor for the effect type id ("channel-eq" included), or nullptr for an id without one.
std::unique_ptr<EffectDsp> createEffectDsp (const juce::String& kind);

} // namespace marrowick::lab
