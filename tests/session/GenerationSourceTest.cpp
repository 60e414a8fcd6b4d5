/*
 * Exercises the path of a generation source from JSON and plain options, through WAV analysis, to
 * the private copy that a job reads. The first tests work on bare values, and the later ones write
 * small WAVs to a temporary folder. Analysis yields the hash, duration, peaks and valid flag;
 * choosing a source copies its identity into the draft's options; preparing a job checks the
 * source again and finds its copy by content hash. Messages are compared word for word, so
 * rewording one breaks a test here.
 */
#include "session/GenerationSource.h"

#include <gtest/gtest.h>

using namespace marrowick;

TEST (GenerationSource, JsonFormKeepsIdentityButNeverValidity)
{
    GenerationSource s;
    s.artifactId = juce::String::repeatedString ("1", 64);
    s.title = "Kick";
    s.sha256 = s.artifactId;
    s.sampleClass = "kick";
    s.modelId = "small-sfx";
    s.file = juce::File ("/state/cache/x.wav");
    s.duration = 2.5;
    s.peaks.fill (0.5f);
    s.valid = true;

    const auto written = writeGenerationSource (s);
    // The comparison is on text, so the order of the keys and the single-line spacing are part of
    // what is pinned, not just the values.
    EXPECT_EQ (juce::JSON::toString (written, true),
               R"({"artifactId": ")" + s.artifactId + R"(", "title": "Kick", "sha256": ")" + s.sha256
                   + R"(", "sampleClass": "kick", "modelId": "small-sfx", "path": "/state/cache/x.wav", "durationSec": 2.5})");

    const auto read = readGenerationSource (juce::JSON::parse (juce::JSON::toString (written)));
    auto expected = s;
    // Peaks and the valid flag are not written, so a source read back has silent peaks and is not
    // valid until its file has been analysed again.
    expected.peaks.fill (0.0f);
    expected.valid = false;
    EXPECT_EQ (read, expected);

    // A source without a file still writes the path key, with an empty string.
    EXPECT_EQ (writeGenerationSource (GenerationSource())["path"].toString(), "");
}

TEST (GenerationSource, ReadingDropsUnknownModelAndRelativePaths)
{
    // The JSON escape leaves one backslash, so the path read is C:\x.wav, which does not count as
    // absolute on a POSIX system. The unknown model and this path are dropped one by one, while
    // the duration and title beside them are still taken.
    const auto read = readGenerationSource (
        juce::JSON::parse (R"({"modelId":"big","path":"C:\\x.wav","durationSec":1,"title":"t"})"));
    EXPECT_EQ (read.modelId, "");
    EXPECT_EQ (read.file, juce::File());
    EXPECT_EQ (read.duration, 1.0);
    EXPECT_EQ (read.title, "t");
    EXPECT_EQ (readGenerationSource (juce::JSON::parse (R"({"path":"relative/x.wav"})")).file, juce::File());
    // A value that is not an object reads as a default source instead of failing.
    EXPECT_EQ (readGenerationSource (juce::var ("text")), GenerationSource());
}

TEST (GenerationSource, SetSourceWritesOnlySourceFields)
{
    GenerationOptions o;
    o.amount = 0.2;
    o.sourcePath = "/old.wav";
    GenerationSource library;
    library.artifactId = juce::String::repeatedString ("a", 64);
    library.sha256 = library.artifactId;
    library.file = juce::File ("/state/cache/a.wav");
    library.duration = 3.0;
    library.modelId = "small-music";
    // The library source has both an artifact id and a cache file. The id wins and the old path is
    // emptied, because prepareSourceCopy refuses options that name both.
    setSource (o, library);
    EXPECT_EQ (o.sourceArtifactId, library.artifactId);
    EXPECT_EQ (o.sourcePath, "");
    EXPECT_EQ (o.sourceSha256, library.sha256);
    EXPECT_EQ (o.sourceDurationSec, 3.0);
    EXPECT_EQ (o.sourceModelId, "small-music");
    EXPECT_EQ (o.amount, 0.2);

    GenerationSource local;
    local.file = juce::File ("/home/u/take.wav");
    // The same options are used again on purpose: a local file has no id or model, so the values
    // left by the library source must be cleared, not kept.
    setSource (o, local);
    EXPECT_EQ (o.sourceArtifactId, "");
    EXPECT_EQ (o.sourcePath, "/home/u/take.wav");
    EXPECT_EQ (o.sourceModelId, "");

    // Setting a default source is the way to clear the selection.
    setSource (o, GenerationSource());
    EXPECT_EQ (o.sourcePath, "");
}

