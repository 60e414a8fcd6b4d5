/*
 * Exercises how generation settings are stored as JSON drafts, one per operation, and how changing
 * the operation swaps them. The first tests call the functions directly: a draft goes out through
 * writeModeDraft or saveModeDraft, and readModeDraft returns either the stored values or the
 * caller's fallback. The later tests drive setGenerationOptions and chooseLocalWav through
 * DraftSession, whose options, source, message and modeDrafts change in place. Order matters
 * there, because what an operation gets back depends on what was set before it was left.
 */
#include "session/OptionDrafts.h"

#include "core/JsonText.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

using namespace marrowick;

// The source fields are filled so that the test can tell removal from never having been set. The
// amount of 0.7 is no source field and has to survive the trip.
TEST (OptionDrafts, ModeDraftRoundTripIsTextOnly)
{
    ModeDraft d;
    d.prompt = "warm pad";
    d.durationSec = 8.5;
    d.variants = 2;
    d.options.operation = "inpaint";
    d.options.sourceArtifactId = juce::String::repeatedString ("c", 64);
    d.options.sourcePath = "/x.wav";
    d.options.sourceSha256 = juce::String::repeatedString ("d", 64);
    d.options.amount = 0.7;

    juce::StringArray keys;
    const auto written = writeModeDraft (d);
    for (const auto& p : written.getDynamicObject()->getProperties())
        keys.add (p.name.toString());
    // JUCE objects keep their properties in insertion order, so this string pins both the set of
    // keys and their order.
    EXPECT_EQ (keys.joinIntoString (","), "prompt,durationSec,variants,options");

    // Passing through JSON text covers number formatting and parsing too. The blank fallback has
    // no prompt, so a refused read cannot be mistaken for a good one.
    const auto read = readModeDraft (juce::JSON::parse (juce::JSON::toString (written)), ModeDraft());
    auto expected = d;
    expected.options = textOnlyOptions (d.options);
    EXPECT_EQ (read, expected);
    EXPECT_EQ (read.options.operation, "text");
    EXPECT_EQ (read.options.sourcePath, "");
    EXPECT_EQ (read.options.amount, 0.7);
}

TEST (OptionDrafts, InvalidStoredDraftGivesFallbackWhole)
{
    ModeDraft fallback;
    fallback.prompt = "fallback";
    fallback.variants = 1;
    // The count must be whole and from 1 to 4, so 0, 5 and 2.5 fail. The others have a length that
    // is too short or quoted, a prompt that is a number or absent, or a root that is not an
    // object.
    const char* texts[] = {
        R"({"prompt":"p","durationSec":4,"variants":5})",
        R"({"prompt":"p","durationSec":4,"variants":0})",
        R"({"prompt":"p","durationSec":4,"variants":2.5})",
        R"({"prompt":"p","durationSec":0.05,"variants":2})",
        R"({"prompt":"p","durationSec":"4","variants":2})",
        R"({"prompt":3,"durationSec":4,"variants":2})",
        R"({"durationSec":4,"variants":2})",
        R"([1])",
        R"(null)",
    };
    // Comparing the whole struct catches a partial repair: keeping the good prompt "p" and
    // replacing just the bad count would differ from the fallback's prompt.
    for (const auto* text : texts)
        EXPECT_EQ (readModeDraft (juce::JSON::parse (text), fallback), fallback) << text;

    // A length of 120 and a count of 4 are still accepted, and a draft without options gets
    // default options instead of being refused.
    const auto ok = readModeDraft (juce::JSON::parse (R"({"prompt":"p","durationSec":120,"variants":4})"), fallback);
    EXPECT_EQ (ok.prompt, "p");
    EXPECT_EQ (ok.durationSec, 120.0);
    EXPECT_EQ (ok.options, GenerationOptions());
}

