#pragma once

#include "audio/effects/EffectDsp.h"
#include "audio/effects/OskenParams.h"

#include <array>

namespace marrowick::lab
{

// Reads the "osken" parameter vector into the processor's settings by parameter id. A value the
// vector does not hold reads as 0, not as its default: that is how stored projects have always
// been read.
class OskenParamMap
{
public:
    OskenParamMap();
    OskenParams read (const float* values, int32_t count) const noexcept;

private:
    std::array<int32_t, 24> index {};  // catalogue position per setting, -1 when the catalogue lacks it
};

// The "osken" dynamics insert.
std::unique_ptr<EffectDsp> createOskenDsp();

// Message thread: a view that shows the spectra of an "osken" insert watches them while it shows
// them (the processor analyses only then) and unwatches them once when it stops. Both return false
// and do nothing for a processor of another type.
bool watchOskenSpectrum (EffectDsp& processor) noexcept;
bool unwatchOskenSpectrum (EffectDsp& processor) noexcept;

} // namespace marrowick::lab
