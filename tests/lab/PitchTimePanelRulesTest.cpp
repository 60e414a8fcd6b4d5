/*
 * Checks the rules behind the pitch/time panel without opening the page: what the sliders, value
 * cells and info line show, how slider moves are written back to the settings, which controls are
 * enabled, and the texts and keys made from settings and renders. Settings are built by hand and
 * passed in, mostly by pointer, where null means a clip without any. The slider tests go both
 * ways, from settings to slider positions and back, since rounding in one direction must not alter
 * what is stored.
 */
#include "lab/PitchTimePanelRules.h"
#include "lab/PitchTimeSettingsKey.h"
#include "model/PitchTimeEdits.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;

namespace
{
// Fields not set here keep their defaults, which the later tests rely on: targetFrames is -1,
// meaning no explicit length, and followTempo is off.
PitchTimeSettings pitched (double semitones, double cents, double ratio = 1.0)
{
    PitchTimeSettings s;
    s.pitchSemitones = semitones;
    s.pitchCents = cents;
    s.timeRatio = ratio;
    return s;
}
} // namespace

// The sliders carry whole semitones out of the cents, so that what they show is the stored shift
// and a later move of either never changes the pitch unasked.
TEST (PitchTimePanelRulesTest, SlidersShowTheStoredShiftWithFineWithinASemitone)
{
    struct Case
    {
        double semitones, cents;
        double pitch, fine;
    };
    // Pitch and cents are added first and then split towards zero: 2.5 st and 90 c are 340 c,
    // shown as 3 and 40, and the negative case mirrors it as -3 and -40, not -4 and +60. Exactly
    // 100 c over 0 st stays on the fine slider.
    const Case cases[] = {
        { 2.5, 10, 2, 60 }, { 2.5, 90, 3, 40 }, { -2.5, -90, -3, -40 }, { 0, 100, 0, 100 },
        { 0, -100, 0, -100 }, { 1, 250, 3, 50 }, { -0.25, 0, 0, -25 }, { 5, 0, 5, 0 },
    };
    for (const auto& c : cases)
    {
        const auto settings = pitched (c.semitones, c.cents);
        const auto v = pitchTimeSliderValues (&settings, 48000);
        EXPECT_EQ (v.pitch, c.pitch) << c.semitones << " st " << c.cents << " c";
        EXPECT_EQ (v.fine, c.fine) << c.semitones << " st " << c.cents << " c";
        // The split may move cents between the sliders but must keep the total shift.
        EXPECT_DOUBLE_EQ (v.pitch + v.fine / 100.0, c.semitones + c.cents / 100.0);
    }
    // Without settings the sliders rest at neutral, and the source length of 0 plays no part.
    const auto none = pitchTimeSliderValues (nullptr, 0);
    EXPECT_EQ (none.pitch, 0.0);
    EXPECT_EQ (none.fine, 0.0);
    EXPECT_EQ (none.length, 1.0);
}

