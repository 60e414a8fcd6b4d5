/*
 * Checks the decisions behind the sound preview as plain values, without playing anything.
 * planPreviewSelection picks the file and key to load and carries the position and playing state
 * along; once the length is known, resumeAfterLoad turns those into a seek and a play.
 * selectSoundStep decides what selecting a sound does to the one loaded, while effectiveDuration
 * gives the time axis on which waveformClickSeek places a click.
 */
#include "WorkbenchFixtures.h"

#include "braxel/workbench/PreviewControl.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// The id shows up later in the plan's key, as in "source:d0". An empty path gives an empty
// juce::File, which is how a source without a file is made.
GenerationSource sourceAt (const juce::String& id, const char* path, double duration)
{
    auto s = qvtest::sourceOf (duration);
    s.artifactId = id;
    s.file = juce::File (path);
    return s;
}
} // namespace

// RESULT and SOURCE keep the time and the playing state: the plan carries them to the report.
TEST (PreviewControl, SwitchingResultAndSourceResumesWhereItWas)
{
    const auto result = qvtest::sound ("a1");
    const auto draft = sourceAt ("d0", "/sounds/draft.wav", 2.0);
    const auto recorded = sourceAt ("r0", "/sounds/recorded.wav", 2.0);

    // With no recorded source the draft is taken. The prefix in its key keeps a source apart from
    // a result, whose key is the bare artifact id.
    auto toSource = planPreviewSelection (true, result, std::nullopt, draft, 2.5, true);
    ASSERT_TRUE (toSource.load);
    EXPECT_EQ (toSource.file, draft.file);
    EXPECT_EQ (toSource.key, "source:d0");
    EXPECT_TRUE (toSource.showsSource);
    EXPECT_FALSE (toSource.sourceFromRecord);
    EXPECT_EQ (toSource.previewSourceView, draft);
    // The 2.5 s passes through although the draft lasts 2.0 s: the plan does not compare them,
    // resumeAfterLoad does so later.
    EXPECT_EQ (toSource.resumePosition, 2.5);
    EXPECT_TRUE (toSource.resumePlaying);

    // A recorded source wins over the draft when both are given, so the key holds r0 and not d0.
    auto fromRecord = planPreviewSelection (true, result, recorded, draft, 1.0, false);
    EXPECT_TRUE (fromRecord.sourceFromRecord);
    EXPECT_EQ (fromRecord.file, recorded.file);
    EXPECT_EQ (fromRecord.key, "source:r0");

    // Both sources are passed here too, but for RESULT they must leave no trace in the plan, not
    // even in previewSourceView.
    auto toResult = planPreviewSelection (false, result, recorded, draft, 0.75, true);
    ASSERT_TRUE (toResult.load);
    EXPECT_EQ (toResult.key, result.artifactId);
    EXPECT_EQ (toResult.file, result.file);
    EXPECT_FALSE (toResult.showsSource);
    EXPECT_FALSE (toResult.sourceFromRecord);
    EXPECT_FALSE (toResult.previewSourceView.has_value());

    // The report: the 4 s result continues at 2.5 s, playing; the 2 s source is loaded at its end, silent.
    struct Case
    {
        double position;
        bool playing;
        double length;
        std::optional<double> seek;
        bool play;
    } cases[] { { 2.5, true, 4.0, 2.5, true }, { 2.5, true, 2.0, 2.5, false }, { 2.5, false, 4.0, 2.5, false },
                { 0.0, true, 3.0, 0.0, true }, { -1.0, true, 3.0, std::nullopt, false } };
    for (const auto& c : cases)
    {
        // The seek is not cut to the length: 2.5 s in a 2 s sound still seeks to 2.5 and only play
        // turns false. A negative position gives neither a seek nor play.
        const auto step = resumeAfterLoad (c.position, c.playing, c.length);
        EXPECT_EQ (step.seekTo, c.seek) << c.position << " " << c.length;
        EXPECT_EQ (step.play, c.play) << c.position << " " << c.length;
    }
}

