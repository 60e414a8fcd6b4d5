/*
 * Checks how pitch, stretch, reverse, follow-tempo and bar-fit edits change a clip's length and
 * the descriptor kept in its processors array. The tests build a OneClip project, pass it to an
 * edit by clip id, and turn the result into a bool and an error string through qvtest::succeeded.
 * Accepted edits are judged by the new duration, the settings read back and the validity of the
 * project. Refused edits are judged by their exact sentence and by the project's text staying as
 * it was. Settings can be read back only while the clip holds a descriptor.
 */
#include "EditFixtures.h"

#include "model/ClipPlacement.h"
#include "model/PitchTimeEdits.h"
#include "model/ProjectOperations.h"
#include "model/ProjectQueries.h"
#include "model/ProjectValidation.h"
#include "support/ResultCheck.h"

#include "PitchTimeProvider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace marrowick::lab;
using namespace marrowick::lab::fixtures;

namespace
{
// One 48 kHz track with clip X over a 48000-frame window of a 48 kHz asset, starting at 0.
struct OneClip
{
    // Starts with neither a tempo nor a time signature, so tests that follow a tempo or fit to
    // bars have to set the tempo first.
    Project project = makeProject (48000, 1);
    juce::String x;

    // sourceFrames is both the source window and the plain timeline length, because asset and
    // project share one sample rate.
    explicit OneClip (int64_t sourceFrames = 48000)
    {
        addAsset (project, 'a', 48000, 1000000);
        x = placeClip (project, 0, 'a', 0, 0, sourceFrames);
    }

    // Looks the clip up afresh on each call and dereferences the result unchecked, so x must still
    // be in the project.
    const Clip& clip() const { return *findClip (project, x); }
    // value() throws when the clip has no pitch/time descriptor, which is the state of a fresh
    // clip and of one reset to identity settings.
    PitchTimeSettings settings() const { return pitchTimeSettings (clip()).value(); }

    void setTempo (double bpm)
    {
        // Writes the field directly, so no clip is re-timed by it; the tests call it before their
        // first edit.
        project.tempoBpm = bpm;
    }
};
} // namespace

TEST (PitchTimeEdits, DescriptorKeysInOrder)
{
    PitchTimeSettings settings;
    settings.pitchSemitones = 2;
    settings.sourceBpm = 120;
    settings.reverse = true;
    const auto descriptor = pitchTimeDescriptor (settings);
    ASSERT_EQ (descriptor.size(), 1);
    const auto& entry = descriptor[0];
    // No processorId was set above, yet the entry must come out with a UUID.
    EXPECT_TRUE (isUuidText (entry["processorId"].toString()));
    EXPECT_EQ (entry["algorithmId"].toString(), "drovelin-pt-offline");
    EXPECT_EQ (entry["version"].toString(), "0.1.0-p0");

    // A DynamicObject keeps its properties in insertion order, so walking them shows the order in
    // which the keys were written.
    juce::StringArray keys;
    for (const auto& property : entry.getDynamicObject()->getProperties())
        keys.add (property.name.toString());
    EXPECT_EQ (keys.joinIntoString (","), "processorId,algorithmId,version,bypass,parameters");

    keys.clear();
    for (const auto& property : entry["parameters"].getDynamicObject()->getProperties())
        keys.add (property.name.toString());
    EXPECT_EQ (keys.joinIntoString (","), "pitchSemitones,pitchCents,timeRatio,targetFrames,quality,provider,cacheKey,"
                                          "processedSha256,processedFrames,processedChannels,sourceBpm,reverse");
    // The provider names the pitch/time library and the version the build links.
    const auto libraryVersion = juce::String (marrowick::pitchTimeLibraryVersion);
    // containsOnly is true for an empty string, so isNotEmpty is what catches a missing version.
    EXPECT_TRUE (libraryVersion.isNotEmpty() && libraryVersion.containsOnly ("0123456789.")) << libraryVersion;
    EXPECT_EQ (entry["parameters"]["provider"].toString(), "rubberband-" + libraryVersion);
}

