/*
 * Copies JUCE's all-pass design into a plain DiffuserStage.
 */
#include "audio/effects/reverb/DiffuserChain.h"

#include <juce_dsp/juce_dsp.h>

namespace Tidewrack
{

DiffuserStage DiffuserStage::design (double sampleRate, float frequencyHz, float q)
{
    const auto design = juce::dsp::IIR::Coefficients<float>::makeAllPass (sampleRate, frequencyHz, q);
    // c points into memory that design owns, so the values are copied before it goes.
    const float* c = design->getRawCoefficients();  // b0, b1, b2, a1, a2
    return { c[0], c[1], c[2], c[3], c[4] };
}

} // namespace Tidewrack