// The count is taken only as an integer of 1 to 4 and the length only as a number, as the strict
// reader gives them from the saved file; no other value is converted.
TEST (OptionDrafts, StoredNumbersOutsideTheirTypesGiveTheFallback)
{
    ModeDraft fallback;
    fallback.prompt = "fallback";
    fallback.variants = 1;
    // Both members are raw JSON text spliced in without quotes, so a case that means a string
    // brings its own.
    struct Case
    {
        const char* variants;
        const char* durationSec;
    };
    // The first large counts would look valid if cut to 32 bits: 4294967298 is 2^32 + 2 and would
    // become 2, while 4294967297 and -4294967295 would both become 1. "4.0" and "1e0" are whole in
    // value but written as reals, which the count does not allow. From { "2", "1e300" } on, the
    // count is good and the length is the bad part.
    const Case cases[] = {
        { "4294967298", "4" }, { "4294967297", "4" }, { "-4294967295", "4" }, { "9223372036854775807", "4" },
        { "-1e19", "4" },      { "1e300", "4" },      { "2.5", "4" },         { "4.0", "4" },
        { "1e0", "4" },        { "-0", "4" },         { "-0.0", "4" },        { "\"2\"", "4" },
        { "\"NaN\"", "4" },    { "true", "4" },       { "null", "4" },        { "[2]", "4" },
        { "2", "1e300" },      { "2", "-1e19" },      { "2", "1e400" },       { "2", "-0" },
        { "2", "\"NaN\"" },    { "2", "\"Infinity\"" }, { "2", "\"4\"" },     { "2", "null" },
    };
    for (const auto& c : cases)
    {
        const auto text = juce::String (R"({"prompt":"p","variants":)") + c.variants + R"(,"durationSec":)" + c.durationSec + "}";
        juce::var value;
        juce::String error;
        // The text must parse, so that the fallback below is known to come from readModeDraft and
        // not from a broken document.
        ASSERT_TRUE (qvtest::succeeded (parseJsonText (text), value, error)) << text << ": " << error;
        EXPECT_EQ (readModeDraft (value, fallback), fallback) << text;
    }
}

TEST (OptionDrafts, ApplyPlayRecipeKeepsOutOfRangeValues)
{
    ModeDraft recipe;
    recipe.durationSec = 6.0;
    recipe.variants = 3;
    GenerationOptions o;
    o.operation = "variation";
    o.sourceArtifactId = juce::String::repeatedString ("e", 64);
    o.bpm = 100;
    // A length of 0.0 and a count of 9 are out of range, so the recipe keeps its 6.0 and 3, while
    // the prompt and options are still replaced.
    applyPlayRecipeOptions (recipe, "new prompt", 0.0, 9, o);
    EXPECT_EQ (recipe.prompt, "new prompt");
    EXPECT_EQ (recipe.durationSec, 6.0);
    EXPECT_EQ (recipe.variants, 3);
    // The options are reduced to text-only ones on the way in: the variation and its source id are
    // dropped, but bpm stays.
    EXPECT_EQ (recipe.options.operation, "text");
    EXPECT_EQ (recipe.options.sourceArtifactId, "");
    EXPECT_EQ (recipe.options.bpm, 100.0);

    // An empty prompt is a real value and overwrites the old one; it does not mean "keep" as an
    // out-of-range number does.
    applyPlayRecipeOptions (recipe, "", 2.0, 1, o);
    EXPECT_EQ (recipe.prompt, "");
    EXPECT_EQ (recipe.durationSec, 2.0);
    EXPECT_EQ (recipe.variants, 1);
}

TEST (OptionDrafts, SaveModeDraftStoresUnderOperationWithoutTouchingCopies)
{
    juce::var drafts; // not an object yet
    GenerationOptions o;
    o.operation = "variation";
    o.amount = 0.3;
    GenerationSource s;
    s.title = "take.wav";
    saveModeDraft (drafts, o, s);
    ASSERT_TRUE (drafts.isObject());
    EXPECT_EQ (static_cast<double> (drafts["variation"]["options"]["amount"]), 0.3);
    EXPECT_EQ (drafts["variation"]["source"]["title"].toString(), "take.wav");

    // Copying a juce::var that holds an object shares the object, so a save that wrote into it
    // would change this copy as well. The 0.3 still found here after the second save shows that it
    // does not.
    const auto earlier = drafts;
    o.amount = 0.9;
    saveModeDraft (drafts, o, s);
    EXPECT_EQ (static_cast<double> (drafts["variation"]["options"]["amount"]), 0.9);
    EXPECT_EQ (static_cast<double> (earlier["variation"]["options"]["amount"]), 0.3);

    o.operation = "inpaint";
    saveModeDraft (drafts, o, s);
    EXPECT_TRUE (drafts.hasProperty ("variation"));
    EXPECT_TRUE (drafts.hasProperty ("inpaint"));
}

