#include "WorkspaceFixture.h"

#include "lab/DraggedWavLength.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"
#include "support/WavCases.h"
#include "support/WavFixtures.h"

#include <cmath>

using namespace labtest;

namespace
{
// The page with an empty untitled project (44.1 kHz) whose timeline a WAV file is dragged over.
class TimelineDragOver : public WorkspaceFixture
{
protected:
    TimelineDragOver() { makeWorkspace (1920, 1080, false); }

    juce::File wavFile (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        const auto file = (dir / "dragged").getChildFile (name);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    // The ghost's length while the file hovers over the first lane; the drag then leaves.
    int64_t hoveredLength (const juce::File& file)
    {
        auto& t = workspace->timeline();
        t.fileDragEnter ({ file.getFullPathName() }, 1000, juce::roundToInt (t.view.laneTop (0)) + 10);
        const auto length = t.dropPreview().length;
        t.fileDragExit ({ file.getFullPathName() });
        return length;
    }

    static int64_t atProjectRate (juce::int64 framesAt8k) { return std::llround ((double) framesAt8k * 44100.0 / 8000.0); }
};

// The shape of every case: mono, 8 kHz, 1000 frames.
qvtest::WavShape eighthOfASecond()
{
    qvtest::WavShape shape;
    shape.sampleRate = 8000;
    shape.frames = 1000;
    return shape;
}
} // namespace

TEST_F (TimelineDragOver, AHostileFileHasNoLengthAndAValidOneItsOwn)
{
    for (const auto& c : qvtest::hostileWavCases())
        EXPECT_EQ (hoveredLength (wavFile ("hostile.wav", c.bytes)), 0) << c.name;
    for (const auto& c : qvtest::validEdgeWavCases())
        EXPECT_EQ (hoveredLength (wavFile ("edge.wav", c.bytes)), atProjectRate (c.frames)) << c.name;

    // Sounds the import refuses show no length either.
    struct Refused
    {
        const char* what;
        std::function<void (qvtest::WavShape&)> change;
    };
    const Refused refused[] {
        { "three channels", [] (qvtest::WavShape& s) { s.channels = 3; } },
        { "a rate of 7999 Hz", [] (qvtest::WavShape& s) { s.sampleRate = 7999; } },
        { "601 seconds", [] (qvtest::WavShape& s) { s.frames = 601 * 8000; } },
        { "no frames", [] (qvtest::WavShape& s) { s.frames = 0; } },
    };
    for (const auto& r : refused)
    {
        auto shape = eighthOfASecond();
        r.change (shape);
        EXPECT_EQ (hoveredLength (wavFile ("refused.wav", qvtest::makeWav (shape))), 0) << r.what;
    }
    EXPECT_EQ (hoveredLength (dir / "missing.wav"), 0);
}

TEST_F (TimelineDragOver, OnlyTheHeaderIsReadWhileAFileHovers)
{
    // Valid metadata the WAV reader loads whole, more of it than a header holds: the hover gives
    // up at the budget instead of reading it all.
    auto heavy = eighthOfASecond();
    for (int i = 0; i < 5; ++i)
        heavy.chunksBefore.push_back (qvtest::wavChunk ("bext", 1 << 20));
    EXPECT_EQ (hoveredLength (wavFile ("heavy.wav", qvtest::makeWav (heavy))), 0);

    // The budget runs out inside a long, valid list of cue labels, which the WAV reader walks by
    // the entries' own sizes: the hover still ends, with no length.
    juce::MemoryOutputStream labels;
    labels.write ("adtl", 4);
    while (labels.getDataSize() < (1 << 20) - 100)
    {
        labels.write ("labl", 4);
        labels.writeInt (12);
        labels.writeInt (1);
        labels.write ("abcdefg", 8);
    }
    auto listed = eighthOfASecond();
    listed.chunksBefore = { qvtest::wavChunk ("bext", 1 << 20), qvtest::wavChunk ("bext", 1 << 20),
                            qvtest::wavChunk ("bext", 1 << 19), { "LIST", labels.getMemoryBlock(), {} } };
    EXPECT_EQ (hoveredLength (wavFile ("labels.wav", qvtest::makeWav (listed))), 0);

    // However much sample data follows the header (two minutes of stereo, more than the budget).
    auto longer = eighthOfASecond();
    longer.channels = 2;
    longer.frames = 120 * 8000;
    longer.bits = 32;
    const auto file = wavFile ("long.wav", qvtest::makeWav (longer));
    ASSERT_GT (file.getSize(), draggedHeaderBytes);
    EXPECT_EQ (hoveredLength (file), atProjectRate (120 * 8000));
}

// A pipe, a link to /dev/zero, a folder or a huge sparse file dragged over the page has no length,
// and measuring it returns at once: the message thread asks while the pointer moves.
TEST (DraggedWavLength, ASpecialFileHasNoLengthAndDoesNotHoldTheCaller)
{
    for (const auto& kind : qvtest::specialFileCases())
    {
        qvtest::TempDir temp;
        const auto file = temp / "dragged.wav";
        ASSERT_TRUE (qvtest::placeSpecialFile (kind.kind, file)) << kind.name;
        qvtest::finishesWithin (juce::String ("draggedWavLength on a ") + kind.name,
                                [&] { EXPECT_EQ (marrowick::lab::draggedWavLength (file, 44100), 0) << kind.name; });
    }
}
