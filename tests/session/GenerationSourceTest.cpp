#include "engine/GenerationSource.h"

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
    EXPECT_EQ (juce::JSON::toString (written, true),
               R"({"artifactId": ")" + s.artifactId + R"(", "title": "Kick", "sha256": ")" + s.sha256
                   + R"(", "sampleClass": "kick", "modelId": "small-sfx", "path": "/state/cache/x.wav", "durationSec": 2.5})");

    const auto read = readGenerationSource (juce::JSON::parse (juce::JSON::toString (written)));
    auto expected = s;
    expected.peaks.fill (0.0f);
    expected.valid = false;
    EXPECT_EQ (read, expected);

    EXPECT_EQ (writeGenerationSource (GenerationSource())["path"].toString(), "");
}

TEST (GenerationSource, ReadingDropsUnknownModelAndRelativePaths)
{
    const auto read = readGenerationSource (
        juce::JSON::parse (R"({"modelId":"big","path":"C:\\x.wav","durationSec":1,"title":"t"})"));
    EXPECT_EQ (read.modelId, "");
    EXPECT_EQ (read.file, juce::File());
    EXPECT_EQ (read.duration, 1.0);
    EXPECT_EQ (read.title, "t");
    EXPECT_EQ (readGenerationSource (juce::JSON::parse (R"({"path":"relative/x.wav"})")).file, juce::File());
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
    setSource (o, library);
    EXPECT_EQ (o.sourceArtifactId, library.artifactId);
    EXPECT_EQ (o.sourcePath, "");
    EXPECT_EQ (o.sourceSha256, library.sha256);
    EXPECT_EQ (o.sourceDurationSec, 3.0);
    EXPECT_EQ (o.sourceModelId, "small-music");
    EXPECT_EQ (o.amount, 0.2);

    GenerationSource local;
    local.file = juce::File ("/home/u/take.wav");
    setSource (o, local);
    EXPECT_EQ (o.sourceArtifactId, "");
    EXPECT_EQ (o.sourcePath, "/home/u/take.wav");
    EXPECT_EQ (o.sourceModelId, "");

    setSource (o, GenerationSource());
    EXPECT_EQ (o.sourcePath, "");
}

TEST (GenerationSource, FitRegionToSource)
{
    struct Case
    {
        const char* operation;
        double start, end, duration;
        double expectedStart, expectedEnd;
    };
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
        EXPECT_EQ (o.startSec, c.expectedStart) << c.operation << " " << c.start << "-" << c.end;
        EXPECT_EQ (o.endSec, c.expectedEnd) << c.operation << " " << c.start << "-" << c.end;
    }
}