// An inpaint region stays if it lies inside the source and has a length; otherwise it becomes the
// middle half, 2.5 to 7.5 of 10 s. A continuation starts at the end of the source, and its end
// stays only if it lies past that point and within 120 s. Otherwise the end is 4 s later, capped
// at 120: a 118 s source gives 118 to 120, not 122. Other operations keep their region.
TEST (GenerationSource, FitRegionToSource)
{
    struct Case
    {
        const char* operation;
        double start, end, duration;
        double expectedStart, expectedEnd;
    };
    // Comparisons with NaN are false, so a range check has to be written so that NaN lands in the
    // fallback and not in the accepted branch.
    const double nan = std::nan ("");
    const Case cases[] = {
        { "inpaint", 2, 5, 10, 2, 5 },
        { "inpaint", 2, 12, 10, 2.5, 7.5 },
        { "inpaint", 5, 5, 10, 2.5, 7.5 },
        { "inpaint", -1, 5, 10, 2.5, 7.5 },
        { "inpaint", nan, 5, 10, 2.5, 7.5 },
        { "continue", 0, 8, 10, 10, 14 },
        { "continue", 0, 12, 10, 10, 12 },
        { "continue", 0, 4, 118, 118, 120 },
        { "continue", 0, 121, 10, 10, 14 },
        { "continue", 0, nan, 10, 10, 14 },
        { "variation", 1, 2, 10, 1, 2 },
        { "text", 1, 2, 10, 1, 2 },
    };
    for (const auto& c : cases)
    {
        GenerationOptions o;
        o.operation = c.operation;
        o.startSec = c.start;
        o.endSec = c.end;
        fitRegionToSource (o, c.duration);
        // Exact equality works here because the expected values, such as 2.5 and 7.5, are exact in
        // binary.
        EXPECT_EQ (o.startSec, c.expectedStart) << c.operation << " " << c.start << "-" << c.end;
        EXPECT_EQ (o.endSec, c.expectedEnd) << c.operation << " " << c.start << "-" << c.end;
    }
}

#include "SessionFixtures.h"
#include "session/GenerationSourceAnalysis.h"
#include "session/GenerationSourceChoice.h"
#include "session/GenerationSourceCopy.h"
#include "session/OptionDrafts.h"
#include "support/TempDir.h"
#include "support/WavCases.h"

using namespace qvtest;

