/*
 * Sets up the four glides at their starting values, then steers them towards each new set of
 * clamped parameters.
 */
#include "audio/effects/reverb/ControlSmoothers.h"

namespace Tidewrack
{

void ControlSmoothers::prepare (double sampleRate) noexcept
{
    size.reset (glideSteps (0.020, sampleRate));
    tone.reset (glideSteps (0.020, sampleRate));
    lowDecay.reset (glideSteps (0.025, sampleRate));
    character.reset (glideSteps (0.040, sampleRate));
    jumpTo (size, 0.5f);
    jumpTo (tone, 0.5f);
    jumpTo (lowDecay, 0.5f);
    jumpTo (character, 0.0f);
    // The next update request falls on the 16th sample from here, so an engine must work out its
    // first coefficients itself.
    counter = 0;
}

void ControlSmoothers::setTargets (const EngineParameters& p) noexcept
{
    glideTo (size, clampUnit (p.size));
    glideTo (tone, clampUnit (p.tone));
    glideTo (lowDecay, clampUnit (p.lowDecay));
    glideTo (character, clampUnit (p.character));
}

} // namespace Tidewrack
