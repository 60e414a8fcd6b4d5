/*
 * Runs the framework reverb wet-only, with the fresh flag deciding whether a parameter change
 * takes hold at once through settle or glides in while sound is running.
 */
#include "audio/effects/reverb/LegacyEngine.h"

namespace Tidewrack
{

void LegacyEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    reverbParameters.dryLevel = 0.0f;
    reverb.setParameters (reverbParameters);
    reverb.prepare (spec);  // sizes the buffers, then holds the levels just set
    fresh = true;
}

void LegacyEngine::reset()
{
    settle();
    fresh = true;
}

void LegacyEngine::settle() { reverb.prepare (spec); }

void LegacyEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    // Later parameter changes now glide; settling at this point would clear the buffers and cut
    // off a sounding tail.
    fresh = false;
    reverb.process (context);
}

void LegacyEngine::setParameters (const EngineParameters& p)
{
    reverbParameters.roomSize = clampUnit (p.size);
    reverbParameters.damping = clampUnit (p.tone);
    reverbParameters.wetLevel = clampUnit (p.wetLevel);
    reverbParameters.dryLevel = 0.0f;
    reverbParameters.width = clampUnit (p.width);
    reverbParameters.freezeMode = 0.0f;
    reverb.setParameters (reverbParameters);
    if (fresh)
        settle();
}

} // namespace Tidewrack