#include "SessionFixtures.h"
#include "session/GenerationSourceAnalysis.h"
#include "session/OptionDraftsModeSwitch.h"
#include "support/TempDir.h"

namespace
{
// Adds a one-call operation switch to the shared fixture, sending the other options back unchanged
// as a caller with nothing else to alter would.
struct DraftSession : qvtest::SourceDraftFixture
{
    // Handed to setGenerationOptions, which can clear it; it starts true so that clearing shows.
    bool selectFirst = true;

    void switchTo (const char* operation, const juce::String& sourceId = {}, bool jobActive = false)
    {
        // The change is made on a copy because the call compares the new operation with the
        // current one to decide whether drafts are swapped. Writing to options first would hide
        // the switch.
        auto next = options;
        next.operation = operation;
        setGenerationOptions (host, draft, next, sourceId, jobActive, selectFirst);
    }
};
} // namespace

TEST (OptionDraftsModeSwitch, EachOperationKeepsItsDraftAcrossSwitches)
{
    DraftSession s;
    const auto takeA = s.dir / "a.wav";
    const auto takeB = s.dir / "b.wav";
    qvtest::writeBytes (takeA, qvtest::toneWav (1, 8000, 80000)); // 10 s
    qvtest::writeBytes (takeB, qvtest::toneWav (2, 8000, 160000)); // 20 s

    s.switchTo ("variation");
    ASSERT_TRUE (chooseLocalWav (s.host, s.draft, takeA));
    auto next = s.options;
    next.amount = 0.3;
    // Same operation, so this is a plain edit, and it puts 0.3 into the variation draft that is
    // checked after the later switches.
    setGenerationOptions (s.host, s.draft, next, {}, false, s.selectFirst);

    s.switchTo ("inpaint");
    EXPECT_EQ (s.source.file, takeA); // inpaint has no draft yet: the source carries over
    ASSERT_TRUE (chooseLocalWav (s.host, s.draft, takeB));
    next = s.options;
    next.startSec = 2;
    next.endSec = 5;
    setGenerationOptions (s.host, s.draft, next, {}, false, s.selectFirst);

    s.switchTo ("continue");
    EXPECT_EQ (s.options.startSec, 20.0); // fitted to the 20 s source carried over from inpaint
    EXPECT_EQ (s.options.endSec, 24.0);
    ASSERT_TRUE (chooseLocalWav (s.host, s.draft, takeA));
    // The start moves to the end of the new 10 s source, while the end stays at 24 from the
    // earlier fit.
    EXPECT_EQ (s.options.startSec, 10.0);
    EXPECT_EQ (s.options.endSec, 24.0);

    s.switchTo ("text");
    s.options.amount = 0.9; // what the UI sends is overridden by the stored draft

    s.switchTo ("variation");
    EXPECT_EQ (s.options.amount, 0.3);
    EXPECT_EQ (s.source.file, takeA);
    EXPECT_TRUE (s.source.valid);
    EXPECT_EQ (s.options.sourcePath, takeA.getFullPathName());

    // Region and source come back together: 2 to 5 with the 20 s take, not the 10 s take that
    // variation was using a moment ago.
    s.switchTo ("inpaint");
    EXPECT_EQ (s.options.startSec, 2.0);
    EXPECT_EQ (s.options.endSec, 5.0);
    EXPECT_EQ (s.source.file, takeB);
    EXPECT_EQ (s.options.sourceDurationSec, 20.0);

    s.switchTo ("continue");
    EXPECT_EQ (s.options.startSec, 10.0);
    EXPECT_EQ (s.options.endSec, 24.0);
    EXPECT_EQ (s.source.file, takeA);

    for (const char* op : { "text", "variation", "inpaint", "continue" })
        EXPECT_TRUE (s.modeDrafts[op].isObject()) << op;
    EXPECT_TRUE (s.selectFirst);
    EXPECT_EQ (s.host.dirtyDelays.back(), 500);
}

