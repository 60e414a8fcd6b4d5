/*
 * Feeds generated WAV files to importWav and checks the returned result together with what is left
 * in the project's assets folder. A test writes its bytes to a temporary input folder, imports
 * them into a project folder beside it and compares the error sentence or the stored copy. Assets
 * are named by the SHA-256 of their content, and the tests lean on that: importing the same bytes
 * again finds the first copy, and a file can be planted under the name an import will look for.
 */
#include "audio/MediaImport.h"
#include "core/ContentId.h"
#include "platform/FileFaults.h"
#include "support/TempDir.h"
#include "support/WavCases.h"
#include "support/WavFixtures.h"

#include "support/FileFaultTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace marrowick;
using namespace marrowick::lab;
using qvtest::WavShape;

namespace
{
class MediaImportTest : public qvtest::FileFaultTest
{
protected:
    juce::File source (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        auto f = temp / ("in/" + name);
        f.getParentDirectory().createDirectory();
        f.replaceWithData (bytes.getData(), bytes.getSize());
        return f;
    }

    juce::File project() const { return temp / "project"; }
    // Lists directories as well as files, whatever their names, so a leftover part file shows up
    // in the counts. A missing assets folder gives 0, like an empty one.
    juce::Array<juce::File> assetFiles() const
    {
        return project().getChildFile ("assets").findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    }

    qvtest::TempDir temp;
};

WavShape shape (int channels, int rate, juce::int64 frames)
{
    WavShape s;
    s.channels = channels;
    s.sampleRate = rate;
    s.frames = frames;
    return s;
}

TEST_F (MediaImportTest, FixturesGiveTheirExactOutcome)
{
    // The bad sample sits at frame 1500 of 2000, so checking just the start of the audio would not
    // find it.
    WavShape nan = shape (1, 48000, 2000);
    nan.floatSamples = true;
    nan.sample = [] (juce::int64 f, int) { return f == 1500 ? std::nanf ("") : 0.5f; };
    WavShape truncated = shape (2, 44100, 4000);
    truncated.dataBytesCut = 1000;
    // Has no frames either, but the extra chunk takes the file past the 44 bytes of a bare header.
    // That gets it through the size rule to the check for audio, while header-only.wav stops at
    // the size rule.
    WavShape silentWithChunk = shape (1, 44100, 0);
    silentWithChunk.chunksBefore = { { "LIST", juce::MemoryBlock ("INFO", 4), {} } };
    WavShape twelveBits = shape (1, 44100, 1000);
    twelveBits.bitsField = 12;
    // A FLAC marker under a .wav name: the extension alone does not make a file readable.
    // sound.aiff below is the reverse, WAV bytes refused for their extension, and stereo.WAV shows
    // that upper case is accepted.
    juce::MemoryOutputStream flac;
    flac.write ("fLaC", 4);
    for (int i = 0; i < 200; ++i)
        flac.writeByte ((char) i);

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        const char* error;  // empty: imported
        // Compared only when the import succeeds; refused cases carry 0.
        int channels;
    };
    const std::vector<Case> cases = {
        { "mono.wav", qvtest::makeWav (shape (1, 44100, 1000)), "", 1 },
        { "stereo.WAV", qvtest::makeWav (shape (2, 48000, 1000)), "", 2 },
        { "three.wav", qvtest::makeWav (shape (3, 44100, 1000)), "Only mono or stereo WAV files can be added.", 0 },
        { "slow.wav", qvtest::makeWav (shape (1, 7999, 1000)), "Unsupported WAV sample rate.", 0 },
        { "fast.wav", qvtest::makeWav (shape (1, 384001, 1000)), "Unsupported WAV sample rate.", 0 },
        { "nan.wav", qvtest::makeWav (nan), "The WAV file contains invalid (non-finite) samples.", 0 },
        { "header-only.wav", qvtest::makeWav (shape (1, 44100, 0)), "The WAV file size is not supported.", 0 },
        { "silent.wav", qvtest::makeWav (silentWithChunk), "The WAV file has no audio.", 0 },
        { "flac.wav", flac.getMemoryBlock(), "Not a readable WAV file.", 0 },
        { "twelve-bit.wav", qvtest::makeWav (twelveBits), "Not a readable WAV file.", 0 },
        { "truncated.wav", qvtest::makeWav (truncated), "The WAV file could not be decoded.", 0 },
        { "sound.aiff", qvtest::makeWav (shape (1, 44100, 1000)), "Choose a WAV file.", 0 },
    };
    for (const auto& c : cases)
    {
        const auto file = source (c.name, c.bytes);
        // One hash serves two checks: the source must still have it afterwards, even when refused,
        // and it must be both the name and the content hash of the stored asset.
        const auto before = sha256OfFile (file);
        const auto result = importWav (file, project());
        EXPECT_EQ (result.error, c.error) << c.name;
        EXPECT_EQ (result.ok, juce::String (c.error).isEmpty()) << c.name;
        EXPECT_EQ (sha256OfFile (file), before) << c.name << ": the source was changed";
        if (result.ok)
        {
            EXPECT_EQ (result.sha256, before);
            EXPECT_EQ (result.path, "assets/" + before + ".wav");
            EXPECT_EQ (result.kind, "local");
            EXPECT_EQ (result.sourceName, c.name);
            EXPECT_EQ (result.channels, c.channels);
            EXPECT_EQ (result.frames, 1000);
            EXPECT_FALSE (result.reused);
            EXPECT_EQ (sha256OfFile (project().getChildFile (result.path)), before);
        }
    }
    // Only the two good files are in the project, and no part file.
    EXPECT_EQ (assetFiles().size(), 2);
    EXPECT_EQ (project().getChildFile ("assets").findChildFiles (juce::File::findFiles, false, "*.part").size(), 0);
    EXPECT_EQ (project().getChildFile ("assets").findChildFiles (juce::File::findFiles, false, "*.qvtmp").size(), 0);
}