TEST (PreviewControl, NothingLoadsWithoutSomethingToLoad)
{
    const auto draft = sourceAt ("d0", "/sounds/draft.wav", 2.0);
    EXPECT_FALSE (planPreviewSelection (false, std::nullopt, std::nullopt, draft, 0, false).load) << "nothing selected";
    EXPECT_FALSE (planPreviewSelection (false, qvtest::sound ("b2", false), std::nullopt, draft, 0, false).load) << "not on disk";
    // An empty draft has nothing to load, yet the view is still set, so it is present but equal to
    // a default source.
    const auto none = planPreviewSelection (true, qvtest::sound ("b2"), std::nullopt, GenerationSource {}, 0, false);
    EXPECT_FALSE (none.load);
    EXPECT_EQ (none.previewSourceView, GenerationSource {}) << "the draft becomes the source view all the same";
    // A recorded source without a file does not fall back to the draft. The plan still says the
    // source came from the record, and nothing loads.
    const auto fileless = planPreviewSelection (true, qvtest::sound ("b2"), sourceAt ("r0", "", 1.0), draft, 0, false);
    EXPECT_FALSE (fileless.load);
    EXPECT_TRUE (fileless.sourceFromRecord);
}

TEST (PreviewControl, ReselectingTheLoadedSoundRestartsIt)
{
    // Restart needs the loaded key to equal the selected id exactly; the source with the same id
    // is another sound.
    EXPECT_TRUE (selectSoundStep ("abc", "abc").restart);
    EXPECT_FALSE (selectSoundStep ("abc", "source:abc").restart);
    EXPECT_FALSE (selectSoundStep ("abc", "").restart);
    // Two empty keys are equal, but there is no sound to restart.
    EXPECT_FALSE (selectSoundStep ("", "").restart);
    EXPECT_TRUE (selectSoundStep ("abc", "").stopAndRewind);
}

// Clicks on the waveform area: the left edge is 0, outside the area nothing; in CONTINUE on a
// 6 s source with an end of 9 s the axis is 9 s long, so the middle is 4.5 s.
TEST (PreviewControl, WaveformClicksSeekAlongTheShownAxis)
{
    // Covers x from 100 to 500 and y from 50 to 130; the points in the table are chosen around
    // these edges.
    const juce::Rectangle<float> area (100.0f, 50.0f, 400.0f, 80.0f);
    PreviewStatus preview;
    preview.key = "source:d0";
    preview.showsSource = true;
    preview.lengthSec = 6.0;
    GenerationOptions continuing;
    continuing.operation = "continue";
    continuing.endSec = 9.0;
    const double axis = effectiveDuration (preview, continuing);
    EXPECT_EQ (axis, 9.0);

    struct Case
    {
        float x, y;
        double length;
        std::optional<double> seek;
    } cases[] { { 100.0f, 90.0f, 6.0, 0.0 }, { 300.0f, 90.0f, 6.0, 4.5 }, { 501.0f, 90.0f, 6.0, std::nullopt },
                { 99.0f, 90.0f, 6.0, std::nullopt }, { 300.0f, 20.0f, 6.0, std::nullopt }, { 300.0f, 90.0f, 0.0, std::nullopt } };
    // x = 300 lies (300 - 100) / 400 = 0.5 along the area, so the seek is 0.5 * 9 = 4.5 s; the
    // sound's own 6 s would give 3. A length of 0 gives no seek even though the axis is 9 s long.
    for (const auto& c : cases)
        EXPECT_EQ (waveformClickSeek ({ c.x, c.y }, area, c.length, axis), c.seek) << c.x << "," << c.y;

    auto text = continuing;
    text.operation = "text";
    EXPECT_EQ (effectiveDuration (preview, text), 6.0);
    preview.sourceFromRecord = true;
    EXPECT_EQ (effectiveDuration (preview, continuing), 6.0) << "a recorded source is shown as it is";
    preview.sourceFromRecord = false;
    // The axis does not become shorter than the sound: an end of 3 s leaves it at 6.
    continuing.endSec = 3.0;
    EXPECT_EQ (effectiveDuration (preview, continuing), 6.0);

    // The bar position is a fraction of the length: 0.25 * 8 = 2 s. Without a length there is no
    // time to seek to.
    EXPECT_EQ (seekBarSeek (0.25, 8.0), 2.0);
    EXPECT_EQ (seekBarSeek (0.25, 0.0), std::nullopt);
}

// A sound on disk is marked wanted once; one that is not is fetched quietly, once, while connected.