TEST (PitchTimeEdits, SettingsAndTheLengthsTheyGive)
{
    // Rows without a descriptor hold 0 for targetFrames and timeRatio, and those two are then not
    // compared.
    struct Case
    {
        const char* name;
        std::function<bool (OneClip&, juce::String&)> edit;
        int64_t duration;
        // Settings that change nothing leave an empty processors array. A source tempo alone is
        // enough to keep the descriptor, as the row with sourceBpm 90 at the plain length shows.
        bool hasDescriptor;
        // -1 means that no explicit target is stored and timeRatio gives the length: 48000 * 1.5 =
        // 72000. An explicit target decides the length by itself, so stretching to 96000 stores
        // 96000 and leaves timeRatio at 1.0.
        int64_t targetFrames;
        double timeRatio;
    } cases[] = {
        { "pitch only", [] (OneClip& f, juce::String& e) { PitchTimeSettings s; s.pitchSemitones = -5; return qvtest::succeeded (setPitchTime (f.project, f.x, s), e); }, 48000, true, -1, 1.0 },
        { "ratio", [] (OneClip& f, juce::String& e) { PitchTimeSettings s; s.timeRatio = 1.5; return qvtest::succeeded (setPitchTime (f.project, f.x, s), e); }, 72000, true, -1, 1.5 },
        { "identity clears", [] (OneClip& f, juce::String& e) { return qvtest::succeeded (setPitchTime (f.project, f.x, {}), e); }, 48000, false, 0, 0 },
        { "identity after a stretch restores the plain length", [] (OneClip& f, juce::String& e) {
              return qvtest::succeeded (stretchClip (f.project, f.x, {}, 96000), e) && qvtest::succeeded (setPitchTime (f.project, f.x, {}), e); }, 48000, false, 0, 0 },
        { "half", [] (OneClip& f, juce::String& e) { return qvtest::succeeded (stretchClip (f.project, f.x, {}, 24000), e); }, 24000, true, 24000, 1.0 },
        { "double", [] (OneClip& f, juce::String& e) { return qvtest::succeeded (stretchClip (f.project, f.x, {}, 96000), e); }, 96000, true, 96000, 1.0 },
        { "to the source length", [] (OneClip& f, juce::String& e) { return qvtest::succeeded (stretchClip (f.project, f.x, {}, 48000), e); }, 48000, false, 0, 0 },
        { "to the source length with a source tempo", [] (OneClip& f, juce::String& e) {
              PitchTimeSettings s; s.sourceBpm = 90; return qvtest::succeeded (stretchClip (f.project, f.x, s, 48000), e); }, 48000, true, -1, 1.0 },
        { "bypassed stretch keeps the plain length", [] (OneClip& f, juce::String& e) {
              PitchTimeSettings s; s.bypass = true; s.timeRatio = 2; return qvtest::succeeded (setPitchTime (f.project, f.x, s), e); }, 48000, true, -1, 2.0 },
        { "reverse", [] (OneClip& f, juce::String& e) { return qvtest::succeeded (setClipReverse (f.project, f.x, true), e); }, 48000, true, -1, 1.0 },
        { "stretch gesture", [] (OneClip& f, juce::String& e) { return qvtest::succeeded (stretchClipToLength (f.project, f.x, 60000), e); }, 60000, true, 60000, 1.0 },
    };
    for (const auto& c : cases)
    {
        OneClip f;
        // The fades fill the plain clip exactly, 30000 + 18000 = 48000, so the half-length row
        // passes only if the edit shortens them to fit 24000 frames.
        f.project.tracks[0].clips[0].fadeInFrames = 30000;
        f.project.tracks[0].clips[0].fadeOutFrames = 18000;
        juce::String error;
        ASSERT_TRUE (c.edit (f, error)) << c.name << ": " << error;
        EXPECT_EQ (f.clip().timelineDurationFrames, c.duration) << c.name;
        EXPECT_LE (f.clip().fadeInFrames + f.clip().fadeOutFrames, c.duration) << c.name;
        // Fatal on a mismatch, because settings() below would throw on a clip without a
        // descriptor.
        ASSERT_EQ (pitchTimeSettings (f.clip()).has_value(), c.hasDescriptor) << c.name;
        if (c.hasDescriptor)
        {
            EXPECT_EQ (f.settings().targetFrames, c.targetFrames) << c.name;
            EXPECT_EQ (f.settings().timeRatio, c.timeRatio) << c.name;
        }
        else
        {
            // Cleared means an empty array, not a void value; the project reader refuses
            // processors that are not an array.
            EXPECT_TRUE (f.clip().processors.isArray()) << c.name;
            EXPECT_EQ (f.clip().processors.size(), 0) << c.name;
        }
        // The ratio follows the length in use, so the bypassed row gives 1.0 here although its
        // stored timeRatio is 2.0.
        EXPECT_NEAR (stretchRatio (f.project, f.clip()), (double) c.duration / 48000.0, 1e-12) << c.name;
        expectValid (f.project);
    }
}

