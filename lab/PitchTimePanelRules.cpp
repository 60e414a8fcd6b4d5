/*
 * Holds the decisions behind a pitch and time panel as functions that keep no changing state, so
 * the caller owns the edited settings and the last length. Stored settings become slider values,
 * slider moves are written back into the edited settings, and comparing these with the clip's
 * settings decides which controls are enabled. Further functions parse and word the source tempo,
 * and turn a clip with its settings into a render request, its cache key and a result line.
 */
#include "lab/PitchTimePanelRules.h"

#include "core/ValueText.h"
#include "lab/LabTexts.h"
#include "model/ProjectQueries.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{
namespace
{
juce::String signedWhole (double value, const char* unit)
{
    // The sign is taken after rounding, so 0.4 reads "0" and not "+0".
    const auto whole = (juce::int64) std::llround (value);
    return (whole > 0 ? "+" : "") + juce::String (whole) + unit;
}
} // namespace

// Bypass, source tempo and tempo following do not count here. Any target length from 0 up makes
// the settings not neutral, even with a ratio of 1.
bool isNeutralPitchTime (const PitchTimeSettings& s)
{
    return s.pitchSemitones == 0.0 && s.pitchCents == 0.0 && s.timeRatio == 1.0 && s.targetFrames < 0 && ! s.reverse;
}

// Compares exactly, and only these five fields: settings that differ just in bypass, followTempo
// or sourceBpm are equal here.
bool pitchTimeSettingsEqual (const PitchTimeSettings& a, const PitchTimeSettings& b)
{
    return a.pitchSemitones == b.pitchSemitones && a.pitchCents == b.pitchCents && a.timeRatio == b.timeRatio
           && a.targetFrames == b.targetFrames && a.reverse == b.reverse;
}

// Whole percents between 50% and 200%: 1.234 gives 1.23 and 3.0 gives 2.0. The finite check comes
// first because clamp would let a NaN through.
double snappedLengthValue (double ratio)
{
    if (! std::isfinite (ratio))
        return 1.0;
    return std::clamp (std::round (ratio * 100.0) / 100.0, 0.5, 2.0);
}

PitchTimeSliderValues pitchTimeSliderValues (const PitchTimeSettings* s, int64_t sourceFrames)
{
    PitchTimeSliderValues values;
    if (s == nullptr)
        return values;
    auto pitch = std::trunc (s->pitchSemitones);
    // The fraction of a semitone joins the cents: 2.5 st and 70 c give a pitch of 2 and a fine
    // value of 120, which the carry below turns into 3 and 20. Exactly 100 stays in the fine
    // value.
    auto fine = std::round ((s->pitchSemitones - pitch) * 100.0 + s->pitchCents);
    // FINE holds at most a semitone either way; what lies beyond it belongs to PITCH.
    const auto carried = std::trunc (fine / 100.0);
    if (std::abs (fine) > 100.0)
    {
        pitch += carried;
        fine -= carried * 100.0;
    }
    // Pitch beyond 24 semitones is cut off here and not moved back into the fine value.
    values.pitch = std::clamp (pitch, -24.0, 24.0);
    values.fine = fine;
    values.length = snappedLengthValue (s->targetFrames > 0 ? effectiveLengthRatio (*s, sourceFrames) : s->timeRatio);
    return values;
}

void applyPitchTimeSliders (PitchTimeSettings& edited, double& lastLength, const PitchTimeSliderValues& sliders)
{
    edited.pitchSemitones = sliders.pitch;
    edited.pitchCents = sliders.fine;
    // Length is written only when its slider has moved from lastLength. A stored ratio of 1.2345
    // shows as 1.23, so writing it on every call would lose the finer value, or a target length,
    // when only the pitch changes.
    if (std::abs (sliders.length - lastLength) > 1e-9)
    {
        edited.timeRatio = std::round (sliders.length * 100.0) / 100.0;
        // A target length takes precedence over the ratio in effectiveLengthRatio, so it has to be
        // cleared for the new ratio to count.
        edited.targetFrames = -1;
        edited.followTempo = false;
        lastLength = sliders.length;
    }
}