// LENGTH holds what its slider holds (0.01 steps): a PITCH move afterwards keeps a fitted clip's
// explicit length and tempo following; a LENGTH move rounds, clearing both.
TEST (PitchTimePanelRulesTest, LengthIsRememberedAsTheSliderHoldsIt)
{
    auto fitted = pitched (0, 0);
    fitted.targetFrames = 59259;  // 1.23456... of 48000
    fitted.followTempo = true;
    const auto synced = pitchTimeSliderValues (&fitted, 48000);
    EXPECT_DOUBLE_EQ (synced.length, 1.23);

    auto edited = fitted;
    // Holds the length the slider last showed. applyPitchTimeSliders compares against it to tell
    // whether LENGTH was moved, since the stored 1.2345625 would differ from the slider's 1.23
    // even when nobody touched it.
    double last = synced.length;
    applyPitchTimeSliders (edited, last, { 4, 0, synced.length });
    EXPECT_EQ (edited.pitchSemitones, 4.0);
    EXPECT_EQ (edited.targetFrames, 59259) << "a PITCH move keeps the fitted length";
    EXPECT_TRUE (edited.followTempo);

    // 1.237 differs from the remembered 1.23, so this is a LENGTH move: the ratio is rounded to
    // 1.24, while last keeps the unrounded 1.237 for the next comparison.
    applyPitchTimeSliders (edited, last, { 4, 0, 1.237 });
    EXPECT_DOUBLE_EQ (edited.timeRatio, 1.24);
    EXPECT_EQ (edited.targetFrames, -1);
    EXPECT_FALSE (edited.followTempo);
    EXPECT_DOUBLE_EQ (last, 1.237);

    // A zero-length source counts as one frame, in the slider as in the value cell.
    EXPECT_DOUBLE_EQ (pitchTimeSliderValues (&fitted, 0).length, 2.0);
    // The cell shows the ratio unclamped, 59259 frames over 1, whereas the slider stops at 2.0.
    EXPECT_EQ (lengthValueText (&fitted, 0), "5925900%");
    // NaN would pass through ordinary rounding and comparisons, so it must come back as the
    // neutral length.
    EXPECT_DOUBLE_EQ (snappedLengthValue (std::numeric_limits<double>::quiet_NaN()), 1.0);
}

TEST (PitchTimePanelRulesTest, ValueCellsAndTheInfoLine)
{
    const auto up = pitched (3, -20, 1.125);
    EXPECT_EQ (pitchValueText (&up), "+3 st");
    EXPECT_EQ (centsValueText (&up), "-20 c");
    EXPECT_EQ (lengthValueText (&up, 48000), "112.5%");
    // 124.99% rounds to 125.0 at one decimal, and the trailing zero is dropped.
    const auto almostWhole = pitched (0, 0, 1.2499);
    EXPECT_EQ (lengthValueText (&almostWhole, 48000), "125%");
    EXPECT_EQ (pitchValueText (nullptr), "--");
    EXPECT_EQ (lengthValueText (nullptr, 48000), "--");

    const auto hint = "Preview renders the settings; Apply puts them on the clip. The original audio is never changed.";
    EXPECT_EQ (pitchTimeInfoLine (true, {}, pitched (0, 0, 1.6)), exploratoryZoneText());
    // The literal is split after \xb1 because a hex escape takes in every hex digit that follows,
    // so the 12 would become part of it.
    EXPECT_EQ (exploratoryZoneText(), juce::String (juce::CharPointer_UTF8 (
                                          "EXPLORATORY zone: outside 75-150% or beyond \xc2\xb1" "12 st. Listen closely.")));
    // One cent above 12 st is already exploratory; exactly 12 st and exactly 75% in the next check
    // still are not.
    EXPECT_EQ (pitchTimeInfoLine (true, {}, pitched (12, 1)), exploratoryZoneText());
    EXPECT_EQ (pitchTimeInfoLine (true, {}, pitched (12, 0, 0.75)), hint);
    // A message hides the zone warning even at 160%, and with no clip selected the prompt below
    // wins over the message.
    EXPECT_EQ (pitchTimeInfoLine (true, "Rendering preview...", pitched (0, 0, 1.6)), "Rendering preview...");
    EXPECT_EQ (pitchTimeInfoLine (false, "Rendering preview...", {}), "Select a clip to change its pitch and length independently.");
}