TEST (PitchTimeEdits, ReverseAndFollowingLeaveWhatTheyDoNotChange)
{
    OneClip f;
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (setClipReverse (f.project, f.x, true), error)) << error;
    const auto processorId = f.settings().processorId;
    const auto reversed = projectText (f.project);
    EXPECT_TRUE (qvtest::succeeded (setClipReverse (f.project, f.x, true), error));
    // Equal text means that the repeated request did not even make a new processorId.
    EXPECT_EQ (projectText (f.project), reversed);

    // A bypassed clip asked for its current flag comes back on.
    auto bypassed = f.settings();
    bypassed.bypass = true;
    ASSERT_TRUE (qvtest::succeeded (setPitchTime (f.project, f.x, bypassed), error)) << error;
    ASSERT_TRUE (qvtest::succeeded (setClipReverse (f.project, f.x, true), error)) << error;
    EXPECT_FALSE (f.settings().bypass);
    EXPECT_TRUE (f.settings().reverse);
    EXPECT_EQ (f.settings().processorId, processorId);

    // Turning following off keeps the stretch.
    ASSERT_TRUE (qvtest::succeeded (stretchClip (f.project, f.x, f.settings(), 72000), error)) << error;
    // No project tempo is set here: storing a source tempo with following off does not need one,
    // and the 72000-frame target stays instead of being worked out from 100 BPM.
    ASSERT_TRUE (qvtest::succeeded (setFollowTempo (f.project, f.x, 100.0, false), error)) << error;
    EXPECT_EQ (f.clip().timelineDurationFrames, 72000);
    EXPECT_EQ (f.settings().targetFrames, 72000);
    EXPECT_EQ (f.settings().sourceBpm, 100.0);
    EXPECT_FALSE (f.settings().followTempo);
    // The stretch above was given f.settings(), not fresh settings, so the reverse flag travelled
    // with it.
    EXPECT_TRUE (f.settings().reverse);
}

TEST (PitchTimeEdits, RenderedAudioMustMatchTheLength)
{
    OneClip f;
    PitchTimeSettings rendered;
    // 1.5 * 48000 source frames gives the 72000 that processedFrames has to equal; one frame less
    // is refused below.
    rendered.timeRatio = 1.5;
    rendered.cacheKey = "k";
    rendered.processedSha256 = assetId ('d');
    rendered.processedFrames = 72000;
    rendered.processedChannels = 2;
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (setPitchTime (f.project, f.x, rendered), error)) << error;
    EXPECT_EQ (f.settings().processedSha256, assetId ('d'));
    EXPECT_EQ (f.settings().processedChannels, 2);
    expectValid (f.project);

    const auto before = projectText (f.project);
    rendered.processedFrames = 71999;
    EXPECT_FALSE (qvtest::succeeded (setPitchTime (f.project, f.x, rendered), error));
    EXPECT_EQ (error, "The processed audio does not have the expected length.");
    EXPECT_EQ (projectText (f.project), before);

    // A new edit starts from the base and drops the render result.
    ASSERT_TRUE (qvtest::succeeded (stretchClipToLength (f.project, f.x, 50000), error)) << error;
    // Hash and key both go, since audio rendered for 72000 frames does not fit a 50000-frame clip.
    EXPECT_EQ (f.settings().processedSha256, "");
    EXPECT_EQ (f.settings().cacheKey, "");
}

