/*
 * Describes the built-in effects as data: each one's id, labels, groups and parameters with their
 * ranges and defaults. Small builders fill the parameter descriptors, one function per effect
 * lists them, and effectCatalogue gathers the results once for the whole run. Parameter values are
 * handled by position, so the order of a list is part of its meaning: defaultParameters and
 * paramIndex both follow it. normalise brings a single value into the form its descriptor allows.
 */
#include "model/EffectCatalogue.h"

#include <array>
#include <cmath>

namespace marrowick::lab
{

namespace
{
// The range is stored in the parameter's own unit, and the choices list stays empty.
ParamDescriptor continuous (const char* id, const char* label, float min, float max, float def,
                            const char* unit, bool log, const char* group)
{
    ParamDescriptor d;
    d.id = id;
    d.label = label;
    d.kind = ParamKind::continuous;
    d.min = min;
    d.max = max;
    d.defaultValue = def;
    d.unit = unit;
    d.logarithmic = log;
    d.group = group;
    return d;
}

// The value is an index into the choices, and so is the default: 2 among PEAK, RMS and HYBRID
// means HYBRID. The list needs at least one entry, because the maximum is its size less one.
ParamDescriptor choice (const char* id, const char* label, float def,
                        std::initializer_list<const char*> choices, const char* group)
{
    ParamDescriptor d;
    d.id = id;
    d.label = label;
    d.kind = ParamKind::choice;
    d.min = 0.0f;
    d.max = (float) (choices.size() - 1);
    d.defaultValue = def;
    for (auto* c : choices)
        d.choices.emplace_back (c);
    d.group = group;
    return d;
}

// Stored as a float like the other kinds, with 0 for off and 1 for on.
ParamDescriptor toggle (const char* id, const char* label, float def, const char* group)
{
    ParamDescriptor d;
    d.id = id;
    d.label = label;
    d.kind = ParamKind::toggle;
    d.min = 0.0f;
    d.max = 1.0f;
    d.defaultValue = def;
    d.group = group;
    return d;
}

// Names for the logarithmic flag, to keep the tables readable. In this namespace a plain log now
// means this constant, so the maths function has to be written std::log.
constexpr bool log = true;
constexpr bool lin = false;

// Parameters shown with "%" hold fractions, so an amount of 0.5 stands for 50 %. The mode is in
// the group HEADER, which the type's own list of groups does not name. The defaults pick CLEAN,
// the HYBRID detector, FULL band mode, SOFT clip and HIGH quality.
EffectType osken()
{
    EffectType t { "osken", "OSKEN", "Dynamics", "Clean / Punch / Glue / Up-Down / Limit", 1,
                   { "PRIMARY", "DETECTOR", "BANDS", "OUTPUT" }, {} };
    t.params = {
        choice ("mode", "Mode", 0, { "CLEAN", "PUNCH", "GLUE", "UP/DOWN MB", "LIMIT" }, "HEADER"),
        continuous ("thresholdDb", "Threshold", -60, 0, -18, "dB", lin, "PRIMARY"),
        continuous ("ratio", "Ratio", 1, 20, 4, ": 1", log, "PRIMARY"),
        continuous ("amount", "Amount", 0, 1, 0.5f, "%", lin, "PRIMARY"),
        continuous ("driveDb", "Drive", -12, 24, 0, "dB", lin, "PRIMARY"),
        continuous ("attackMs", "Attack", 0.1f, 100, 10, "ms", log, "PRIMARY"),
        continuous ("releaseMs", "Release", 10, 1500, 120, "ms", log, "PRIMARY"),
        continuous ("kneeDb", "Knee", 0, 24, 6, "dB", lin, "PRIMARY"),
        continuous ("mix", "Mix", 0, 1, 1, "%", lin, "PRIMARY"),
        choice ("detector", "Detector", 2, { "PEAK", "RMS", "HYBRID" }, "DETECTOR"),
        continuous ("detectorHpfHz", "Detector HPF", 20, 300, 80, "Hz", log, "DETECTOR"),
        continuous ("makeupDb", "Makeup", -24, 24, 0, "dB", lin, "DETECTOR"),
        toggle ("autoMakeup", "Auto Makeup", 1, "DETECTOR"),
        choice ("bandMode", "Band Mode", 0, { "FULL", "2-BAND", "3-BAND" }, "BANDS"),
        continuous ("lowCrossoverHz", "Low Crossover", 60, 400, 120, "Hz", log, "BANDS"),
        continuous ("highCrossoverHz", "High Crossover", 800, 8000, 2500, "Hz", log, "BANDS"),
        continuous ("lowTrimDb", "Low Trim", -12, 12, 0, "dB", lin, "BANDS"),
        continuous ("midTrimDb", "Mid Trim", -12, 12, 0, "dB", lin, "BANDS"),
        continuous ("highTrimDb", "High Trim", -12, 12, 0, "dB", lin, "BANDS"),
        continuous ("upDownBalance", "Up/Down Balance", -1, 1, 0, "", lin, "BANDS"),
        continuous ("outputDb", "Output", -24, 12, 0, "dB", lin, "OUTPUT"),
        continuous ("ceilingDb", "Ceiling", -24, 0, -1, "dB", lin, "OUTPUT"),
        choice ("clip", "Clip", 1, { "OFF", "SOFT", "HARD" }, "OUTPUT"),
        choice ("quality", "Quality", 1, { "ECO", "HIGH", "OVERSAMPLED" }, "OUTPUT"),
    };
    return t;
}

// The type and character choices both start at index 0, LOW PASS and CLEAN. Adding a choice
// anywhere but at the end would shift the meaning of the indexes after it.
EffectType stereoFilter()
{
    EffectType t { "stereo-filter", "Stereo Filter", "EQ & Filter", "Low / High / Band pass, notch and peak with drive", 1,
                   { "FILTER" }, {} };
    t.params = {
        choice ("type", "Type", 0, { "LOW PASS", "HIGH PASS", "BAND PASS", "NOTCH", "PEAK" }, "FILTER"),
        continuous ("cutoffHz", "Cutoff", 20, 20000, 2000, "Hz", log, "FILTER"),
        continuous ("resonance", "Resonance", 0, 1, 0.01f, "%", lin, "FILTER"),
        continuous ("drive", "Drive", 0, 1, 0, "%", lin, "FILTER"),
        choice ("character", "Character", 0, { "CLEAN", "CLASSIC", "SOFT", "HARD", "TUBE" }, "FILTER"),
        continuous ("mix", "Mix", 0, 1, 1, "%", lin, "FILTER"),
    };
    return t;
}

// The parameters of all the algorithms share one list, whichever algorithm is chosen. Bit depth is
// continuous, so normalise keeps 7.5 as it is and does not round it to a whole bit.
EffectType distortion()
{
    EffectType t { "distortion", "Distortion", "Distortion", "Tape / Tube / Diode / Clip / Crush / Rate / Fold", 1,
                   { "DISTORTION" }, {} };
    t.params = {
        choice ("algorithm", "Algorithm", 0,
                { "TAPE", "TUBE", "DIODE", "HARD CLIP", "BIT CRUSH", "RATE REDUCE", "WAVEFOLD" }, "DISTORTION"),
        continuous ("driveDb", "Drive", 0, 36, 12, "dB", lin, "DISTORTION"),
        continuous ("tone", "Tone", 0, 1, 0.5f, "", lin, "DISTORTION"),
        continuous ("mix", "Mix", 0, 1, 1, "%", lin, "DISTORTION"),
        continuous ("bitDepth", "Bit Depth", 1, 16, 8, "bit", lin, "DISTORTION"),
        continuous ("rateReduce", "Rate Reduce", 0, 1, 0.3f, "%", lin, "DISTORTION"),
        continuous ("downsample", "Downsample", 0, 1, 0, "%", lin, "DISTORTION"),
    };
    return t;
}

// Feedback ends at 0.9, so normalise turns a value of 1 into 0.9.
EffectType chorus()
{
    EffectType t { "chorus", "Chorus", "Modulation", "Stereo chorus with feedback and width", 1, { "CHORUS" }, {} };
    t.params = {
        continuous ("rateHz", "Rate", 0.05f, 5, 0.5f, "Hz", log, "CHORUS"),
        continuous ("depth", "Depth", 0, 1, 0.35f, "%", lin, "CHORUS"),
        continuous ("delayMs", "Delay", 2, 25, 7, "ms", lin, "CHORUS"),
        continuous ("feedback", "Feedback", 0, 0.9f, 0, "%", lin, "CHORUS"),
        continuous ("width", "Width", 0, 1, 0.5f, "%", lin, "CHORUS"),
        continuous ("mix", "Mix", 0, 1, 0.5f, "%", lin, "CHORUS"),
    };
    return t;
}

// The default algorithm is index 1, DUSKLINE, not the first in the list.
EffectType reverb()
{
    EffectType t { "reverb", "Reverb", "Reverb", "Classic / Duskline / Lumet / Onnefold", 1, { "REVERB" }, {} };
    t.params = {
        choice ("algorithm", "Algorithm", 1, { "CLASSIC", "DUSKLINE", "LUMET", "ONNEFOLD" }, "REVERB"),
        continuous ("size", "Size", 0, 1, 0.5f, "%", lin, "REVERB"),
        continuous ("preDelayMs", "Pre-Delay", 0, 250, 10, "ms", lin, "REVERB"),
        continuous ("tone", "Tone", 0, 1, 0.5f, "", lin, "REVERB"),
        continuous ("lowDecay", "Low Decay", 0, 1, 0.5f, "%", lin, "REVERB"),
        continuous ("character", "Character", 0, 1, 0, "%", lin, "REVERB"),
        continuous ("width", "Width", 0, 1, 1, "%", lin, "REVERB"),
        continuous ("mix", "Mix", 0, 1, 0.25f, "%", lin, "REVERB"),
    };
    return t;
}

// The division names must stay in step with the table in delayDivisionBeats, which is read by the
// same index. The default of 6 is 1/8D, or 0.75 beats; at 120 beats per minute that is 375 ms, the
// same as the default time.
EffectType delay()
{
    EffectType t { "delay", "Delay", "Delay", "Stereo / ping-pong delay, tempo synced", 1, { "DELAY" }, {} };
    t.params = {
        toggle ("sync", "Tempo Sync", 1, "DELAY"),
        choice ("division", "Division", 6,
                { "1/32", "1/16T", "1/16", "1/16D", "1/8T", "1/8", "1/8D", "1/4T", "1/4", "1/4D", "1/2", "1/1" }, "DELAY"),
        continuous ("timeMs", "Time", 1, 2000, 375, "ms", log, "DELAY"),
        continuous ("feedback", "Feedback", 0, 0.95f, 0.35f, "%", lin, "DELAY"),
        toggle ("pingPong", "Ping-Pong", 0, "DELAY"),
        continuous ("tone", "Tone", 0, 1, 0.5f, "", lin, "DELAY"),
        continuous ("mix", "Mix", 0, 1, 0.3f, "%", lin, "DELAY"),
    };
    return t;
}
} // namespace

// Takes a double and returns a float that the parameter can hold. NaN and infinities give the
// default, since clamping has no sensible answer for NaN.
float ParamDescriptor::normalise (double value) const
{
    if (! std::isfinite (value))
        return defaultValue;

    switch (kind)
    {
        case ParamKind::choice:
        {
            // With three choices the last index is 2, so 1.5 rounds to 2 and 7 is cut to 2. An
            // empty list counts as having last index 0, which avoids the unsigned size wrapping
            // below zero.
            const auto last = choices.empty() ? 0.0 : (double) (choices.size() - 1);
            const auto rounded = std::round (value);  // halves away from zero
            if (rounded <= 0.0)
                return 0.0f;  // also turns -0.4 into 0, not -0
            return (float) (rounded > last ? last : rounded);
        }
        case ParamKind::toggle:
            // Anything from 0.5 up is on, so values outside 0 to 1 need no clamping of their own.
            return value >= 0.5 ? 1.0f : 0.0f;
        case ParamKind::continuous:
            break;
    }
    // Clamped before the conversion: a double beyond the float range has no float value.
    return (float) juce::jlimit ((double) min, (double) max, value);
}

// One value per parameter in the order of the list, so a position from paramIndex can be used on
// the result.
std::vector<float> EffectType::defaultParameters() const
{
    std::vector<float> values;
    values.reserve (params.size());
    for (const auto& p : params)
        values.push_back (p.defaultValue);
    return values;
}

// The match is exact, including case. The answer is -1 when nothing matches, so check it before
// using it as an index.
int EffectType::paramIndex (const juce::String& paramId) const
{
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].id == paramId)
            return (int) i;
    return -1;
}