TEST (PitchTimePanelRulesTest, SourceTempoReadsTheNumberBeforeTheFirstSpace)
{
    struct Case
    {
        const char* text;
        bool clearing;
        double bpm;
    };
    // The text up to the first space must be a number as a whole, so 12x does not read as 12.
    // Whatever gives no positive tempo counts as clearing, with bpm 0.
    const Case cases[] = {
        { "128 bpm", false, 128 }, { "  95.5 ", false, 95.5 }, { "174", false, 174 }, { "", true, 0 },
        { "   ", true, 0 },        { "bpm", true, 0 },         { "0", true, 0 },      { "-120", true, 0 },
        { "12x", true, 0 },
    };
    for (const auto& c : cases)
    {
        const auto entry = parseSourceTempo (c.text);
        EXPECT_EQ (entry.clearing, c.clearing) << c.text;
        EXPECT_EQ (entry.bpm, c.bpm) << c.text;
    }
    EXPECT_EQ (sourceTempoPresets().front(), 70);
    EXPECT_EQ (sourceTempoPresets().back(), 174);
    EXPECT_EQ (sourceTempoText (120.0), "120");
    // At most two decimals, without trailing zeros.
    EXPECT_EQ (sourceTempoText (97.456), "97.46");
    EXPECT_EQ (sourceTempoText (97.5), "97.5");
    EXPECT_EQ (sourceTempoText (0.0), "");
    EXPECT_EQ (sourceTempoPlaceholder (120.0), "120?");
    EXPECT_EQ (sourceTempoPlaceholder (std::nullopt), "BPM");

    // Only a real difference counts as a change: 128 over a stored 128 is none, and neither is an
    // empty entry when there are no settings to clear.
    auto stored = pitched (0, 0);
    stored.sourceBpm = 128;
    EXPECT_FALSE (sourceTempoChanges (parseSourceTempo ("128 bpm"), &stored));
    EXPECT_TRUE (sourceTempoChanges (parseSourceTempo ("130"), &stored));
    EXPECT_TRUE (sourceTempoChanges (parseSourceTempo (""), &stored));
    EXPECT_TRUE (sourceTempoChanges (parseSourceTempo ("128"), nullptr));
    EXPECT_FALSE (sourceTempoChanges (parseSourceTempo (""), nullptr));
    EXPECT_EQ (sourceTempoStatus (parseSourceTempo (""), false), "Source tempo cleared.");
    // The second argument is whether the clip follows the project tempo; it picks the ending of
    // the message.
    EXPECT_EQ (sourceTempoStatus (parseSourceTempo ("128"), true), "Source tempo 128.00 BPM: the clip follows the project tempo from it.");
    EXPECT_EQ (sourceTempoStatus (parseSourceTempo ("128"), false), "Source tempo 128.00 BPM. Turn on Follow tempo to match the project tempo.");
}

// Which controls act: busy leaves only the sliders; APPLY when the edit differs from the clip.
TEST (PitchTimePanelRulesTest, EnableRules)
{
    // bypassRevert is the expected state of two controls, bypass and revert, and others that of
    // source tempo, fit and follow. The sliders have no column, as they depend on the clip alone.
    struct Case
    {
        const char* name;
        bool clip, busy;
        PitchTimeSettings edited;
        std::optional<PitchTimeSettings> stored;
        bool preview, apply, bypassRevert, ab, others;
    };
    const auto up = pitched (3, 0);
    auto upFollowing = up;
    upFollowing.followTempo = true;
    // Two rows are easy to break. An edit that differs from the stored settings only in
    // followTempo leaves APPLY off. A neutral edit over stored settings keeps APPLY on but turns
    // preview and A/B off.
    const Case cases[] = {
        { "no clip", false, false, up, std::nullopt, false, false, false, false, false },
        { "neutral, no settings", true, false, {}, std::nullopt, false, false, false, false, true },
        { "edited, no settings", true, false, up, std::nullopt, true, true, false, true, true },
        { "as stored", true, false, up, up, true, false, true, true, true },
        { "as stored but following", true, false, upFollowing, up, true, false, true, true, true },
        { "differs from stored", true, false, pitched (4, 0), up, true, true, true, true, true },
        { "neutral over stored", true, false, {}, up, false, true, true, false, true },
        { "busy", true, true, pitched (4, 0), up, false, false, false, false, false },
    };
    for (const auto& c : cases)
    {
        PitchTimePanelFacts f;
        f.clipSelected = c.clip;
        f.busy = c.busy;
        f.edited = c.edited;
        f.clipSettings = c.stored;
        const auto r = pitchTimeControls (f);
        EXPECT_EQ (r.sliders, c.clip) << c.name;
        EXPECT_EQ (r.preview, c.preview) << c.name;
        EXPECT_EQ (r.apply, c.apply) << c.name;
        EXPECT_EQ (r.bypass, c.bypassRevert) << c.name;
        EXPECT_EQ (r.revert, c.bypassRevert) << c.name;
        EXPECT_EQ (r.ab, c.ab) << c.name;
        EXPECT_EQ (r.sourceTempo, c.others) << c.name;
        EXPECT_EQ (r.fit, c.others) << c.name;
        EXPECT_EQ (r.follow, c.others) << c.name;
    }

    // The edit is neutral and the clip has no settings, a state in which the table above expects
    // A/B off, so the existing preview file alone enables it here.
    PitchTimePanelFacts playing;
    playing.clipSelected = true;
    playing.previewFileExists = true;
    EXPECT_TRUE (pitchTimeControls (playing).ab) << "a preview file is there to play";
    EXPECT_EQ (pitchTimeControls (playing).abText, "A / B");
    playing.auditionFileSet = playing.previewPlaying = true;
    EXPECT_EQ (pitchTimeControls (playing).abText, "A / B: NEW");
    playing.side = AuditionSide::original;
    EXPECT_EQ (pitchTimeControls (playing).abText, "A / B: ORIGINAL");
    // The side is still original, but once playback stops the label no longer names it.
    playing.previewPlaying = false;
    EXPECT_EQ (pitchTimeControls (playing).abText, "A / B");
}