TEST (PitchTimeEdits, ReplacedDescriptorKeepsNoForeignKeys)
{
    OneClip f;
    juce::DynamicObject::Ptr parameters = new juce::DynamicObject();
    // A non-zero pitch keeps these settings from being identity, which would clear processors and
    // leave no entry 0 to look at.
    parameters->setProperty ("pitchSemitones", 1.0);
    parameters->setProperty ("legacyKnob", 5);
    juce::DynamicObject::Ptr entry = new juce::DynamicObject();
    entry->setProperty ("processorId", newId());
    entry->setProperty ("algorithmId", "drovelin-pt-offline");
    entry->setProperty ("version", "0.1.0-p0");
    entry->setProperty ("bypass", false);
    entry->setProperty ("note", "old");
    entry->setProperty ("parameters", juce::var (parameters.get()));
    juce::Array<juce::var> entries;
    entries.add (juce::var (entry.get()));
    // Copying the array copies references to its objects, so the clip and entry now share one
    // DynamicObject.
    f.project.tracks[0].clips[0].processors = entries;

    juce::String error;
    // The old entry is read into plain settings and a new entry is built from those, so keys with
    // no matching setting are lost on the way.
    ASSERT_TRUE (qvtest::succeeded (setPitchTime (f.project, f.x, pitchTimeEditBase (f.clip())), error)) << error;
    const auto& stored = f.clip().processors[0];
    EXPECT_FALSE (stored.hasProperty ("note"));
    EXPECT_FALSE (stored["parameters"].hasProperty ("legacyKnob"));
    EXPECT_EQ ((double) stored["parameters"]["pitchSemitones"], 1.0);
    EXPECT_EQ (entry->getProperty ("note").toString(), "old");  // the shared old object is untouched
}

TEST (PitchTimeEdits, FollowingAndFittingToTheTempo)
{
    {
        OneClip f;
        f.setTempo (120);
        juce::String error;
        ASSERT_TRUE (qvtest::succeeded (setFollowTempo (f.project, f.x, 100.0, true), error)) << error;
        // One second at 100 BPM is 5/12 whole note; at 120 BPM that lasts 40000 frames.
        EXPECT_EQ (f.clip().timelineDurationFrames, 40000);
        EXPECT_TRUE (f.settings().followTempo);
        EXPECT_EQ (f.settings().sourceBpm, 100.0);
        expectValid (f.project);

        // The stretch gesture on a following clip finds the tempo the new length implies.
        ASSERT_TRUE (qvtest::succeeded (stretchClipToLength (f.project, f.x, 48000), error)) << error;
        // The length is source frames * sourceBpm / project tempo, so sourceBpm = 120 * 48000 /
        // 48000 = 120, up from 100.
        EXPECT_NEAR (f.settings().sourceBpm, 120.0, 1e-9);
        EXPECT_TRUE (f.settings().followTempo);
    }
    // At 120 BPM a quarter note is 24000 frames. Two 4/4 bars are 8 * 24000 = 192000, and one 6/8
    // bar is 6 * 12000 = 72000. Against the 120000-frame source that is 1.6 and 0.6 times the
    // length, so the source tempo comes out as 120 * 1.6 = 192 and 120 * 0.6 = 72.
    struct Case
    {
        int numerator, denominator;
        double bars;
        int64_t length;
        double sourceBpm;
    } fits[] = { { 4, 4, 2, 192000, 192.0 }, { 6, 8, 1, 72000, 72.0 } };
    for (const auto& c : fits)
    {
        // The longer source keeps both fits inside the 50-200 % range; 192000 frames would be 400
        // % of the usual 48000.
        OneClip f (120000);
        f.setTempo (120);
        f.project.numerator = c.numerator;
        f.project.denominator = c.denominator;
        f.project.hasTimeSignature = true;
        juce::String error;
        ASSERT_TRUE (qvtest::succeeded (fitClipToBars (f.project, f.x, c.bars), error)) << error;
        EXPECT_EQ (f.clip().timelineDurationFrames, c.length);
        EXPECT_TRUE (f.settings().followTempo);
        EXPECT_NEAR (f.settings().sourceBpm, c.sourceBpm, 1e-9);
        expectValid (f.project);
    }
    {
        // Without a time signature the grid is 4/4.
        OneClip f (120000);
        f.setTempo (120);
        // hasTimeSignature stays false, so this 3 has to be ignored: three quarters would last
        // 72000 frames, the 4/4 bar lasts 96000.
        f.project.numerator = 3;
        juce::String error;
        ASSERT_TRUE (qvtest::succeeded (fitClipToBars (f.project, f.x, 1), error)) << error;
        EXPECT_EQ (f.clip().timelineDurationFrames, 96000);
    }
}

