// The LAB chain's fixtures and the asset it moves away and back.
#include "FakeRunEnding.h"

#include "core/ContentId.h"
#include "proof/LabDeviceRun.h"
#include "proof/LabRunFixtures.h"
#include "support/TempDir.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// Opens a WAV file for reading. The stream is released to the format, which hands it to the reader
// or, because of the true, deletes it when the content is not a WAV. The result is then null, so
// callers assert on it before use.
std::unique_ptr<juce::AudioFormatReader> readerFor (const juce::File& file)
{
    juce::WavAudioFormat wav;
    return std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (file.createInputStream().release(), true));
}
} // namespace

TEST (LabRunFixtures, TheTableHoldsTheFiveSourcesWithTheirFramesRatesAndStarts)
{
    struct Row { const char* file; int rate; int channels; int64_t frames; int64_t start; };
    // Frames are counted at the row's own rate: 206400 frames at 48000 Hz are 4.3 seconds.
    const Row rows[] = { { "metallic_hit.wav", 44100, 2, 219618, 0 },      { "sub_impact.wav", 48000, 1, 206400, 33075 },
                         { "texture_bed.wav", 44100, 2, 321930, 82688 },   { "tail_reverb.wav", 44100, 2, 326340, 110250 },
                         { "air_layer.wav", 44100, 2, 266805, 222705 } };
    const auto& table = labFixtures();
    // The loop runs over the table but also indexes the five rows here, so a longer table has to
    // stop the test first.
    ASSERT_EQ (table.size(), 5u);
    for (size_t i = 0; i < table.size(); ++i)
    {
        SCOPED_TRACE (rows[i].file);
        EXPECT_EQ (table[i].file, rows[i].file);
        EXPECT_EQ (table[i].sampleRate, rows[i].rate);
        EXPECT_EQ (table[i].channels, rows[i].channels);
        EXPECT_EQ (table[i].frames, rows[i].frames);
        EXPECT_EQ (table[i].start, rows[i].start);
    }
}

TEST (LabRunFixtures, NoiseIsTheSameForAFrameOnEveryCallAndEveryChannel)
{
    const auto& texture = labFixture ("texture_bed.wav");
    // The frames include both ends of the fixture, 0 and 321929, the last of its 321930.
    for (int64_t frame : { int64_t (0), int64_t (1), int64_t (271200), int64_t (321929) })
    {
        // The sound must depend on its arguments alone. State kept between calls, such as a
        // running random generator, would make the second call differ.
        EXPECT_EQ (texture.sound (0, frame, 44100.0), texture.sound (0, frame, 44100.0)) << frame;
        EXPECT_EQ (texture.sound (0, frame, 44100.0), texture.sound (1, frame, 44100.0)) << frame;
    }
    // No attack yet at frame 0; the right channel of a partial is detuned.
    EXPECT_EQ (texture.sound (0, 0, 44100.0), 0.0f);
    const auto& hit = labFixture ("metallic_hit.wav");
    EXPECT_NE (hit.sound (0, 1000, 44100.0), hit.sound (1, 1000, 44100.0));
}

TEST (LabRunFixtures, AFixtureWavIsTwentyFourBitAndARewriteReplacesItWithTheSameBytes)
{
    qvtest::TempDir temp;
    const auto& sub = labFixture ("sub_impact.wav");
    // The "inputs" folder is not created here, so the writer has to make it.
    const auto file = temp / "inputs/sub_impact.wav";
    ASSERT_TRUE (writeFixtureWav (file, sub.sampleRate, sub.channels, sub.frames, sub.sound));
    const auto first = sha256OfFile (file);
    const auto size = file.getSize();
    // Written over the existing file on purpose. Audio added after the old content would show as a
    // larger size, and anything that varies between runs as another hash.
    ASSERT_TRUE (writeFixtureWav (file, sub.sampleRate, sub.channels, sub.frames, sub.sound));
    EXPECT_EQ (sha256OfFile (file), first);
    EXPECT_EQ (file.getSize(), size);
    const auto reader = readerFor (file);
    ASSERT_NE (reader, nullptr);
    // Read back through JUCE's own reader, so the header is checked along with the arguments that
    // were passed in.
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_EQ (reader->numChannels, 1u);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_EQ (reader->lengthInSamples, 206400);
}