TEST (PitchTimePanelRulesTest, RenderSummary)
{
    PitchTimeRender render;
    render.frames = 66150;
    // 66150 frames at 44100 Hz are 1.5 s, and 41.6 ms is shown rounded to 42.
    render.elapsedMs = 41.6;
    render.peak = 0.5f;
    EXPECT_EQ (pitchTimeRenderSummary ("Preview", render, 44100), "Preview: 0:01.500, 42 ms");
    EXPECT_FALSE (renderSummaryIsProblem (render));
    render.reused = true;
    render.extreme = true;
    // Full scale is 1.0, so a peak of 1.5 is 20 x log10 (1.5), about +3.5 dBFS. A reused render
    // shows (cached) in place of its time.
    render.peak = 1.5f;
    EXPECT_EQ (pitchTimeRenderSummary ("Applied", render, 44100),
               juce::String (juce::CharPointer_UTF8 ("Applied: 0:01.500 (cached)  \xc2\xb7  EXPLORATORY: outside 75-150% or beyond "
                                                     "\xc2\xb1" "12 st  \xc2\xb7  peaks reach +3.5 dBFS (no limiter: lower the clip gain)")));
    EXPECT_TRUE (renderSummaryIsProblem (render));
}

TEST (PitchTimePanelRulesTest, KeysOfRequestsAndSettings)
{
    PitchTimeClipRequest request { "c1", "abc", 10, 2000, pitched (2.5, -3, 1.25) };
    // The ratio is written with six decimals, and the last field is the unset targetFrames.
    EXPECT_EQ (pitchTimeCacheKey (request), "c1:abc:10:2000:2.5:-3:1.250000:-1");
    request.settings.reverse = true;
    request.settings.bypass = true;  // plays no part in the sound
    // Reverse adds a suffix because it changes the audio. Bypass must stay out, or toggling it
    // would miss a render that could be reused.
    EXPECT_EQ (pitchTimeCacheKey (request), "c1:abc:10:2000:2.5:-3:1.250000:-1:rev");

    Clip clip;
    EXPECT_EQ (pitchTimeSettingsKey (clip), "none");
    auto settings = pitched (-1, 5, 0.8);
    settings.sourceBpm = 128;
    settings.followTempo = settings.bypass = true;
    clip.processors = pitchTimeDescriptor (settings);
    // Unlike the cache key, this one includes bypass: the two 1s are followTempo and bypass, so
    // toggling either gives a different key.
    EXPECT_EQ (pitchTimeSettingsKey (clip), "-1|5|0.800000|-1|128.000000|1|1|0");
}
