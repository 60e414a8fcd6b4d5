// The files a run writes (the failure record, the engine run's report, JSON and plain text): their
// exact text, and that each replaces its target whole.
#include "FakeRunEnding.h"

#include "proof/FixtureSeed.h"
#include "proof/RunFailure.h"
#include "proof/RunFiles.h"
#include "proof/RunTable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// Returns the raw bytes, so a byte-order mark at the start stays visible to the test;
// loadFileAsString would strip it.
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}
} // namespace

TEST (RunFailureRecord, IsOneLineOfJsonWithTheMessageEscaped)
{
    qvtest::TempDir temp;
    RunState state;
    state.labRunFolder = temp / "out/lab";
    prooftest::FakeRunEnding ending;
    // The message holds three characters that JSON has to escape: double quotes, one real
    // backslash and one real line feed.
    failLabRun (state, ending, "Two-clip import failed: \"metallic_hit.wav\" is \\ not\na WAV");

    const auto file = state.labRunFolder.getChildFile ("lab-proof.json");
    const auto text = file.loadFileAsString();
    // The expected text is escaped twice, once for JSON and once for C++. The file's \" is written
    // \\\" here, its doubled backslash becomes four, and its two characters \n become \\n.
    EXPECT_EQ (text, "{\"passed\":false,\"error\":\"Two-clip import failed: \\\"metallic_hit.wav\\\" is \\\\ not\\na WAV\"}");
    // A raw line feed would split the record over two lines. The check also rules out a line end
    // after the closing brace.
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_FALSE (text.containsChar ('\r'));
    // Parsing the file back must give the message as it was passed in, so the escaping loses
    // nothing.
    const auto parsed = juce::JSON::parse (text);
    EXPECT_EQ (parsed["passed"], juce::var (false));
    EXPECT_EQ (parsed["error"].toString(), "Two-clip import failed: \"metallic_hit.wav\" is \\ not\na WAV");
    // A failed lab run hands over exit value 1 once and asks to quit once.
    EXPECT_EQ (ending.returnValues, std::vector<int> { 1 });
    EXPECT_EQ (ending.quitRequests, 1);
}