TEST (OptionDraftsModeSwitch, RestoredSourceIsReverified)
{
    DraftSession s;
    const auto take = s.dir / "a.wav";
    qvtest::writeBytes (take, qvtest::toneWav (1, 8000, 80000));
    s.switchTo ("variation");
    ASSERT_TRUE (chooseLocalWav (s.host, s.draft, take));
    s.switchTo ("text");
    // Same path, new content: 72000 samples at 8000 Hz make 9 s where the chosen file had 10 s.
    qvtest::writeBytes (take, qvtest::toneWav (1, 8000, 72000));
    s.switchTo ("variation");
    // The file stays named in the source but is marked invalid, and the message asks for a new
    // choice.
    EXPECT_EQ (s.source.file, take);
    EXPECT_FALSE (s.source.valid);
    EXPECT_EQ (s.message, "The selected source changed or became unavailable. Choose it again.");
}

TEST (OptionDraftsModeSwitch, SwitchWithSourceIdChoosesThatSound)
{
    DraftSession s;
    const auto id = s.host.addArtifact (qvtest::toneWav (1, 8000, 64000));
    s.switchTo ("inpaint", id, true);
    EXPECT_EQ (s.source.artifactId, id);
    EXPECT_EQ (s.options.sourceArtifactId, id);
    EXPECT_EQ (s.options.startSec, 0.0); // default region 0-4 fits the 8 s sound
    EXPECT_EQ (s.options.endSec, 4.0);
    // This switch was made with a job active, and it leaves the flag cleared.
    EXPECT_FALSE (s.selectFirst);

    // A sound that cannot be fetched: the inpaint options stay, without a source, with the message.
    s.switchTo ("text");
    s.host.records.clear();
    s.switchTo ("variation", juce::String::repeatedString ("7", 64));
    EXPECT_EQ (s.options.operation, "variation");
    // Comparing with a blank source shows that nothing of an earlier sound is left behind.
    EXPECT_EQ (s.source, GenerationSource());
    EXPECT_EQ (s.options.sourceArtifactId, "");
    EXPECT_EQ (s.message, "NOT FOUND");
}

TEST (OptionDraftsModeSwitch, UnchangedOperationAndRefusal)
{
    DraftSession s;
    const auto take = s.dir / "a.wav";
    qvtest::writeBytes (take, qvtest::toneWav (1, 8000, 80000));
    s.switchTo ("variation");
    ASSERT_TRUE (chooseLocalWav (s.host, s.draft, take));
    // A stale variation draft that must not be read while the operation stays the same.
    s.modeDrafts.getDynamicObject()->setProperty ("variation", juce::JSON::parse (R"({"options":{"amount":0.1}})"));
    const auto dirtyBefore = s.host.dirtyDelays.size();
    auto next = s.options;
    next.amount = 0.8;
    // The operation is unchanged, so the source id is ignored: the chosen file stays, although no
    // sound has this id. The planted 0.1 is not read but overwritten with 0.8, and the edit is
    // reported once.
    setGenerationOptions (s.host, s.draft, next, juce::String::repeatedString ("7", 64), false, s.selectFirst);
    EXPECT_EQ (s.options.amount, 0.8);
    EXPECT_EQ (s.source.file, take);
    EXPECT_EQ (static_cast<double> (s.modeDrafts["variation"]["options"]["amount"]), 0.8);
    EXPECT_EQ (s.host.dirtyDelays.size(), dirtyBefore + 1);

    // An unknown operation is refused with a message, and the current operation stays.
    next.operation = "remix";
    setGenerationOptions (s.host, s.draft, next, {}, false, s.selectFirst);
    EXPECT_EQ (s.message, "Choose a supported generation operation.");
    EXPECT_EQ (s.options.operation, "variation");
}