// Built on the first call and never changed afterwards, so references and pointers into it stay
// good while the program runs.
const std::vector<EffectType>& effectCatalogue()
{
    static const std::vector<EffectType> catalogue { osken(), stereoFilter(), distortion(), chorus(), reverb(), delay() };
    return catalogue;
}

// The pointer leads into the shared catalogue, so the caller must not delete it. An unknown id
// gives null.
const EffectType* findEffectType (const juce::String& id)
{
    for (const auto& type : effectCatalogue())
        if (type.id == id)
            return &type;
    return nullptr;
}

// The ids are written out here and not read from the catalogue, so a new effect counts as not
// time-based until it is added to this line.
bool isTimeBasedEffect (const juce::String& kind) { return kind == "delay" || kind == "chorus" || kind == "reverb"; }

// A quarter note is one beat, a dotted note lasts one and a half times its plain length and a
// triplet two thirds. So 1/8 is 0.5, 1/8D is 0.75 and 1/8T is one third. An index outside the
// table gives 0, which is not a usable length, so callers should test for it.
double delayDivisionBeats (int divisionIndex)
{
    static constexpr std::array<double, 12> beats { 0.125, 1.0 / 6.0, 0.25, 0.375, 1.0 / 3.0, 0.5,
                                                    0.75, 2.0 / 3.0, 1.0, 1.5, 2.0, 4.0 };
    if (divisionIndex < 0 || divisionIndex >= (int) beats.size())
        return 0.0;
    return beats[(size_t) divisionIndex];
}

} // namespace marrowick::lab
