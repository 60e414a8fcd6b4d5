#pragma once

#include "audio/effects/EffectDsp.h"

namespace marrowick::lab
{

// The "Delay" insert: a stereo or ping-pong echo of up to four seconds whose time glides, with a
// tone filter on the repeats only, feedback and mix. It reads the time in ms (parameter 2); a
// tempo-synced time has been put there by the mix snapshot.
std::unique_ptr<EffectDsp> createDelayDsp();

} // namespace marrowick::lab