juce::String pitchValueText (const PitchTimeSettings* s)
{
    return s == nullptr ? juce::String ("--") : signedWhole (s->pitchSemitones, " st");
}

juce::String centsValueText (const PitchTimeSettings* s)
{
    return s == nullptr ? juce::String ("--") : signedWhole (s->pitchCents, " c");
}

// A target of 66150 frames from a source of 44100 gives 1.5. The lower bound of 1 keeps an empty
// source from dividing by zero.
double effectiveLengthRatio (const PitchTimeSettings& s, int64_t sourceFrames)
{
    return s.targetFrames >= 1 ? (double) s.targetFrames / (double) std::max<int64_t> (sourceFrames, 1) : s.timeRatio;
}

juce::String lengthValueText (const PitchTimeSettings* s, int64_t sourceFrames)
{
    if (s == nullptr)
        return "--";
    const auto percent = effectiveLengthRatio (*s, sourceFrames) * 100.0;
    const auto whole = std::round (percent);
    // Shows a decimal only when it matters: 125.03 reads "125%", 125.5 reads "125.5%".
    return (std::abs (percent - whole) < 0.05 ? juce::String ((juce::int64) whole) : juce::String (percent, 1)) + "%";
}

juce::String exploratoryZoneText()
{
    // The literal is split before "12" because a hex escape takes in every hex digit that follows
    // it.
    return juce::String (juce::CharPointer_UTF8 ("EXPLORATORY zone: outside 75-150% or beyond \xc2\xb1"
                                                 "12 st. Listen closely."));
}

// The first matching case wins: no clip, then the given info text, then the warning for extreme
// settings, then the general hint.
juce::String pitchTimeInfoLine (bool clipSelected, const juce::String& infoText, const PitchTimeSettings& edited)
{
    if (! clipSelected)
        return "Select a clip to change its pitch and length independently.";
    if (infoText.isNotEmpty())
        return infoText;
    if (isExtremePitchTime (edited))
        return exploratoryZoneText();
    return "Preview renders the settings; Apply puts them on the clip. The original audio is never changed.";
}

const std::array<int, 16>& sourceTempoPresets()
{
    static const std::array<int, 16> presets { 70, 80, 85, 90, 95, 100, 110, 120, 125, 128, 130, 140, 150, 160, 170, 174 };
    return presets;
}

// Reads the part before the first space, so "120 BPM" gives 120. Empty, malformed and zero input
// all return the default entry.
SourceTempoEntry parseSourceTempo (const juce::String& text)
{
    const auto trimmed = text.trim();
    SourceTempoEntry entry;
    if (trimmed.isEmpty())
        return entry;
    const auto number = trimmed.upToFirstOccurrenceOf (" ", false, false);
    // Only a number as a whole: "abc" or "12x" is no tempo.
    if (! number.containsOnly ("0123456789.") || number.isEmpty())
        return entry;
    const auto bpm = number.getDoubleValue();
    if (std::isfinite (bpm) && bpm > 0.0)
        entry = { false, bpm };
    return entry;
}

juce::String sourceTempoText (double bpm)
{
    if (! (bpm > 0.0))
        return {};
    auto text = juce::String (bpm, 2);
    // Zeros are trimmed only behind a decimal point, and the point stops the trim: "120.00"
    // becomes "120." and then "120", while "127.50" becomes "127.5".
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return text;
}

juce::String sourceTempoPlaceholder (std::optional<double> detected)
{
    if (detected.has_value() && *detected > 0.0)
        return sourceTempoText (*detected) + "?";
    return "BPM";
}

// Clearing changes something only if a positive tempo is stored; a new tempo always does when the
// clip has no settings yet.
bool sourceTempoChanges (const SourceTempoEntry& entry, const PitchTimeSettings* stored)
{
    if (entry.clearing)
        return stored != nullptr && stored->sourceBpm > 0.0;
    return stored == nullptr || entry.bpm != stored->sourceBpm;
}

