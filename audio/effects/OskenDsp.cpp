/*
 * Adapts a flat vector of parameter values to the core's settings and forwards the rest of the
 * effect interface to that core. The parameter map looks up each setting's catalogue position
 * once, at construction, so reading a vector later is plain indexing with a bounds check. The two
 * spectrum functions start from the general effect interface and reach the core's telemetry ring
 * through a checked cast.
 */
#include "audio/effects/OskenDsp.h"

#include "audio/effects/OskenCore.h"
#include "model/EffectCatalogue.h"

#include <cmath>

namespace marrowick::lab
{

namespace
{
// In the order of the fields of OskenParams.
const char* const settingIds[] = { "mode",           "driveDb",         "thresholdDb", "ratio",         "amount",
                                   "attackMs",       "releaseMs",       "kneeDb",      "makeupDb",      "autoMakeup",
                                   "outputDb",       "ceilingDb",       "mix",         "detectorHpfHz", "detector",
                                   "upDownBalance",  "bandMode",        "lowCrossoverHz", "highCrossoverHz", "lowTrimDb",
                                   "midTrimDb",      "highTrimDb",      "clip",        "quality" };
// The constructor of OskenParamMap walks its index array of 24 and reads settingIds at the same
// position, so the two lengths must stay equal.
static_assert (std::size (settingIds) == 24);

class OskenDsp final : public EffectDsp
{
public:
    OskenDsp() = default;

    void prepare (double rate) override { core.prepare (rate, 256, 2); }
    void reset() override { core.reset(); }
    void setParams (const float* values, int32_t count) override { core.setParams (map.read (values, count)); }

    void process (float* left, float* right, int32_t frames) override
    {
        float* const channels[2] = { left, right };
        core.process (channels, 2, frames);
    }

    bool popMeter (OskenTelemetry& frame) override { return core.popTelemetry (frame); }

    OskenTelemetryRing& telemetry() noexcept { return core.telemetry(); }

private:
    OskenParamMap map;
    OskenCore core;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OskenDsp)
};
} // namespace

OskenParamMap::OskenParamMap()
{
    // If the catalogue has no such type, every position becomes -1 and read then gives 0 for all
    // settings.
    const auto* type = findEffectType ("osken");
    for (size_t i = 0; i < index.size(); ++i)
        index[i] = type != nullptr ? type->paramIndex (settingIds[i]) : -1;
}

OskenParams OskenParamMap::read (const float* values, int32_t count) const noexcept
{
    // The test covers both a setting the catalogue lacks (-1) and a vector shorter than the
    // catalogue: with count 20, a setting at position 22 reads 0 instead of going past the end.
    const auto value = [&] (size_t field) -> float {
        const int32_t i = index[field];
        return i >= 0 && i < count ? values[i] : 0.0f;
    };
    // Choices travel as floats and are rounded, not cut off, so 1.9999 still selects 2.
    const auto choice = [&] (size_t field) { return (int32_t) std::nearbyint (value (field)); };

    OskenParams p;
    // The numbers are positions in settingIds; inserting or moving an id there shifts the meaning
    // of each number after it here.
    p.mode = choice (0);
    p.driveDb = value (1);
    p.thresholdDb = value (2);
    p.ratio = value (3);
    p.amount = value (4);
    p.attackMs = value (5);
    p.releaseMs = value (6);
    p.kneeDb = value (7);
    p.makeupDb = value (8);
    p.autoMakeup = value (9) >= 0.5f;
    p.outputDb = value (10);
    p.ceilingDb = value (11);
    p.mix = value (12);
    p.detectorHpfHz = value (13);
    p.detector = choice (14);
    p.upDownBalance = value (15);
    p.bandMode = choice (16);
    p.lowCrossoverHz = value (17);
    p.highCrossoverHz = value (18);
    p.lowTrimDb = value (19);
    p.midTrimDb = value (20);
    p.highTrimDb = value (21);
    p.clip = choice (22);
    p.quality = choice (23);
    return p;
}

std::unique_ptr<EffectDsp> createOskenDsp() { return std::make_unique<OskenDsp>(); }

bool watchOskenSpectrum (EffectDsp& processor) noexcept
{
    // OskenDsp has internal linkage, so callers elsewhere hold only an EffectDsp and the type has
    // to be tested here.
    auto* osken = dynamic_cast<OskenDsp*> (&processor);
    if (osken != nullptr)
        osken->telemetry().watchSpectrum();
    return osken != nullptr;
}

bool unwatchOskenSpectrum (EffectDsp& processor) noexcept
{
    auto* osken = dynamic_cast<OskenDsp*> (&processor);
    if (osken != nullptr)
        osken->telemetry().unwatchSpectrum();
    return osken != nullptr;
}

} // namespace marrowick::lab
