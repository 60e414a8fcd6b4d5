/*
 * Turns an insert's parameter values into what the effect plots draw: curves, echo bars, titles,
 * labels and the filter handle. Reads go through PlotParams::value, which finds a parameter by its
 * id in the catalogue, so the values must be in catalogue order. The delay functions all build on
 * delayTimeMs, and the two filter handle functions are inverses that must be changed together.
 */
#include "lab/effects/EffectPlotMath.h"

#include "lab/effects/ParamValueText.h"

#include <cmath>

namespace marrowick::lab
{
namespace
{
// Null for an unknown type or id; indexOut is written only on success.
const ParamDescriptor* descriptorOf (const juce::String& type, const char* id, int* indexOut = nullptr)
{
    const auto* t = findEffectType (type);
    if (t == nullptr)
        return nullptr;
    const auto index = t->paramIndex (id);
    if (index < 0)
        return nullptr;
    if (indexOut != nullptr)
        *indexOut = index;
    return &t->params[(size_t) index];
}
} // namespace

float PlotParams::value (const char* id) const
{
    int index = -1;
    // An unknown id or a list that is too short reads as 0, so a missing switch counts as off.
    if (descriptorOf (effectType, id, &index) == nullptr || (size_t) index >= values.size())
        return 0.0f;
    return values[(size_t) index];
}

juce::String PlotParams::text (const char* id) const
{
    const auto* d = descriptorOf (effectType, id);
    return d != nullptr ? formatParamValue (*d, value (id)) : juce::String();
}

juce::Rectangle<float> plotArea (float w, float h)
{
    // Margins are 42 left, 30 top, 16 right and 26 bottom: 400 x 200 leaves 342 x 144. A smaller
    // plot ends at zero, not at a negative size.
    const float areaW = std::max (std::max (w - 42.0f, 0.0f) - 16.0f, 0.0f);
    const float areaH = std::max (std::max (h - 30.0f, 0.0f) - 26.0f, 0.0f);
    return { 42.0f, 30.0f, areaW, areaH };
}

double delayTimeMs (const PlotParams& p)
{
    if (p.value ("sync") < 0.5f)
        return p.value ("timeMs");
    const int division = juce::jlimit (0, 11, (int) std::round (p.value ("division")));
    const double tempo = p.tempoBpm > 0.0 ? p.tempoBpm : 120.0;
    // A division of one beat at 120 BPM gives 500 ms.
    return delayDivisionBeats (division) * 60000.0 / tempo;
}

juce::String delayTimeText (double ms)
{
    return ms < 100.0 ? juce::String (ms, 1) : shortestNumberText (ms);
}

float transferDb (const PlotParams& p, float x)
{
    float f = p.value ("driveDb") + x;
    if ((int) std::round (p.value ("mode")) == 4)
    {
        f = std::min (f, p.value ("ceilingDb"));
    }
    else
    {
        const float threshold = p.value ("thresholdDb");
        const float g = f - threshold;
        const float k = p.value ("kneeDb");
        // The knee begins half its width below the threshold; quieter input passes unchanged.
        if (2.0f * g > -k)
        {
            // Keeps a ratio of 0, as read from a missing value, from dividing by zero.
            const float r = std::max (p.value ("ratio"), 1.0f);
            // The curve meets both straight parts at its ends. With threshold -20 and ratio 4, a
            // level of -8 without a knee becomes -17; with a knee of 6, a level right at -20 is
            // lowered by 0.56 dB.
            if (k > 0.0f && k >= 2.0f * std::abs (g))
                f = f + (1.0f / r - 1.0f) * (g + k / 2.0f) * (g + k / 2.0f) / (2.0f * k);
            else
                f = threshold + g / r;
        }
        if (p.value ("autoMakeup") < 0.5f)
            f += p.value ("makeupDb");
    }
    const float mix = p.value ("mix");
    // Dry and wet are mixed as amplitudes, not in dB, and the dry part gets neither drive nor
    // output gain. The floor of 1e-6 limits the result to -120 dB and keeps the logarithm finite.
    const double lin = std::pow (10.0, x / 20.0) * (1.0 - mix) + std::pow (10.0, (p.value ("outputDb") + f) / 20.0) * mix;
    return (float) (20.0 * std::log10 (std::max (lin, 1e-6)));
}

juce::String plotTitle (const PlotParams& p)
{
    const auto& t = p.effectType;
    const auto dot = juce::String::fromUTF8 (" \xc2\xb7 ");
    if (t == "osken")
        return "TRANSFER" + dot + p.text ("mode");
    if (t == "stereo-filter")
        return "RESPONSE" + dot + p.text ("type");
    if (t == "chorus")
        return "MODULATION" + dot + p.text ("rateHz");
    if (t == "reverb")
        return "DECAY" + dot + p.text ("algorithm");
    if (t == "delay")
    {
        auto title = "ECHOES" + dot;
        if (p.value ("sync") >= 0.5f)
            title << p.text ("division") << dot;
        title << delayTimeText (delayTimeMs (p)) << " ms";
        if (p.value ("pingPong") >= 0.5f)
            title << dot << "PING-PONG";
        return title;
    }
    // Every type not named above lands here and shows its algorithm.
    return "TRANSFER" + dot + p.text ("algorithm");
}

double echoSpanMs (const PlotParams& p)
{
    // Eight echoes fit with half a step to spare: 500 ms gives 4250. Short delays still get 200
    // ms.
    return std::max (200.0, 8.5 * delayTimeMs (p));
}

std::vector<EchoBar> echoBars (const PlotParams& p)
{
    const double step = delayTimeMs (p);
    const double span = echoSpanMs (p);
    const double mix = p.value ("mix");
    const double feedback = p.value ("feedback");
    const bool pingPong = p.value ("pingPong") >= 0.5f;
    std::vector<EchoBar> bars;
    // Without a positive step the loop's time would never pass the span.
    if (! (step > 0.0))
        return bars;
    for (int n = 1; n * step <= span; ++n)
    {
        const double a = std::pow (feedback, n - 1);
        // Stops below -60 dB, which also keeps zero out of the logarithm. With mix and feedback at
        // 0.5 the bars stand at -6, -12, -18 dB and so on; with no feedback only the first
        // remains.
        if (a * mix < 0.001)
            break;
        bars.push_back ({ n, n * step, (float) (20.0 * std::log10 (a * mix)), pingPong && n % 2 == 0 });
    }
    return bars;
}

double echoGridStepMs (double span)
{
    // Limits are exclusive: a span of 4000 still gets lines every 500 ms, 4250 gets them every
    // 1000.
    if (span > 4000.0)
        return 1000.0;
    if (span > 1500.0)
        return 500.0;
    return span > 600.0 ? 200.0 : 100.0;
}

juce::String echoTimeLabel (double ms)
{
    if (ms >= 1000.0)
        return juce::String (ms / 1000.0, 1) + " s";
    return juce::String ((int) std::lround (ms));
}

std::optional<FilterHandleValues> filterHandleValues (juce::Rectangle<float> area, juce::Point<float> p)
{
    // A plot too small to draw its handle takes no drag either (no division by a zero height).
    if (area.getWidth() < 20.0f || area.getHeight() < 20.0f)
        return std::nullopt;
    const float t = (juce::jlimit (area.getX(), area.getRight(), p.x) - area.getX()) / area.getWidth();
    FilterHandleValues v;
    // Three decades from 20 Hz to 20 kHz, so the middle of the plot is about 632 Hz.
    v.cutoffHz = juce::jlimit (20.0f, 20000.0f, (float) (20.0 * std::pow (1000.0, (double) t)));
    // The height covers -36 to 30 dB. Resonance 0 lies at a gain of 0.5, about -6 dB, and 1 at 25,
    // about 28 dB; dragging beyond either changes nothing more.
    const float g = (area.getBottom() - juce::jlimit (area.getY(), area.getBottom(), p.y)) * 66.0f / area.getHeight() - 36.0f;
    const float linear = juce::jlimit (0.5f, 25.0f, (float) std::pow (10.0, g / 20.0));
    v.resonance = juce::jlimit (0.0f, 1.0f, (linear - 0.5f) / 24.5f);
    return v;
}

juce::Point<float> filterHandlePosition (juce::Rectangle<float> area, float cutoffHz, float resonance)
{
    // The lower limit keeps the logarithm finite for a cutoff of 0. Unlike the height, x is not
    // clamped to the area.
    const float x = area.getX() + area.getWidth() * (float) (std::log (std::max (cutoffHz, 1e-3f) / 20.0) / std::log (1000.0));
    const float g = (float) (20.0 * std::log10 (resonance * 24.5 + 0.5));
    const float y = area.getBottom() - (juce::jlimit (-36.0f, 30.0f, g) + 36.0f) / 66.0f * area.getHeight();
    return { x, y };
}

juce::String decayKey (const std::vector<float>& values, int sampleRate)
{
    juce::String key;
    // Four decimals decide what counts as the same setting: values that print alike share one
    // envelope.
    for (auto v : values)
        key << juce::String (v, 4) << ",";
    return key + juce::String (sampleRate);
}

std::optional<double> decayMarkerSeconds (const std::vector<float>& envelope)
{
    // Searches from the end for the last entry above -60 dB, so a dip in the tail does not end it
    // early. If that is entry 99, the marker is at 2 s; an empty or wholly quieter envelope has
    // none.
    for (size_t k = envelope.size(); k-- > 0;)
        if (envelope[k] > -60.0f)
            return (double) (k + 1) * 0.02;
    return std::nullopt;
}
} // namespace marrowick::lab