TEST (GenerationSourceAnalysis, SourceWavsToResultsOrMessages)
{
    TempDir dir;
    std::vector<float> withNan (2 * 4410, 0.1f);
    // Samples are interleaved, so this is the second channel of frame 4000 of 4410. A scan that
    // reads just the first channel or the first block would miss it.
    withNan[2 * 4000 + 1] = std::nanf ("");
    std::vector<float> withInf (4410, 0.1f);
    withInf[0] = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        const char* fileName;
        juce::MemoryBlock bytes;
        const char* message; // empty: accepted
    };
    // The duration limits include 0.05 s: 1000 frames at 20000 Hz pass and 980 (0.049 s) do not,
    // while 960008 frames at 8000 Hz make 120.001 s. A wrong extension or an empty file gets the
    // message for an unavailable source, but a file with another format under a .wav name gets the
    // one for the wrong kind of WAV. The FLAC bytes are given with their length because they
    // contain zeros.
    const Case cases[] = {
        { "mono", "mono.wav", toneWav (1, 44100, 44100), "" },
        { "stereo float", "stereo.wav", toneWav (2, 48000, 4800, 0.5f, true), "" },
        { "capital extension", "LOUD.WAV", toneWav (1, 44100, 4410), "" },
        { "0.05 s", "short.wav", toneWav (1, 20000, 1000), "" },
        { "0.049 s", "shorter.wav", toneWav (1, 20000, 980), "Source duration must be between 0.05 and 120 seconds." },
        { "over 120 s", "long.wav", toneWav (1, 8000, 960008), "Source duration must be between 0.05 and 120 seconds." },
        { "rate below the import's", "slow.wav", toneWav (1, 4000, 4000), "Unsupported WAV sample rate." },
        { "rate above the import's", "fast.wav", toneWav (1, 400000, 40000), "Unsupported WAV sample rate." },
        { "NaN sample", "nan.wav", wavBytes (2, 44100, withNan, true), "Source contains non-finite audio samples." },
        { "infinite sample", "inf.wav", wavBytes (1, 44100, withInf, true), "Source contains non-finite audio samples." },
        { "FLAC named .wav", "flac.wav", juce::MemoryBlock ("fLaC\0\0\0\x22\x10\x00\x10\x00", 12), "Source must be a mono/stereo WAV." },
        { "three channels", "three.wav", toneWav (3, 44100, 4410), "Source must be a mono/stereo WAV." },
        { "no frames", "empty-data.wav", toneWav (1, 44100, 0), "Source must be a mono/stereo WAV." },
        { "not a .wav name", "take.aiff", toneWav (1, 44100, 4410), "Choose an available WAV source up to 256 MiB." },
        { "empty file", "zero.wav", juce::MemoryBlock(), "Choose an available WAV source up to 256 MiB." },
    };
    for (const auto& c : cases)
    {
        const auto file = dir / c.fileName;
        writeBytes (file, c.bytes);
        juce::MemoryBlock bytes;
        // The optional second argument receives the file's bytes, so a caller can go on with
        // exactly what was hashed and need not read the file a second time.
        const auto analysed = analyseSourceWav (file, &bytes);
        const bool ok = analysed.wasOk();
        // The value may be taken only after success; a failed result has none, so a default source
        // stands in.
        const auto source = ok ? analysed.value() : GenerationSource();
        EXPECT_EQ (ok, juce::String (c.message).isEmpty()) << c.name;
        EXPECT_EQ (analysed.getErrorMessage(), c.message) << c.name;
        if (ok)
        {
            EXPECT_TRUE (source.valid) << c.name;
            EXPECT_EQ (source.title, c.fileName);
            // The hash covers the whole file, header included, not just the samples.
            EXPECT_EQ (source.sha256, sha256Of (c.bytes));
            EXPECT_EQ (bytes, c.bytes);
            EXPECT_EQ (source.file, file);
            // Analysis knows only the file. The artifact id, sample class and model have to come
            // from the caller.
            EXPECT_TRUE (source.artifactId.isEmpty() && source.sampleClass.isEmpty() && source.modelId.isEmpty());
        }
    }
    GenerationSource source;
    juce::String message;
    EXPECT_FALSE (qvtest::succeeded (analyseSourceWav (dir / "missing.wav"), source, message));
    EXPECT_EQ (message, "Choose an available WAV source up to 256 MiB.");
}

TEST (GenerationSourceAnalysis, HostileSourcesAreRefusedAndValidEdgesAccepted)
{
    TempDir dir;
    const auto file = dir / "source.wav";
    // Both lists go through one loop; the fault stored with a case decides whether it must be
    // accepted and which message it must give.
    auto cases = hostileWavCases();
    for (auto& valid : validEdgeWavCases())
        cases.push_back (std::move (valid));
    for (const auto& c : cases)
    {
        writeBytes (file, c.bytes);
        GenerationSource source;
        juce::String message;
        const bool ok = qvtest::succeeded (analyseSourceWav (file), source, message);
        EXPECT_EQ (ok, c.fault == WavFault::none) << c.name;
        // Truncated samples have a message of their own, since the header was readable and only
        // decoding failed. The other faults share the message for an unsupported WAV.
        EXPECT_EQ (message, c.fault == WavFault::none        ? ""
                            : c.fault == WavFault::truncated ? "Source WAV samples could not be decoded."
                                                             : "Source must be a mono/stereo WAV.")
            << c.name;
        if (ok)
        {
            // Dividing by 8000 relies on the accepted cases being 8000 Hz files, so a new edge
            // case needs that rate and a first peak near 0.25.
            EXPECT_DOUBLE_EQ (source.duration, (double) c.frames / 8000.0) << c.name;
            EXPECT_NEAR (source.peaks[0], 0.25f, 1e-2) << c.name;
        }
    }
}

