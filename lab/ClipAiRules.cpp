/*
 * Turns the settings of an AI run on a clip into slider ranges, a prompt check, a refusal sentence
 * and finally the request. Results depend on the arguments alone; no state is kept between calls.
 * The check, the refusal and the request all pass the prompt through tempoHint, so the added tempo
 * counts towards the length limit. clipAiRequest tests neither the prompt's length nor the room
 * left, so clipAiRefusal has to be asked first.
 */
#include "lab/ClipAiRules.h"

#include "session/PromptInfo.h"

#include <cmath>

namespace marrowick::lab
{
juce::String tempoHint (const juce::String& prompt, double tempo)
{
    // The search ignores case and position, so "90bpm groove" keeps its own tempo.
    if (tempo <= 0.0 || prompt.containsIgnoreCase ("bpm"))
        return prompt;
    return prompt + ", " + tempoText (tempo) + " BPM";
}

ClipAiRanges clipAiRanges (double clipSec, double tempo, int beatsPerBar)
{
    ClipAiRanges r;
    const bool beats = tempo > 0.0;
    // At 120 BPM a unit is 0.5 s: a 2.1 s clip is 4.2 beats, floored to 4.0 on the 0.25 grid. A
    // clip shorter than one step still gets one step.
    r.unit = beats ? 60.0 / tempo : 1.0;
    r.step = beats ? 0.25 : 0.01;
    r.gap = beats ? 0.25 : 0.05;
    // A hair of tolerance so that 2 s at 120 BPM is 4 beats, not 3.75.
    r.regionMax = std::max (std::floor (clipSec / r.unit / r.step + 1.0e-9) * r.step, r.step);
    r.regionSuffix = beats ? " beats" : " s";
    // Negative for a clip over 120 s; the lower bounds below keep each maximum from falling under
    // its minimum.
    const double room = std::min (longestGenerationSec - clipSec, 30.0);
    if (beats)
    {
        // At least one beat keeps barSec above zero, which continueSliderValue divides by and
        // takes as the sign that the slider counts bars.
        r.barSec = std::max (beatsPerBar, 1) * 60.0 / tempo;
        r.continueMin = 1.0;
        // A 110 s clip leaves 10 s, which is 5 bars of 2 s. One bar is offered even when less
        // fits; clipAiRequest then cuts the end.
        r.continueMax = std::max (std::floor (room / r.barSec + 1.0e-9), 1.0);
        r.continueStep = 1.0;
        r.continueSuffix = " bars";
    }
    else
    {
        r.continueMin = shortestContinueSec;
        r.continueMax = std::max (room, shortestContinueSec);
        r.continueStep = 0.5;
        r.continueSuffix = " s";
    }
    return r;
}

double continueSliderValue (const ClipAiRanges& ranges, double continueSeconds)
{
    // Rounds to whole bars: 5 s with bars of 2 s is 2.5, so 3.
    if (ranges.barSec > 0.0)
        return juce::jlimit (ranges.continueMin, ranges.continueMax, std::round (continueSeconds / ranges.barSec));
    return juce::jlimit (ranges.continueMin, ranges.continueMax, continueSeconds);
}

LabClipAi withUsableRegion (LabClipAi settings, double clipSec)
{
    if (settings.regionStart >= settings.regionEnd)
    {
        settings.regionStart = clipSec / 3.0;
        settings.regionEnd = 2.0 * clipSec / 3.0;
    }
    return settings;
}

ClipAiPromptCheck clipAiPromptCheck (const juce::String& prompt, double tempo)
{
    const auto raw = PromptInfo::of (prompt);
    const auto hinted = PromptInfo::of (tempoHint (raw.text, tempo));
    const auto inRange = [] (int n) { return n >= 1 && n <= promptLimit; };
    ClipAiPromptCheck check;
    // A typed prompt out of range shows its own count, otherwise the count with the tempo is
    // shown.
    check.text = (inRange (raw.length) ? hinted : raw).statusText();
    if (raw.length != hinted.length)
        check.text << " (includes tempo)";
    // Both lengths matter: the hint would make an empty prompt look filled, and can push a prompt
    // near the limit over it.
    check.valid = inRange (raw.length) && inRange (hinted.length);
    return check;
}

juce::String clipAiRefusal (const LabClipAi& settings, double clipSec)
{
    const auto raw = PromptInfo::of (settings.prompt);
    if (raw.validationMessage().isNotEmpty())
        return raw.validationMessage();
    const auto hinted = PromptInfo::of (tempoHint (raw.text, settings.tempo));
    if (hinted.validationMessage().isNotEmpty())
        return hinted.validationMessage();
    // Sent as it stands, the region would be empty or run backwards.
    if (settings.mode == "continue" && longestGenerationSec - clipSec < shortestContinueSec)
        return "The clip is too long to continue: a continuation needs at least 0.5 s before 120 s.";
    return {};
}

LabGenerationRequest clipAiRequest (const LabClipAi& settings, const juce::String& sourceWav, double clipSec)
{
    LabGenerationRequest request;
    request.prompt = tempoHint (settings.prompt.trim(), settings.tempo);
    request.durationSec = clipSec;
    request.variants = juce::jlimit (1, 4, settings.count);
    auto& o = request.options;
    o.operation = settings.mode;
    o.sourcePath = sourceWav;
    o.sourceDurationSec = clipSec;
    o.amount = juce::jlimit (0.01, 1.0, settings.amount);
    // Any other model name is sent as empty.
    o.modelId = settings.model == "small-music" ? "small-music" : "";
    if (settings.mode == "inpaint")
    {
        o.startSec = settings.regionStart;
        o.endSec = settings.regionEnd;
    }
    else if (settings.mode == "continue")
    {
        o.startSec = clipSec;
        // A 118 s clip continued by 4 s ends at 120 s, not 122 s.
        o.endSec = std::min (clipSec + settings.continueSeconds, longestGenerationSec);
    }
    return request;
}

juce::String clipAiStartedText (const LabClipAi& settings)
{
    juce::String text = settings.mode == "inpaint"    ? "Regenerating the region of the clip"
                        : settings.mode == "continue" ? "Continuing the clip"
                                                      : "Making variations of the clip";
    return text + (settings.replace ? ": the first result replaces it." : ": results arrive below (REPLACE or + TRACK).");
}

juce::String clipAiHeading (const juce::String& trackName, double clipSec)
{
    return "AI ON " + trackName.toUpperCase() + " CLIP - " + juce::String (clipSec, 2) + " S";
}
} // namespace marrowick::lab