TEST (RunFiles, ReplaceTheirTargetAndNeverAppend)
{
    qvtest::TempDir temp;
    const auto target = temp / "lab-proof.json";
    // 200 copies of 11 characters make 2200, longer than the new report. A write that started at
    // the top without truncating would leave old text at the end, and an appending one would leave
    // it at the front.
    ASSERT_TRUE (target.replaceWithText (juce::String::repeatedString ("old report ", 200)));

    // The object is reference counted and the var made from it below takes ownership, so nothing
    // here deletes it.
    auto* report = new juce::DynamicObject();
    report->setProperty ("passed", true);
    report->setProperty ("ratio", 1.0 / 3.0);
    // The two bytes c3 a9 are one accented letter in UTF-8. They need CharPointer_UTF8, because
    // juce::String takes a plain char pointer to be ASCII.
    report->setProperty ("name", juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")));
    const juce::var value (report);
    ASSERT_TRUE (writeRunJson (target, value));
    const auto first = bytesOf (target);
    // The second write goes over the first one's output, so appending or any content that varies
    // from write to write would show in the bytes.
    ASSERT_TRUE (writeRunJson (target, value));
    EXPECT_EQ (bytesOf (target), first) << "a second write leaves the same bytes";

    const auto text = target.loadFileAsString();
    EXPECT_FALSE (text.contains ("old report"));
    EXPECT_EQ (text, runJsonText (value));
    // Multi-line with "\r\n" only, UTF-8 without a byte-order mark, the property order kept.
    EXPECT_TRUE (text.contains ("\r\n"));
    // containsAnyOf reads its argument as a set of characters. With the pairs removed, one lone
    // carriage return or line feed is enough to fail.
    EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n"));
    // A UTF-8 byte-order mark is EF BB BF, so the first byte alone tells.
    EXPECT_NE ((juce::uint8) first[0], 0xef);
    EXPECT_LT (text.indexOf ("\"passed\""), text.indexOf ("\"ratio\""));
    // Only the first fifteen decimals are fixed; the number may go on after them.
    EXPECT_TRUE (text.contains ("0.333333333333333")) << text;
    EXPECT_EQ (juce::JSON::parse (text)["name"].toString(), juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")));
    // Nothing is left beside it.
    EXPECT_EQ (temp.file().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    // The count above leaves hidden files out, so names that begin with a dot are looked for
    // separately.
    EXPECT_EQ (temp.file().getNumberOfChildFiles (juce::File::findFiles, ".*"), 0);
}

TEST (RunFiles, MakeTheFolderTheyWriteInto)
{
    qvtest::TempDir temp;
    // The test makes neither a nor b, so the write has to create both levels.
    const auto target = temp / "a/b/note.txt";
    ASSERT_TRUE (writeRunText (target, "no line end"));
    // The text has 11 characters of one byte each, so a size of 11 means that no line end and no
    // byte-order mark was added.
    EXPECT_EQ (target.getSize(), 11);
}

TEST (EngineRunEnd, WritesTheReportInItsOrderAndEndsTheRun)
{
    qvtest::TempDir temp;
    // `passed` is the verdict handed to finishEngineRun, `reportsPassed` the one expected in the
    // report. They differ in the second row, where a single noted failure turns a passing verdict
    // into a failed run.
    struct Case
    {
        bool passed;
        juce::StringArray failures;
        bool reportsPassed;
    };
    const Case cases[] = {
        { true, {}, true },
        { true, { "no Library change (nothing kept)" }, false },
        { false, {}, false },
    };
    for (const auto& c : cases)
    {
        RunState state;
        // The three cases share one folder, so the second and third also have to replace the
        // report of the case before.
        state.engineRunFolder = temp / "engine";
        state.engineRunStage = 3;
        // The start of 1000 and the end of 3500 passed below are 2500 apart and come out as 2.5
        // seconds, so both are in milliseconds.
        state.engineRunStart = 1000.0;
        state.engineRunFailures = c.failures;
        state.engineRunReport = new juce::DynamicObject();
        // A property that a step has already put in the report must stay ahead of those the ending
        // adds.
        state.engineRunReport->setProperty ("candidateIds", juce::Array<juce::var> { "a", "b" });
        SessionView view;
        view.statusLine = "Engine ready";
        view.failureMessage = "";
        prooftest::FakeRunEnding ending;
        finishEngineRun (state, ending, view, c.passed, "CREATE -> REVIEW -> ADD AS TRACK", 3500.0);

        const auto report = juce::JSON::parse (state.engineRunFolder.getChildFile ("lab-engine-proof.json"));
        auto* object = report.getDynamicObject();
        ASSERT_NE (object, nullptr);
        juce::StringArray keys;
        for (const auto& p : object->getProperties())
            keys.add (p.name.toString());
        EXPECT_EQ (keys.joinIntoString (","), "candidateIds,passed,message,failures,engineStatus,engineError,elapsedSec");
        EXPECT_EQ ((bool) report["passed"], c.reportsPassed);
        EXPECT_EQ (report["failures"].toString(), c.failures.joinIntoString ("; "));
        EXPECT_EQ (report["engineStatus"].toString(), "Engine ready");
        EXPECT_DOUBLE_EQ ((double) report["elapsedSec"], 2.5);
        // The stage was 3 before the call; ending the run puts it back to 0.
        EXPECT_EQ (state.engineRunStage, 0);
        // A passing run asks to quit without setting a return value; a failed one sets 1 first or
        // last, but just once.
        EXPECT_EQ (ending.returnValues, c.reportsPassed ? std::vector<int> {} : std::vector<int> { 1 });
        EXPECT_EQ (ending.quitRequests, 1);
    }
}

TEST (EngineRunEnd, StartsAReportWhenTheRunEndedBeforeItsFirstStep)
{
    qvtest::TempDir temp;
    RunState state;
    state.engineRunFolder = temp / "not-yet";
    state.engineRunStage = 1;
    prooftest::FakeRunEnding ending;
    // Unlike the test above, no report object is put in the state and the folder is not made
    // beforehand. The ending has to supply both, and still return 1.
    finishEngineRun (state, ending, {}, false, "Deadline exceeded at step 1: ", 10.0);
    EXPECT_TRUE (state.engineRunFolder.getChildFile ("lab-engine-proof.json").existsAsFile());
    EXPECT_EQ (ending.returnValues, std::vector<int> { 1 });
}

TEST (ProgramRunTable, SetsEveryEntryAndNamesTheRunsItDoesNotHold)
{
    const auto table = programRunTable();
    EXPECT_TRUE (table.unsetEntries().isEmpty()) << table.unsetEntries().joinIntoString (", ");
    EXPECT_EQ (notBuiltMessage ("LAB render run"), "LAB render run is not built in this program.");
    // A default table has no entry set, so this list fixes both the names and their order.
    RunTable empty;
    EXPECT_EQ (empty.unsetEntries().joinIntoString (","), "labRender,engineStep,deviceRun,dropCheck,labProof,preview");
}

TEST (FixtureSeed, WrapsAsThirtyTwoBitIntegerAndSignExtends)
{
    // The seed is frame * 7919 + 17, cut to 32 bits and read as signed. Frame 271200 gives
    // 2147632817, which less 2^32 is -2147334479; frame 600000 gives 4751400017, which less 2^32
    // is 456432721. The last row does the sum in unsigned arithmetic, where wrapping is defined.
    const std::pair<int64_t, int64_t> cases[] = {
        { 0, 17 },
        { 1, 7936 },
        { 271000, 2146049017 },           // still below 2^31
        { 271200, -2147334479 },          // past 2^31 - 1: the negative half
        { 600000, 456432721 },            // past 2^32: wrapped round
        { 326339, (int64_t) (int32_t) (uint32_t) (326339u * 7919u + 17u) },
    };
    for (const auto& [frame, seed] : cases)
        EXPECT_EQ (fixtureNoiseSeed (frame), seed) << "frame " << frame;
    // The same frame gives the same noise sample on every run.
    EXPECT_EQ (juce::Random (fixtureNoiseSeed (300000)).nextFloat(), juce::Random (fixtureNoiseSeed (300000)).nextFloat());
}