TEST_F (MediaImportTest, HostileFilesAreRefusedWithTheImportSentences)
{
    // The cases share one project, so the count of 0 after the loop covers each refusal. A
    // truncated file gets the decoding sentence; the other faults are refused as unreadable.
    for (const auto& c : qvtest::hostileWavCases())
    {
        const auto result = importWav (source ("hostile.wav", c.bytes), project());
        EXPECT_FALSE (result.ok) << c.name;
        const auto* expected =
            c.fault == qvtest::WavFault::truncated ? "The WAV file could not be decoded." : "Not a readable WAV file.";
        EXPECT_EQ (result.error, expected) << c.name;
    }
    EXPECT_EQ (assetFiles().size(), 0);
}

TEST_F (MediaImportTest, ValidEdgeFilesAreImported)
{
    for (const auto& c : qvtest::validEdgeWavCases())
    {
        const auto result = importWav (source ("edge.wav", c.bytes), project());
        EXPECT_TRUE (result.ok) << c.name << ": " << result.error;
        EXPECT_EQ (result.frames, c.frames) << c.name;
    }
}

TEST_F (MediaImportTest, SizeAndLengthLimits)
{
    // 600 seconds exactly is accepted; one frame more is refused (before anything is copied).
    const auto exact = importWav (source ("exact.wav", qvtest::makeWav (shape (1, 8000, 600 * 8000))), project());
    EXPECT_TRUE (exact.ok) << exact.error;
    // 4,800,001 frames at 8000 Hz last 600.000125 seconds, so the limit has to be compared without
    // rounding to whole seconds.
    const auto longer = importWav (source ("longer.wav", qvtest::makeWav (shape (1, 8000, 600 * 8000 + 1))), project());
    EXPECT_EQ (longer.error, "LAB accepts sounds up to 600 seconds.");
    EXPECT_EQ (assetFiles().size(), 1);

    // 45 bytes passes the size rule (and then fails as a WAV of no audio).
    auto tiny = qvtest::makeWav (shape (1, 44100, 0));
    tiny.append ("x", 1);
    EXPECT_NE (importWav (source ("tiny.wav", tiny), project()).error, "The WAV file size is not supported.");

    // 2 GiB is the largest size allowed; one byte more is refused before the file is opened (holes
    // in a sparse file, so nothing is written).
    struct Case
    {
        std::uintmax_t size;
        const char* error;
    };
    for (auto c : { Case { 2147483648u, "Not a readable WAV file." }, Case { 2147483649u, "The WAV file size is not supported." } })
    {
        const auto huge = temp / "in/huge.wav";
        ASSERT_TRUE (huge.create());
        // Growing the file fills it with zeros, which are no RIFF header, so 2147483648 bytes pass
        // the size rule and fail as a WAV. That size is one more than a signed 32-bit integer
        // holds. The second round grows the same file by one byte.
        std::filesystem::resize_file (huge.getFullPathName().toStdString(), c.size);
        EXPECT_EQ (importWav (huge, project()).error, c.error) << c.size;
    }
}

