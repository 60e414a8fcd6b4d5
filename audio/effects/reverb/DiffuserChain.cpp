#include "audio/effects/reverb/DiffuserChain.h"

namespace Tidewrack
{

void DiffuserChain::prepare (double sampleRate, std::initializer_list<float> frequenciesHz, float q)
{
    jassert (frequenciesHz.size() <= (size_t) maxStages);
    count = 0;
    for (const float f : frequenciesHz)
    {
        if (count == maxStages)
            break;
        auto& stage = stages[(size_t) count++];
        stage.coefficients = juce::dsp::IIR::Coefficients<float>::makeAllPass (sampleRate, f, q);
        stage.prepare ({ sampleRate, 256, 1 });
    }
}

} // namespace Tidewrack
