#include "audio/effects/EffectDsp.h"

#include "audio/effects/ChannelEqDsp.h"
#include "audio/effects/ChorusDsp.h"
#include "audio/effects/DelayDsp.h"
#include "audio/effects/DistortionDsp.h"
#include "audio/effects/OskenDsp.h"
#include "audio/effects/ReverbDsp.h"
#include "audio/effects/StereoFilterDsp.h"
#include "model/EffectCatalogue.h"

namespace marrowick::lab
{

// Effect types whose processor this build does not have yet get none: their nodes pass audio
// through untouched and stay settled.
std::unique_ptr<EffectDsp> createEffectDsp (const juce::String& kind)
{
    if (kind == channelEqEffectId)
        return createChannelEqDsp();
    if (kind == "osken")
        return createOskenDsp();
    if (kind == "stereo-filter")
        return createStereoFilterDsp();
    if (kind == "distortion")
        return createDistortionDsp();
    if (kind == "chorus")
        return createChorusDsp();
    if (kind == "delay")
        return createDelayDsp();
    if (kind == "reverb")
        return createReverbDsp();
    return nullptr;
}

} // namespace marrowick::lab