TEST_F (MediaImportTest, LongProjectPathsAreFineOnThisSystem)
{
    // Windows refuses paths of 259 characters and more; this system does not.
    const auto deep = temp / (juce::String::repeatedString ("p", 200) + ".kestrap");
    const auto result = importWav (source ("a.wav", qvtest::makeWav (shape (1, 44100, 100))), deep);
    EXPECT_TRUE (result.ok) << result.error;
    // The project folder name has 208 characters, and /assets/, a 64-digit hash, .wav and .part
    // add 81, so the part file is at 289 before the temporary folder is even counted.
    EXPECT_GE (deep.getChildFile (result.path + ".part").getFullPathName().length(), 259);
}

TEST_F (MediaImportTest, SecondImportReusesAndAWrongFileIsReplaced)
{
    const auto file = source ("a.wav", qvtest::makeWav (shape (2, 44100, 3000)));
    const auto first = importWav (file, project());
    ASSERT_TRUE (first.ok);
    const auto target = project().getChildFile (first.path);
    const auto stamp = target.getLastModificationTime();

    const auto second = importWav (file, project());
    EXPECT_TRUE (second.ok);
    EXPECT_TRUE (second.reused);
    EXPECT_EQ (second.sha256, first.sha256);
    EXPECT_EQ (target.getLastModificationTime(), stamp);

    // A damaged file under the asset name, and a part file left by a crash, are replaced.
    target.replaceWithText ("damaged");
    target.getSiblingFile (target.getFileName() + ".part").replaceWithText ("left over");
    // The name alone is not enough for reuse: the damaged file no longer hashes to it, so the
    // import must copy afresh. The count of 1 at the end also shows that the leftover part file is
    // gone.
    const auto third = importWav (file, project());
    EXPECT_TRUE (third.ok);
    EXPECT_FALSE (third.reused);
    EXPECT_EQ (sha256OfFile (target), first.sha256);
    EXPECT_EQ (assetFiles().size(), 1);
}

TEST_F (MediaImportTest, AReusedCopyIsVerifiedAgain)
{
    // A file with a NaN passes the header rules; it can only be in the project already when it came
    // by another way, and the reuse must still refuse it.
    WavShape nan = shape (1, 44100, 500);
    nan.floatSamples = true;
    nan.sample = [] (juce::int64 f, int) { return f == 7 ? std::nanf ("") : 0.0f; };
    const auto file = source ("nan.wav", qvtest::makeWav (nan));
    // Planted under the name the import derives from the content, so the hash matches and the
    // import takes the reuse path. No import has run yet, hence the folder is created by hand.
    const auto placed = project().getChildFile ("assets/" + sha256OfFile (file) + ".wav");
    placed.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.copyFileTo (placed));
    const auto result = importWav (file, project());
    EXPECT_FALSE (result.ok);
    EXPECT_EQ (result.error, "The WAV file contains invalid (non-finite) samples.");
}

TEST_F (MediaImportTest, FailedCopyOrStoreLeavesNothingPartial)
{
    const auto file = source ("a.wav", qvtest::makeWav (shape (1, 44100, 3000)));
    struct Case
    {
        platform::FileStep step;
        const char* error;
    };
    for (auto c : { Case { platform::FileStep::copy, "The sound could not be copied into the project (disk full or no write access?)." },
                    Case { platform::FileStep::move, "The sound could not be stored in the project." } })
    {
        // Each failing step has its own sentence, and after either one the assets folder must be
        // empty, with no part file.
        platform::injectFileFault (c.step, platform::FileFault::diskFull);
        const auto result = importWav (file, project());
        EXPECT_FALSE (result.ok);
        EXPECT_EQ (result.error, c.error);
        EXPECT_EQ (assetFiles().size(), 0);
    }

    // A failed store keeps a file that was there under the asset name.
    const auto hash = sha256OfFile (file);
    const auto target = project().getChildFile ("assets/" + hash + ".wav");
    // The text does not match the hash in the name, so the file cannot be reused and the import
    // has to go on to the move, where the fault strikes. The old content must outlive that.
    target.replaceWithText ("older");
    platform::injectFileFault (platform::FileStep::move, platform::FileFault::ioError);
    EXPECT_FALSE (importWav (file, project()).ok);
    EXPECT_EQ (target.loadFileAsString(), "older");
    EXPECT_EQ (assetFiles().size(), 1);
}
} // namespace
