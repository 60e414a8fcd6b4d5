/*
 * Pins down the exact wording the timeline shows and the exact strings it accepts from a drag. The
 * text, ruler and colour tests call free functions and compare whole results, so a changed
 * rounding rule or separator fails here. The last test runs a real LabTimeline with the fake
 * workspace: hover calls move the ghost, a drop goes out through onDropSources, and the
 * workspace's drops list shows what arrived.
 */
#include "lab/TimelineFixtures.h"

#include "lab/LabTexts.h"
#include "lab/TimelineColours.h"
#include "lab/TimelineDrops.h"
#include "lab/TimelineTexts.h"
#include "visual/Palette.h"

#include <gtest/gtest.h>

using namespace qvtest::timeline;
namespace tl = marrowick::lab::timeline;

TEST (TimelineTexts, FormatsReadAsTheLabShowsThem)
{
    const auto project = makeTimelineProject();
    struct Case { juce::String actual; const char* expected; };
    // Where a value falls between two texts, the rows fix the rule. Levels of -119 dB and below
    // read as minus infinity, while -118.95 is still printed although it rounds to -119.0. Bar
    // counts and clock times are cut, not rounded: 4.7 gives 4 bars and 65.999 s gives 01:05. A
    // crossfade label needs more than 70 px, so 71 shows it and 70 leaves it empty.
    const Case cases[] = {
        { tl::dbText (-119.0), "-\xe2\x88\x9e dB" },
        { tl::dbText (-200.0), "-\xe2\x88\x9e dB" },
        { tl::dbText (-118.95), "-119.0 dB" },
        { tl::dbText (3.0), "+3.0 dB" },
        { tl::dbText (0.0), "0.0 dB" },
        { tl::dbText (-0.04), "0.0 dB" },
        { tl::dbText (0.04), "+0.0 dB" },  // positive under 0.05: still signed
        { tl::dbText (0.05), "+0.1 dB" },
        { tl::dbText (-6.25), "-6.3 dB" },
        { tl::panText (-0.25), "L 25" },
        { tl::panText (0.004), "C" },
        { tl::panText (1.0), "R 100" },
        { tl::channelName (project, uuid (102), true), "TRACK 03 \xc2\xb7 KEYS" },
        { tl::channelName (project, uuid (100), false), "TRACK 01" },
        { tl::channelName (project, "MASTER", true), "MASTER" },
        { tl::channelName (project, uuid (999), true), "" },
        { tl::signedSecondsText (-22050, 44100), "-0.500 s" },
        { tl::signedSecondsText (0, 44100), "+0.000 s" },
        { tl::barLengthText (0.25), "1/4 bar" },
        { tl::barLengthText (0.5), "1/2 bar" },
        { tl::barLengthText (1.0), "1 bar" },
        { tl::barLengthText (4.7), "4 bars" },
        { tl::clockText (65.999, false), "01:05" },
        { tl::clockText (65.256, true), "01:05.25" },
        { tl::timeText (&project, 62 * sr + 441), "1:02.010" },
        { tl::timeText (nullptr, -5), "0:00.000" },
        { tl::positionText (&project, true, sr), "0:01.000" },  // no tempo: the time
        { tl::playheadReadout (project, false, sr), "0:01.000 / 0:06.000" },
        { tl::crossfadeCurveText ("equal-power", "equal-power"), "EQ POWER" },
        { tl::crossfadeCurveText ("s-curve", "s-curve"), "S" },
        { tl::crossfadeCurveText ("linear", "linear"), "LINEAR" },
        { tl::crossfadeCurveText ("linear", "s-curve"), "MIXED" },
        { tl::crossfadeLabel ("equal-power", "equal-power", sr / 2, sr, 71.0f), "XF 500 ms EQ POWER" },
        { tl::crossfadeLabel ("equal-power", "linear", 441, sr, 300.0f), "XF 10 ms MIXED" },
        { tl::crossfadeLabel ("linear", "linear", sr / 2, sr, 70.0f), "" },
        { tl::crossfadeLabel ("s-curve", "s-curve", 60183, 44100, 200.0f), "XF 1365 ms S" },  // 1364.69 ms: whole ms
        { tl::crossfadeLabel ("linear", "linear", 22, 44100, 200.0f), "XF 0 ms LINEAR" },
        { marrowick::lab::fixedText (1364.69, 0), "1365" },
        { marrowick::lab::fixedText (-0.4, 0), "0" },
        { marrowick::lab::fixedText (2.5, 1), "2.5" },
    };
    // The expected texts hold UTF-8 bytes for the infinity sign and the middle dot. They must be
    // decoded explicitly, because juce::String takes a plain char pointer as ASCII.
    for (const auto& c : cases)
        EXPECT_EQ (c.actual, juce::String (juce::CharPointer_UTF8 (c.expected)));

    auto withTempo = project;
    withTempo.tempoBpm = 120.0;
    // At 120 BPM one second is two beats, so the position is the third beat of the first bar; bars
    // and beats count from 1 and ticks from 0.
    EXPECT_EQ (tl::positionText (&withTempo, true, sr), "1.3.000");
    EXPECT_EQ (tl::playheadReadout (withTempo, true, sr), "1.3.000   0:01.000");
}