TEST (GenerationSourceAnalysis, DurationAndPeaks)
{
    TempDir dir;
    // 800 frames at 8000 Hz: 0.1 s; frame i maps to bin floor(i * 256 / 800).
    std::vector<float> samples (800, 0.0f);
    // A peak is a magnitude, so this negative sample must show up as 0.25 in bin 0.
    samples[0] = -0.25f;
    // 799 * 256 / 800 is 255.68, so the last frame falls in bin 255 and never reaches a bin past
    // the end. Frame 400 gives exactly 128.
    samples[799] = 0.5f;
    samples[400] = 2.0f; // float samples beyond full scale are clamped to 1
    writeBytes (dir / "p.wav", wavBytes (1, 8000, samples, true));
    GenerationSource source;
    juce::String message;
    ASSERT_TRUE (qvtest::succeeded (analyseSourceWav (dir / "p.wav"), source, message)) << message;
    EXPECT_DOUBLE_EQ (source.duration, 0.1);
    EXPECT_FLOAT_EQ (source.peaks[0], 0.25f);
    EXPECT_FLOAT_EQ (source.peaks[128], 1.0f);
    EXPECT_FLOAT_EQ (source.peaks[255], 0.5f);
    int nonZero = 0;
    for (const auto peak : source.peaks)
        nonZero += peak > 0.0f ? 1 : 0;
    // A bin spans about three frames, so the three set samples must light three bins and leave the
    // other 253 at zero.
    EXPECT_EQ (nonZero, 3);
}

TEST (GenerationSourceAnalysis, ReverifyKeepsIdentityOrInvalidates)
{
    TempDir dir;
    const auto file = dir / "take.wav";
    writeBytes (file, toneWav (1, 44100, 4410));
    GenerationSource source;
    juce::String message;
    ASSERT_TRUE (qvtest::succeeded (analyseSourceWav (file), source, message));
    source.artifactId = "id";
    source.sampleClass = "pad";
    source.modelId = "small-sfx";
    // This is the state after reading a source from JSON, with the title lost as well. Verifying
    // again must refill the title from the file name, the peaks and the valid flag, and leave the
    // id and model alone.
    source.title = "";
    source.peaks.fill (0.0f);
    source.valid = false;
    ASSERT_TRUE (reverifySource (source).wasOk());
    EXPECT_TRUE (source.valid);
    EXPECT_EQ (source.title, "take.wav");
    EXPECT_EQ (source.artifactId, "id");
    EXPECT_EQ (source.modelId, "small-sfx");
    EXPECT_GT (source.peaks[0], 0.0f);

    // One more frame still makes an acceptable WAV, so the refusal can come only from comparing
    // the file with the stored source.
    writeBytes (file, toneWav (1, 44100, 4411));
    const auto changed = reverifySource (source);
    EXPECT_FALSE (changed.wasOk());
    EXPECT_FALSE (source.valid);
    EXPECT_EQ (changed.getErrorMessage(), "The selected source changed or became unavailable. Choose it again.");
    // A failed check clears the valid flag but keeps the identity, so it is still known which
    // source was lost.
    EXPECT_EQ (source.artifactId, "id");
}

using SourceSession = SourceDraftFixture;

TEST (GenerationSourceChoice, ChooseLibrarySound)
{
    SourceSession s;
    s.options.operation = "inpaint";
    s.options.startSec = 2;
    s.options.endSec = 12;
    // 80000 frames at 8000 Hz make 10 s. The model id in the record is taken because of the
    // backend named beside it; the second sound below has the same model id under another backend
    // and gets none.
    const auto id = s.host.addArtifact (toneWav (2, 8000, 80000),
                                        juce::JSON::parse (R"({"generation":{"backend":"orvex-small","modelId":"small-music"}})"));
    // A message left from an earlier failure must be gone after a successful choice.
    s.message = "old";
    ASSERT_TRUE (chooseSourceSound (s.host, s.draft, id)) << s.message;
    EXPECT_TRUE (s.message.isEmpty());
    EXPECT_EQ (s.source.artifactId, id);
    EXPECT_EQ (s.source.title, "kick_deep_a1b2c3.wav");
    EXPECT_EQ (s.source.sampleClass, "kick");
    EXPECT_EQ (s.source.modelId, "small-music");
    EXPECT_TRUE (s.source.valid);
    EXPECT_EQ (s.options.sourceArtifactId, id);
    EXPECT_EQ (s.options.sourceModelId, "small-music");
    EXPECT_EQ (s.options.startSec, 2.5); // 2-12 does not fit a 10 s source
    EXPECT_EQ (s.options.endSec, 7.5);
    // The choice is also stored in the draft of the current operation, so it is found again under
    // that mode.
    EXPECT_EQ (s.modeDrafts["inpaint"]["source"]["artifactId"].toString(), id);
    // One choice marks the session dirty once, with a delay of 500, and publishes once.
    EXPECT_EQ (s.host.dirtyDelays, std::vector<int> { 500 });
    EXPECT_EQ (s.host.publications, 1);

    const auto other = s.host.addArtifact (toneWav (1, 8000, 8000),
                                           juce::JSON::parse (R"({"generation":{"backend":"elsewhere","modelId":"small-music"}})"));
    ASSERT_TRUE (chooseSourceSound (s.host, s.draft, other));
    EXPECT_EQ (s.source.modelId, "");
}

