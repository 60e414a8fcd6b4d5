// The stand-in reads outside WAV files (job sources, bounced renders) through the client's own
// checks, so it refuses what the client refuses and keeps each caller's sentence.
#include "standin/WavCodec.h"

#include "support/WavCases.h"
#include "support/WavFixtures.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

namespace
{
using marrowick::standin::decodeWavAsEngineAudio;
using marrowick::standin::inspectWav;
using marrowick::standin::WavFacts;
using qvtest::WavFault;

TEST (StandinWav, HostileSourcesAndRendersAreRefused)
{
    for (const auto& c : qvtest::hostileWavCases())
    {
        juce::AudioBuffer<float> audio;
        std::string error;
        EXPECT_FALSE (qvtest::succeeded (decodeWavAsEngineAudio (c.bytes), audio, error)) << c.name;
        // The sentence tells the two stages apart: a truncated file must get as far as decoding,
        // while the other faults must already be refused as unreadable.
        EXPECT_EQ (error, c.fault == WavFault::truncated ? "the WAV could not be decoded" : "not a readable WAV file") << c.name;
        WavFacts facts;
        // The same bytes go to inspectWav, so a file that cannot be decoded is not reported as
        // usable either.
        EXPECT_FALSE (inspectWav (c.bytes, facts)) << c.name;
    }
}

TEST (StandinWav, OnlyMonoOrStereoWithSamplesIsTaken)
{
    // One shape serves both cases: the loop overwrites channels and frames, while the rate stays
    // at 8000.
    qvtest::WavShape shape;
    shape.sampleRate = 8000;
    shape.frames = 1000;
    struct Case
    {
        const char* name;
        int channels;
        int frames;
    };
    // Each case breaks one rule alone: three channels with 1000 frames, or an allowed mono layout
    // with no frames.
    for (const auto& c : { Case { "three channels", 3, 1000 }, Case { "no frames", 1, 0 } })
    {
        shape.channels = c.channels;
        shape.frames = c.frames;
        const auto bytes = qvtest::makeWav (shape);
        juce::AudioBuffer<float> audio;
        std::string error;
        EXPECT_FALSE (qvtest::succeeded (decodeWavAsEngineAudio (bytes), audio, error)) << c.name;
        EXPECT_EQ (error, "the WAV must be mono or stereo and not empty") << c.name;
        WavFacts facts;
        EXPECT_FALSE (inspectWav (bytes, facts)) << c.name;
    }

    for (const auto& c : qvtest::validEdgeWavCases())
    {
        juce::AudioBuffer<float> audio;
        std::string error;
        EXPECT_TRUE (qvtest::succeeded (decodeWavAsEngineAudio (c.bytes), audio, error)) << c.name << ": " << error;
        // The decoded audio has two channels whatever the file had, so a mono source must come out
        // as stereo.
        EXPECT_EQ (audio.getNumChannels(), 2) << c.name;
        WavFacts facts;
        // Stops the test here on failure, because the checks below read the facts this call fills
        // in.
        ASSERT_TRUE (inspectWav (c.bytes, facts)) << c.name;
        EXPECT_EQ (facts.frames, c.frames) << c.name;
        // The facts describe the file itself, so its own rate of 8000 is expected here.
        EXPECT_EQ (facts.sampleRate, 8000) << c.name;
    }
}
} // namespace