// At 128 BPM and 44.1 kHz a beat lasts 20671.875 frames: the fifth beat's line rounds down to the
// frame before it, which reads as the end of the fourth. Its label is the line's own beat.
TEST (TimelineTexts, BarsRulerLabelsReadTheirLinesOwnBeatWhereverTheFrameRounds)
{
    const marrowick::lab::TempoGrid grid { 128.0, 4, 4 };
    const double rate = 44100.0;
    juce::StringArray beats;
    for (int line = 0; line < 9; ++line)
        beats.add (tl::barRulerLabel (grid, rate, line * 0.25, 0.25));
    EXPECT_EQ (beats.joinIntoString (" "), "1.1 1.2 1.3 1.4 2.1 2.2 2.3 2.4 3.1");

    struct Case { double wholeNotes, labelStep; const char* expected; };
    // The label step alone decides how much is shown. 1.125 whole notes is one bar plus half a
    // beat, which reads as tick 240, so a beat has 480 ticks.
    const Case cases[] = {
        { 5.0, 1.0, "6" },           // a bar or more apart: the bar alone
        { 5.0, 2.0, "6" },
        { 1.25, 0.25, "2.2" },       // a beat apart: bar and beat
        { 1.125, 0.125, "2.1.240" }, // under a beat: with the tick
        { 0.0, 1.0, "1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tl::barRulerLabel (grid, rate, c.wholeNotes, c.labelStep), c.expected) << c.wholeNotes << " / " << c.labelStep;

    // In 6/8 the bar is three quarters of a whole note and a beat an eighth.
    const marrowick::lab::TempoGrid sixEight { 97.0, 6, 8 };
    // One 6/8 bar is 0.75, so that position opens bar 2, and 0.875 is one eighth later. A step of
    // 0.125 is a full beat here and shows no tick, unlike in the 4/4 table above.
    EXPECT_EQ (tl::barRulerLabel (sixEight, 48000.0, 0.75, 0.75), "2");
    EXPECT_EQ (tl::barRulerLabel (sixEight, 48000.0, 0.875, 0.125), "2.2");
}

TEST (TimelineTexts, TrackColoursFollowTheirTokensAndTheTheme)
{
    using marrowick::visual::Theme;
    for (auto theme : { Theme::light, Theme::dark })
    {
        // The theme is global state, so it has to be installed before the colours are read. Of the
        // tokens checked, only orange differs between the two themes.
        marrowick::visual::installTheme (theme);
        EXPECT_EQ (tl::trackColour ("cyan"), juce::Colour (0xFF3FDBE6));
        EXPECT_EQ (tl::trackColour ("neutral"), juce::Colour (0xFFD3D6D5));
        EXPECT_EQ (tl::trackColour ("aqua"), juce::Colour (0xFF5CD0D8));
        EXPECT_EQ (tl::trackColour ("yellow"), juce::Colour (0xFFFFD325));
        EXPECT_EQ (tl::trackColour ("orange"), juce::Colour (theme == Theme::light ? 0xFFF75624 : 0xFFFF5925));
        EXPECT_EQ (tl::trackColour ("unknown"), tl::trackColour ("orange"));
        // Names match exactly: any other spelling is the accent as well.
        for (const auto* other : { "", "Cyan", "YELLOW", " aqua" })
            EXPECT_EQ (tl::trackColour (other), marrowick::visual::colour (marrowick::visual::Role::orange)) << other;
    }
    // The loop ends on dark; without this, later tests in the same process would run with that
    // theme.
    marrowick::visual::installTheme (Theme::light);
}

TEST (TimelineDrops, DescriptionsAndFileListsAreAcceptedOnlyInTheirExactForms)
{
    struct Case { const char* description; const char* reference; };
    // A matching prefix is case-sensitive and must open the string. An artifact keeps a shorter
    // prefix, so it can be told from a file, which becomes its bare path; anything else gives an
    // empty reference.
    for (const auto& c : { Case { "lab-artifact:abc", "artifact:abc" }, Case { "lab-file:/tmp/a b.wav", "/tmp/a b.wav" },
                           Case { "LAB-ARTIFACT:abc", "" }, Case { "Lab-file:/tmp/a.wav", "" }, Case { "lab-clip:123", "" },
                           Case { "lab-stem:123", "" }, Case { "mw-artifact:abc", "" }, Case { "xlab-file:/a.wav", "" } })
        EXPECT_EQ (tl::itemReference (c.description), c.reference) << c.description;
    EXPECT_EQ (tl::artifactIdOfItem ("artifact:abc"), "abc");
    EXPECT_EQ (tl::artifactIdOfItem ("Artifact:abc"), "");
    EXPECT_EQ (tl::artifactIdOfItem ("/tmp/artifact:abc"), "");

    // Unlike the drag prefixes, the extension is matched in any case, but it must be the last one
    // in the name. An empty list is refused too.
    EXPECT_TRUE (tl::isWavFileList ({ "/tmp/X.WAV" }));
    EXPECT_TRUE (tl::isWavFileList ({ "/tmp/a.wav", "/tmp/b.Wav" }));
    EXPECT_FALSE (tl::isWavFileList ({ "/tmp/a.wav", "/tmp/b.aif" })) << "one non-WAV name refuses the whole list";
    EXPECT_FALSE (tl::isWavFileList ({}));
    EXPECT_FALSE (tl::isWavFileList ({ "/tmp/a.wav.txt" }));
}

// The component's drop handling, driven through its own drag-hover operations.
TEST (TimelineDrops, TheHoverAsksTheLengthOnceAndTheDropLandsWhereTheGhostShowed)
{
    // JUCE's GUI side must be running before the first component exists. Declared first, this
    // object is also destroyed last, after the workspace and the timeline.
    juce::ScopedJuceInitialiser_GUI gui;
    LabTimeline timeline;
    // This is the size used in the geometry tests, so the same points mean the same frames and
    // lanes.
    timeline.setSize (1920, 1080);
    FakeTimelineWorkspace workspace (timeline);
    int asked = 0;
    // Replaces the callback the workspace has just bound, so it must come after the workspace is
    // built.
    timeline.getDragLength = [&asked] (const juce::String& item) {
        ++asked;
        return tl::artifactIdOfItem (item).isNotEmpty() ? 2 * sr : int64_t (sr);
    };
    const auto artifact = tl::itemReference ("lab-artifact:abc");
    timeline.setDragHover (artifact, { 1000, 110 });
    timeline.setDragHover (artifact, { 1010, 110 });
    EXPECT_EQ (asked, 1) << "the same item's length is asked once";
    EXPECT_TRUE (timeline.dropPreview().visible);
    EXPECT_EQ (timeline.dropPreview().lane, 0);

    timeline.setDragHover (artifact, { 570, 110 });
    EXPECT_EQ (timeline.dropPreview().lane, -1) << "over a taken spot: a new track";
    EXPECT_TRUE (timeline.dropPreview().hint.endsWith ("  NEW TRACK"));
    // The point is 2 s, inside clip 11, so the drop reports frame 88200 with an empty track id,
    // which asks for a new track. The workspace only records it, so the project is the same for
    // the drops that follow.
    timeline.dropItems ({ artifact }, { 570, 110 });
    EXPECT_FALSE (timeline.dropPreview().visible);
    ASSERT_EQ (workspace.drops.size(), 1u);
    EXPECT_EQ (workspace.drops[0].items, juce::StringArray { "artifact:abc" });
    EXPECT_EQ (workspace.drops[0].trackId, "");
    EXPECT_EQ (workspace.drops[0].frame, 88200);

    EXPECT_FALSE (timeline.isInterestedInFileDrag ({ "/tmp/a.wav", "/tmp/b.aif" }));
    EXPECT_TRUE (timeline.isInterestedInFileDrag ({ "/tmp/X.WAV" }));
    // y 180 falls in the second lane, which spans 152 to 218. x 1000 is 6.3 s, after clip 22 ends
    // at 5.5 s, so the spot is free.
    timeline.fileDragEnter ({ "/tmp/X.WAV" }, 1000, 180);
    EXPECT_EQ (timeline.dropPreview().lane, 1);
    timeline.fileDragExit ({ "/tmp/X.WAV" });
    EXPECT_FALSE (timeline.dropPreview().visible) << "leaving removes the ghost at once";
    // No ghost is showing any more, so the drop has to find its lane and frame from the position
    // passed in.
    timeline.filesDropped ({ "/tmp/X.WAV" }, 1000, 180);
    ASSERT_EQ (workspace.drops.size(), 2u);
    EXPECT_EQ (workspace.drops[1].trackId, uuid (101));
    EXPECT_EQ (workspace.drops[1].frame, 277830);
}