TEST (GenerationSourceChoice, LibrarySoundFailingIntegrity)
{
    std::vector<float> withNan (1000, 0.1f);
    withNan[10] = std::nanf ("");
    // The first sound lasts 121 s and the second has a NaN sample. Analysis words these
    // differently, but for a library sound both become the same integrity message.
    for (const auto& bytes : { toneWav (1, 8000, 968000), wavBytes (1, 8000, withNan, true) })
    {
        SourceSession s;
        const auto id = s.host.addArtifact (bytes);
        EXPECT_FALSE (chooseSourceSound (s.host, s.draft, id));
        EXPECT_EQ (s.message, "The source sound failed integrity validation.");
        EXPECT_FALSE (s.source.valid);
    }
    SourceSession s;
    // For an id the host does not have, the host's own error text is passed through.
    EXPECT_FALSE (chooseSourceSound (s.host, s.draft, juce::String::repeatedString ("5", 64)));
    EXPECT_EQ (s.message, "NOT FOUND");
}

TEST (GenerationSourceChoice, PrepareSharesOnePrivateCopy)
{
    SourceSession s;
    s.options.operation = "variation";
    const auto wav = toneWav (2, 8000, 16000);
    const auto userFile = s.dir / "mine.wav";
    writeBytes (userFile, wav);

    // Nothing was chosen in the draft here; the path in the job's options is enough to prepare a
    // source.
    GenerationOptions job;
    job.operation = "variation";
    job.sourcePath = userFile.getFullPathName();
    GenerationSource jobSource;
    ASSERT_TRUE (prepareSourceCopy (s.host, s.draft, job, jobSource)) << s.message;
    // The copy's place follows from the content hash alone, which is how a second job with the
    // same bytes arrives at the same file.
    const auto copy = privateSourceCopyFile (s.dir.file(), sha256Of (wav));
    EXPECT_EQ (jobSource.file, copy);
    EXPECT_EQ (job.sourcePath, userFile.getFullPathName()); // the request names the user's own file
    EXPECT_EQ (job.sourceSha256, sha256Of (wav));
    EXPECT_TRUE (copy.existsAsFile());
    const auto firstWrite = copy.getLastModificationTime();

    // These options already carry the hash filled in by the first call, so this also shows that a
    // matching hash is accepted.
    GenerationOptions again = job;
    GenerationSource secondSource;
    ASSERT_TRUE (prepareSourceCopy (s.host, s.draft, again, secondSource)) << s.message;
    EXPECT_EQ (secondSource.file, copy);
    // An unchanged time together with a single file in the folder shows that the copy was reused,
    // not written again.
    EXPECT_EQ (copy.getLastModificationTime(), firstWrite);
    EXPECT_EQ (copy.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);
    EXPECT_EQ (userFile.loadFileAsString(), copy.loadFileAsString());
}

