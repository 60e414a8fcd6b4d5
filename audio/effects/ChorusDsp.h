#pragma once

#include "audio/effects/EffectDsp.h"

namespace marrowick::lab
{

// The "Chorus" insert: one sine-modulated delay tap per channel, the right one's phase shifted by
// width x 180 degrees, with feedback and mix.
std::unique_ptr<EffectDsp> createChorusDsp();

} // namespace marrowick::lab