TEST (LabRunFixtures, EachCandidateIsTwoSecondsOfItsOwnDecayingSineOnBothChannels)
{
    qvtest::TempDir temp;
    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE (k);
        ASSERT_TRUE (writeCandidateWav (temp.path(), k));
        const auto reader = readerFor (juce::File (temp.path()).getChildFile (candidateFileName (k)));
        ASSERT_NE (reader, nullptr);
        // 88200 frames are two seconds at 44.1 kHz.
        EXPECT_EQ (reader->lengthInSamples, 88200);
        EXPECT_EQ (reader->numChannels, 2u);
        juce::AudioBuffer<float> audio (2, 88200);
        reader->read (&audio, 0, 88200, 0, true, true);
        // Zero crossings over the first second count the frequency: 180 + 90 k Hz.
        int crossings = 0;
        // Starts at 1 because each sample is compared with the one before it. A sine changes sign
        // twice per cycle, so candidate 1 at 270 Hz gives about 540 crossings, halved to 270. Only
        // signs count, so the decay does not disturb the result, and the tolerance of 1.5 allows
        // for three crossings more or less at the edges.
        for (int n = 1; n < 44100; ++n)
            crossings += (audio.getSample (0, n - 1) < 0.0f) != (audio.getSample (0, n) < 0.0f) ? 1 : 0;
        EXPECT_NEAR (crossings / 2.0, 180.0 + 90.0 * k, 1.5);
        EXPECT_EQ (audio.getSample (0, 1234), audio.getSample (1, 1234));
    }
    EXPECT_EQ (candidateFileName (0), "cand_a.wav");
    EXPECT_EQ (candidateFileName (3), "cand_d.wav");
}

TEST (LabRunFixtures, AFixtureSoundCarriesItsFileOnlyWhenAskedAndItsHashAlways)
{
    qvtest::TempDir temp;
    ASSERT_TRUE (writeCandidateWav (temp.path(), 1));
    const juce::File folder (temp.path());
    // The same file twice, differing only in the last argument, so any difference between the two
    // sounds comes from that flag.
    const auto with = makeFixtureSound (1, folder, "cand_b.wav", "B", "texture", 2.0, true);
    const auto without = makeFixtureSound (1, folder, "cand_b.wav", "B", "texture", 2.0, false);
    EXPECT_EQ (with.file, folder.getChildFile ("cand_b.wav"));
    EXPECT_EQ (without.file, juce::File());
    EXPECT_EQ (with.id, sha256OfFile (folder.getChildFile ("cand_b.wav")));
    // The id is the hash of the file's content, so a sound that carries no file can still be
    // matched to the one that does.
    EXPECT_EQ (without.id, with.id);
    EXPECT_EQ (with.title, "B");
    EXPECT_EQ (with.durationSeconds, 2.0);
}

TEST (MovedAway, PutsTheFileBackWhenItGoesAndMovesNothingOutsideTheAllowedRoot)
{
    qvtest::TempDir temp;
    const auto root = temp / "lab-root";
    const auto asset = root.getChildFile ("P.kestrap/assets/a.wav");
    ASSERT_TRUE (asset.getParentDirectory().createDirectory());
    ASSERT_TRUE (asset.replaceWithText ("audio"));
    // The parking place lies outside the allowed root: only the file to be moved has to be inside
    // it. Its folder is created here beforehand.
    const auto parked = temp / "out/removed-asset.moved";
    ASSERT_TRUE (parked.getParentDirectory().createDirectory());
    {
        // The constructor moves the file and the destructor brings it back, so the inner block
        // decides how long the asset is missing.
        const MovedAway away (asset, parked, root);
        EXPECT_TRUE (away.moved());
        EXPECT_FALSE (asset.exists());
        EXPECT_TRUE (parked.existsAsFile());
    }
    EXPECT_EQ (asset.loadFileAsString(), "audio");
    EXPECT_FALSE (parked.exists());

    // A file of another folder (the user's own project) stays where it is.
    const auto elsewhere = temp / "elsewhere/b.wav";
    ASSERT_TRUE (elsewhere.getParentDirectory().createDirectory());
    ASSERT_TRUE (elsewhere.replaceWithText ("mine"));
    {
        // The path lies beside the root and not below it, so the move is refused. moved() tells
        // the caller, and the destructor then has nothing to put back.
        const MovedAway away (elsewhere, parked, root);
        EXPECT_FALSE (away.moved());
        EXPECT_TRUE (elsewhere.existsAsFile());
    }
    EXPECT_FALSE (parked.exists());
    // Without a root nothing moves either.
    const MovedAway none (asset, parked, juce::File());
    EXPECT_FALSE (none.moved());
}