TEST (PitchTimeEdits, Refusals)
{
    // The lambdas hold this id by reference, which works because it lives until the end of the
    // test.
    const auto missing = newId();
    struct Case
    {
        const char* name;
        // False leaves the project without a tempo. The row that fits a missing clip to zero bars
        // without a tempo breaks three rules at once and shows that the tempo is checked first.
        bool withTempo;
        // 24 semitones with 1 extra cent is already out of range, and a NaN source tempo is
        // refused even with following off.
        std::function<bool (OneClip&, juce::String&)> edit;
        // The percentage is rounded for display only: 23999 of 48000 frames prints as 50 % but is
        // still refused. Following 300 BPM at 120 gives 300 / 120 = 250 %; eight bars give 8 *
        // 96000 / 48000 = 1600 %.
        const char* sentence;
    } cases[] = {
        { "set on a missing clip", true, [&] (OneClip& f, juce::String& e) { return qvtest::succeeded (setPitchTime (f.project, missing, {}), e); }, "Clip no longer exists." },
        { "clear a missing clip", true, [&] (OneClip& f, juce::String& e) { return qvtest::succeeded (clearPitchTime (f.project, missing), e); }, "Clip no longer exists." },
        { "reverse a missing clip", true, [&] (OneClip& f, juce::String& e) { return qvtest::succeeded (setClipReverse (f.project, missing, true), e); }, "Clip no longer exists." },
        { "stretch a missing clip", true, [&] (OneClip& f, juce::String& e) { return qvtest::succeeded (stretchClip (f.project, missing, {}, 100), e); }, "Clip no longer exists." },
        { "gesture on a missing clip", true, [&] (OneClip& f, juce::String& e) { return qvtest::succeeded (stretchClipToLength (f.project, missing, 100), e); }, "Clip no longer exists." },
        { "follow a missing clip", true, [&] (OneClip& f, juce::String& e) { return qvtest::succeeded (setFollowTempo (f.project, missing, 100.0, true), e); }, "Clip no longer exists." },
        { "fit a missing clip", true, [&] (OneClip& f, juce::String& e) { return qvtest::succeeded (fitClipToBars (f.project, missing, 1), e); }, "Clip no longer exists." },
        { "too short", true, [] (OneClip& f, juce::String& e) { PitchTimeSettings s; s.targetFrames = 15; return qvtest::succeeded (setPitchTime (f.project, f.x, s), e); }, "That setting makes the clip too short." },
        { "49 %", true, [] (OneClip& f, juce::String& e) { return qvtest::succeeded (stretchClip (f.project, f.x, {}, 23520), e); }, "That length is 49 % of the original; the stretch range is 50-200 %." },
        { "201 %", true, [] (OneClip& f, juce::String& e) { return qvtest::succeeded (stretchClip (f.project, f.x, {}, 96480), e); }, "That length is 201 % of the original; the stretch range is 50-200 %." },
        { "just below half", true, [] (OneClip& f, juce::String& e) { return qvtest::succeeded (stretchClip (f.project, f.x, {}, 23999), e); }, "That length is 50 % of the original; the stretch range is 50-200 %." },
        { "under 16 frames", true, [] (OneClip& f, juce::String& e) { return qvtest::succeeded (stretchClipToLength (f.project, f.x, 15), e); }, "That length is 0 % of the original; the stretch range is 50-200 %." },
        { "pitch out of range", true, [] (OneClip& f, juce::String& e) { PitchTimeSettings s; s.pitchSemitones = 24; s.pitchCents = 1; return qvtest::succeeded (setPitchTime (f.project, f.x, s), e); }, "Clip pitch/time settings are out of range." },
        { "source tempo too low", true, [] (OneClip& f, juce::String& e) { return qvtest::succeeded (setFollowTempo (f.project, f.x, 19.99, true), e); }, "Source tempo must be between 20 and 400 BPM." },
        { "source tempo NaN", true, [] (OneClip& f, juce::String& e) { return qvtest::succeeded (setFollowTempo (f.project, f.x, std::nan (""), false), e); }, "Source tempo must be between 20 and 400 BPM." },
        { "follow without tempo", true, [] (OneClip& f, juce::String& e) { return qvtest::succeeded (setFollowTempo (f.project, f.x, std::nullopt, true), e); }, "Follow tempo needs the sound's own tempo." },
        { "follow without a project tempo", false, [] (OneClip& f, juce::String& e) { return qvtest::succeeded (setFollowTempo (f.project, f.x, 100.0, true), e); }, "Set a project tempo first: following needs one." },
        { "follow out of stretch range", true, [] (OneClip& f, juce::String& e) { return qvtest::succeeded (setFollowTempo (f.project, f.x, 300.0, true), e); }, "That length is 250 % of the original; the stretch range is 50-200 %." },
        { "fit without tempo", false, [&] (OneClip& f, juce::String& e) { return qvtest::succeeded (fitClipToBars (f.project, missing, 0), e); }, "Set a project tempo first: Fit uses its bars." },
        { "fit zero bars", true, [] (OneClip& f, juce::String& e) { return qvtest::succeeded (fitClipToBars (f.project, f.x, 0), e); }, "Choose a positive number of bars." },
        { "fit NaN bars", true, [] (OneClip& f, juce::String& e) { return qvtest::succeeded (fitClipToBars (f.project, f.x, std::nan ("")), e); }, "Choose a positive number of bars." },
        { "fit beyond the stretch range", true, [] (OneClip& f, juce::String& e) { return qvtest::succeeded (fitClipToBars (f.project, f.x, 8), e); }, "That length is 1600 % of the original; the stretch range is 50-200 %." },
    };
    for (const auto& c : cases)
    {
        OneClip f;
        if (c.withTempo)
            f.setTempo (120);
        // A neighbour that a longer clip would run into.
        placeClip (f.project, 0, 'a', 200000, 0, 1000);
        // The eight-bar row would run past the neighbour at frame 200000, so its sentence shows
        // that the stretch range is checked before the overlap.
        const auto before = projectText (f.project);
        juce::String error;
        EXPECT_FALSE (c.edit (f, error)) << c.name;
        EXPECT_EQ (error, c.sentence) << c.name;
        EXPECT_EQ (projectText (f.project), before) << c.name;
    }

    // An absurd length of a tiny clip still names a number.
    OneClip tiny (16);
    juce::String tinyError;
    // 100 * length / 16 is about 5.8e19, beyond int64, so the percentage stops at the largest
    // value, and at the smallest one below, instead of wrapping.
    EXPECT_FALSE (qvtest::succeeded (stretchClip (tiny.project, tiny.x, {}, std::numeric_limits<int64_t>::max()), tinyError));
    EXPECT_EQ (tinyError, "That length is 9223372036854775807 % of the original; the stretch range is 50-200 %.");
    EXPECT_FALSE (qvtest::succeeded (stretchClip (tiny.project, tiny.x, {}, std::numeric_limits<int64_t>::min()), tinyError));
    EXPECT_EQ (tinyError, "That length is -9223372036854775808 % of the original; the stretch range is 50-200 %.");

    OneClip blocked;
    // 90000 frames is 187.5 % and so within the stretch range, but the clip would then span the
    // neighbour at 60000 to 61000 completely.
    placeClip (blocked.project, 0, 'a', 60000, 0, 1000);
    const auto before = projectText (blocked.project);
    juce::String error;
    EXPECT_FALSE (qvtest::succeeded (stretchClip (blocked.project, blocked.x, {}, 90000), error));
    EXPECT_EQ (error, "That would cover a whole clip on this track. Only partial overlaps crossfade.");
    EXPECT_EQ (projectText (blocked.project), before);
}
