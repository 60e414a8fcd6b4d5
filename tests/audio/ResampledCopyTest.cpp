/*
 * Runs writeResampledCopy44k on small WAV files and reads the results back from disk. The fixture
 * writes a fresh 48 kHz render for each test; the tests then check the samples against the
 * resampler itself, the channel limit, the refusal of unreadable input, the clean-up after a
 * failed write, and when a copy already there is left alone.
 */
#include "RenderFixtures.h"

#include "audio/ResampledCopy.h"
#include "audio/Resampler.h"
#include "support/FileFaultTest.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace rendertest;
using marrowick::platform::FileFault;
using marrowick::platform::FileStep;

namespace
{
// A WAV of 32-bit floats: a 1 kHz sine on the left, 3 kHz on the right.
juce::File writeRender (const juce::File& file, double rate, int channels, int frames)
{
    juce::AudioBuffer<float> audio (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            audio.setSample (c, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * (1000.0 + 2000.0 * c) * i / rate));
    // A FileOutputStream opens an existing file at its end, so an old file would otherwise be
    // added to.
    file.deleteFile();
    juce::WavAudioFormat wav;
    // The writer takes over the stream and completes the WAV header when it is destroyed, on
    // return from this function.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, (unsigned) channels, 32, {}, 0));
    writer->writeFromAudioSampleBuffer (audio, 0, frames);
    return file;
}

class ResampledCopy : public qvtest::FileFaultTest
{
protected:
    qvtest::TempDir temp;
    // Members are initialised in this order, so the folder exists before the render is written
    // into it.
    juce::File source = writeRender (temp / "mix.wav", 48000.0, 2, 48000);
    juce::File target = temp / "mix_44k1.wav";
};
} // namespace

TEST_F (ResampledCopy, LengthAndSamplesComeFromTheResampler)
{
    ASSERT_TRUE (writeResampledCopy44k (source, target).wasOk());
    const auto in = readWav (source);
    const auto out = readWav (target);
    ASSERT_TRUE (out.read);
    EXPECT_EQ (out.sampleRate, 44100.0);
    EXPECT_EQ (out.channels, 2);
    EXPECT_EQ (out.bits, 32);
    EXPECT_TRUE (out.floating);
    // 48000 / (48000 / 44100) comes out just below 44100 in double precision, and is floored.
    ASSERT_EQ (out.frames(), 44099);

    for (int c = 0; c < 2; ++c)
    {
        std::vector<float> expected (44099);
        // The copy must hold exactly the samples of one resampler call over the whole channel, so
        // the comparison has no tolerance.
        marrowick::resample (in.samples[(size_t) c].data(), 48000, 48000, expected.data(), 44099, 44100);
        EXPECT_EQ (out.samples[(size_t) c], expected);
        // In time with the render: the same tone at the same phase, away from the ends.
        const double hz = 1000.0 + 2000.0 * c;
        // A check that does not rely on the resampler: the ideal sine at 44.1 kHz. 200 samples at
        // each end are skipped, where the filter reaches past the signal.
        for (int i = 200; i < 44099 - 200; i += 97)
            ASSERT_NEAR (out.samples[(size_t) c][(size_t) i], 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / 44100.0), 1e-3) << i;
    }
    EXPECT_EQ (folderNames (temp.file()), (juce::StringArray { "mix.wav", "mix_44k1.wav" }));
}

TEST_F (ResampledCopy, KeepsAtMostTwoChannels)
{
    for (const int channels : { 1, 3 })
    {
        SCOPED_TRACE (channels);
        target.deleteFile();
        // 9600 frames at 96 kHz last 0.1 s, which is 4410 frames at 44.1 kHz.
        writeRender (source, 96000.0, channels, 9600);
        ASSERT_TRUE (writeResampledCopy44k (source, target).wasOk());
        const auto out = readWav (target);
        EXPECT_EQ (out.channels, std::min (channels, 2));
        EXPECT_EQ (out.frames(), 4410);
    }
}

TEST_F (ResampledCopy, UnreadableRenderIsRefused)
{
    // The last of these is a valid WAV with no frames, and it is refused like a missing file.
    const juce::File sources[] = { temp / "missing.wav", temp / "text.wav", writeRender (temp / "empty.wav", 48000.0, 2, 0) };
    (temp / "text.wav").replaceWithText ("not a wav");
    for (const auto& s : sources)
    {
        SCOPED_TRACE (s.getFileName());
        const auto r = writeResampledCopy44k (s, target);
        EXPECT_EQ (r.getErrorMessage(), "The render could not be read.");
        EXPECT_FALSE (target.exists());
    }
}

TEST_F (ResampledCopy, InterruptedCopyLeavesNoFile)
{
    for (const auto step : { FileStep::write, FileStep::flush, FileStep::move })
    {
        SCOPED_TRACE ((int) step);
        marrowick::platform::clearFileFaults();
        // The 0 makes the very first call of the step fail.
        marrowick::platform::injectFileFault (step, FileFault::diskFull, 0);
        const auto r = writeResampledCopy44k (source, target);
        EXPECT_EQ (r.getErrorMessage(), "The 44.1 kHz copy could not be written.");
        // Neither a partial copy nor a temporary file may stay behind, and the render is
        // untouched.
        EXPECT_EQ (folderNames (temp.file()), juce::StringArray { "mix.wav" });
    }
    marrowick::platform::clearFileFaults();
    EXPECT_TRUE (writeResampledCopy44k (source, target).wasOk());
    EXPECT_EQ (readWav (target).frames(), 44099);
}

TEST_F (ResampledCopy, AnExistingCopyIsKeptOnlyWhenItIsOne)
{
    struct Case
    {
        const char* what;
        std::function<void()> place;
        bool kept;
    };
    // The copy that is kept was synthesised here, not resampled, so rate, channels and length
    // decide and not the audio.
    const Case cases[] = {
        { "a copy of the right rate and length", [this] { writeRender (target, 44100.0, 2, 44099); }, true },
        { "cut short", [this] { writeRender (target, 44100.0, 2, 30000); }, false },
        { "the wrong rate", [this] { writeRender (target, 48000.0, 2, 44099); }, false },
        { "mono", [this] { writeRender (target, 44100.0, 1, 44099); }, false },
        { "truncated data", [this] {
              writeRender (target, 44100.0, 2, 44099);
              juce::MemoryBlock bytes;
              target.loadFileAsData (bytes);
              // The header still promises 44099 frames, but half of the bytes are gone.
              target.replaceWithData (bytes.getData(), bytes.getSize() / 2);
          }, false },
        { "not a WAV", [this] { target.replaceWithText ("junk"); }, false },
    };
    // The bytes of a newly made copy, worked out once, as the yardstick for the cases where the
    // file is replaced.
    const auto fresh = [this] {
        juce::MemoryBlock bytes;
        target.deleteFile();
        EXPECT_TRUE (writeResampledCopy44k (source, target).wasOk());
        target.loadFileAsData (bytes);
        return bytes;
    }();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        target.deleteFile();
        c.place();
        juce::MemoryBlock placed, after;
        target.loadFileAsData (placed);
        ASSERT_TRUE (writeResampledCopy44k (source, target).wasOk());
        target.loadFileAsData (after);
        // Success is reported either way, so only the bytes tell whether the file was kept or
        // written anew.
        EXPECT_EQ (after, c.kept ? placed : fresh);
        EXPECT_EQ (folderNames (temp.file()), (juce::StringArray { "mix.wav", "mix_44k1.wav" }));
    }
}