// The order of these steps matters. The first three refusals run with no source in the draft;
// after chooseLocalWav the job is also compared with the chosen source.
TEST (GenerationSourceChoice, PrepareRefusals)
{
    SourceSession s;
    const auto wav = toneWav (1, 8000, 16000);
    const auto userFile = s.dir / "mine.wav";
    writeBytes (userFile, wav);
    GenerationSource jobSource;

    GenerationOptions both;
    both.sourcePath = userFile.getFullPathName();
    both.sourceArtifactId = juce::String::repeatedString ("a", 64);
    EXPECT_FALSE (prepareSourceCopy (s.host, s.draft, both, jobSource));
    EXPECT_EQ (s.message, "Choose one source sound or local WAV, not both.");

    GenerationOptions relative;
    relative.sourcePath = "mine.wav";
    EXPECT_FALSE (prepareSourceCopy (s.host, s.draft, relative, jobSource));
    EXPECT_EQ (s.message, "Choose an absolute local WAV path.");

    GenerationOptions none;
    EXPECT_FALSE (prepareSourceCopy (s.host, s.draft, none, jobSource));
    EXPECT_EQ (s.message, "Choose a valid source before generating.");

    // From here on, a job that names another path or another hash than the chosen source is
    // refused, even if its own path is well formed.
    ASSERT_TRUE (chooseLocalWav (s.host, s.draft, userFile));
    GenerationOptions other;
    other.sourcePath = (s.dir / "other.wav").getFullPathName();
    EXPECT_FALSE (prepareSourceCopy (s.host, s.draft, other, jobSource));
    EXPECT_EQ (s.message, "The source selection changed. Review it before generating.");

    GenerationOptions staleHash;
    staleHash.sourcePath = userFile.getFullPathName();
    staleHash.sourceSha256 = juce::String::repeatedString ("0", 64);
    EXPECT_FALSE (prepareSourceCopy (s.host, s.draft, staleHash, jobSource));
    EXPECT_EQ (s.message, "The source selection changed. Review it before generating.");

    // The file grows from 16000 to 16008 frames after it was chosen. The first attempt finds the
    // change and makes the draft's source invalid, so the second attempt stops earlier, with a
    // different message.
    writeBytes (userFile, toneWav (1, 8000, 16008));
    GenerationOptions changed;
    changed.sourcePath = userFile.getFullPathName();
    EXPECT_FALSE (prepareSourceCopy (s.host, s.draft, changed, jobSource));
    EXPECT_EQ (s.message, "The selected source changed or became unavailable. Choose it again.");
    EXPECT_FALSE (s.source.valid);
    EXPECT_FALSE (prepareSourceCopy (s.host, s.draft, changed, jobSource));
    EXPECT_EQ (s.message, "Choose a valid source before generating.");
    EXPECT_TRUE (userFile.existsAsFile());
}

TEST (GenerationSourceChoice, LabClipSource)
{
    SourceSession s;
    const auto clip = s.dir / "ai-sources/clip.wav";
    writeBytes (clip, toneWav (2, 48000, 4800, 0.5f, true));
    GenerationOptions job;
    job.operation = "inpaint";
    job.sourcePath = clip.getFullPathName();
    job.sourceModelId = "small-music";
    GenerationSource jobSource;
    juce::File clipFile;
    // This takes no draft and leaves the session's message alone: errors come back in the result.
    // The clip's own file is returned apart from the private copy that the job reads.
    const auto prepared = prepareLabClipSource (s.host, job, jobSource, clipFile);
    ASSERT_TRUE (prepared.wasOk()) << prepared.getErrorMessage();
    EXPECT_EQ (clipFile, clip);
    EXPECT_EQ (jobSource.title, "LAB clip");
    // The model id set above is cleared, since a clip is handled as a plain WAV and not as a sound
    // of a known model.
    EXPECT_EQ (job.sourceModelId, "");
    EXPECT_EQ (jobSource.file, privateSourceCopyFile (s.dir.file(), jobSource.sha256));

    job.sourcePath = "clip.wav";
    const auto relative = prepareLabClipSource (s.host, job, jobSource, clipFile);
    EXPECT_FALSE (relative.wasOk());
    // A relative path gets the clip's own message, while an absolute path to a missing file passes
    // on the message from the analysis.
    EXPECT_EQ (relative.getErrorMessage(), "The LAB clip could not be prepared as a source.");
    job.sourcePath = (s.dir / "gone.wav").getFullPathName();
    const auto gone = prepareLabClipSource (s.host, job, jobSource, clipFile);
    EXPECT_FALSE (gone.wasOk());
    EXPECT_EQ (gone.getErrorMessage(), "Choose an available WAV source up to 256 MiB.");
}