juce::String sourceTempoStatus (const SourceTempoEntry& entry, bool follows)
{
    if (entry.clearing)
        return "Source tempo cleared.";
    return "Source tempo " + fixedText (entry.bpm, 2) + " BPM"
           + (follows ? ": the clip follows the project tempo from it." : ". Turn on Follow tempo to match the project tempo.");
}

PitchTimeControls pitchTimeControls (const PitchTimePanelFacts& f)
{
    PitchTimeControls c;
    const bool editable = f.clipSelected && ! f.busy;
    const bool neutral = isNeutralPitchTime (f.edited);
    const bool hasSettings = f.clipSettings.has_value();
    c.sliders = f.clipSelected;
    c.preview = editable && ! neutral;
    // A clip with settings can be given neutral ones, since that differs from what it holds. A
    // clip without settings needs an edit that is not neutral.
    c.apply = editable && (hasSettings ? ! pitchTimeSettingsEqual (f.edited, *f.clipSettings) : ! neutral);
    c.bypass = c.revert = editable && hasSettings;
    c.bypassTicked = hasSettings && f.clipSettings->bypass;
    c.ab = editable && (f.previewFileExists || ! neutral);
    if (f.auditionFileSet && f.previewPlaying)
        c.abText = f.side == AuditionSide::processed ? "A / B: NEW" : "A / B: ORIGINAL";
    c.sourceTempo = c.fit = c.follow = editable;
    c.followTicked = f.edited.followTempo;
    return c;
}

juce::String pitchTimeRenderSummary (const juce::String& prefix, const PitchTimeRender& render, int32_t projectRate)
{
    auto text = prefix + ": " + formatTime (render.frames, std::max (projectRate, 1), false);
    text += render.reused ? juce::String (" (cached)") : ", " + juce::String ((juce::int64) std::llround (render.elapsedMs)) + " ms";
    if (render.extreme)
        text += juce::String (juce::CharPointer_UTF8 ("  \xc2\xb7  EXPLORATORY: outside 75-150% or beyond \xc2\xb1"
                                                      "12 st"));
    // Only peaks above 1 get here, so the logarithm is positive and the fixed plus sign holds: a
    // peak of 2 reads +6.0 dBFS.
    if (renderSummaryIsProblem (render))
        text += juce::String (juce::CharPointer_UTF8 ("  \xc2\xb7  peaks reach +")) + juce::String (20.0 * std::log10 (render.peak), 1)
                + " dBFS (no limiter: lower the clip gain)";
    return text;
}

bool renderSummaryIsProblem (const PitchTimeRender& render)
{
    return render.peak > 1.0f;
}

// Gives no request without a clip or when the project lacks its asset, so callers must check the
// result.
std::optional<PitchTimeClipRequest> pitchTimeRequestFor (const Project& project, const Clip* clip, const PitchTimeSettings& settings)
{
    if (clip == nullptr || findAsset (project, clip->assetSha256) == nullptr)
        return std::nullopt;
    return PitchTimeClipRequest { clip->clipId, clip->assetSha256, clip->sourceInFrame, clip->sourceOutFrame, settings };
}

// Two requests with the same key count as the same render, so a new setting that alters the audio
// must be added here. Bypass, followTempo and sourceBpm are not part of the key, and ratios that
// agree to six decimals share one.
juce::String pitchTimeCacheKey (const PitchTimeClipRequest& r)
{
    const auto& s = r.settings;
    auto key = r.clipId + ":" + r.assetSha256 + ":" + juce::String (r.sourceIn) + ":" + juce::String (r.sourceOut) + ":"
               + juce::String (s.pitchSemitones) + ":" + juce::String (s.pitchCents) + ":" + juce::String (s.timeRatio, 6) + ":"
               + juce::String (s.targetFrames);
    return s.reverse ? key + ":rev" : key;
}
} // namespace marrowick::lab
