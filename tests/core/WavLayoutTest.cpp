/*
 * Checks the walk over a WAV file's chunks that comes before a reader is opened. Shared case lists
 * supply damaged and unusual but valid files, and small headers built here cover chunks that are
 * missing or too short. Layout verdicts are compared with what opening the same bytes reports.
 */
#include "core/WavChecks.h"
#include "support/WavCases.h"

#include <gtest/gtest.h>

using namespace marrowick;
using qvtest::WavFault;

namespace
{
WavLayout layoutOf (const juce::MemoryBlock& bytes)
{
    return checkWavLayout (bytes.getData(), bytes.getSize());
}

TEST (WavLayout, HostileFilesAreRefusedBeforeAnyReaderSeesThem)
{
    for (const auto& c : qvtest::hostileWavCases())
    {
        // Only a sample size the decoder does not write gets past the walk; the reader refuses it.
        const auto expected = c.fault == WavFault::layout      ? WavLayout::unreadable
                              : c.fault == WavFault::truncated ? WavLayout::truncated
                                                               : WavLayout::sound;
        EXPECT_EQ (layoutOf (c.bytes), expected) << c.name;
        // Starting at sound means that the layout and truncated cases pass only if openWavReader
        // writes its verdict here.
        WavLayout told = WavLayout::sound;
        EXPECT_EQ (openWavReader (c.bytes, &told), nullptr) << c.name;
        EXPECT_EQ (told, expected) << c.name;
    }
}

TEST (WavLayout, ValidEdgeFilesOpenAndDecodeInFull)
{
    for (const auto& c : qvtest::validEdgeWavCases())
    {
        EXPECT_EQ (layoutOf (c.bytes), WavLayout::sound) << c.name;
        const auto reader = openWavReader (c.bytes);
        ASSERT_NE (reader, nullptr) << c.name;
        EXPECT_EQ (reader->lengthInSamples, c.frames) << c.name;
        // An empty string means that the samples raised no complaint.
        EXPECT_EQ (verifyWavSamples (reader.get()), "") << c.name;
    }
}

TEST (WavLayout, HeadersTheWalkCannotFollow)
{
    // Builds a header followed by chunks filled with the byte 1. The size field claims 1000
    // whatever is written, yet the cases below expect unreadable, not truncated. Sizes are matched
    // to chunks by position, so both lists need the same length; even sizes avoid the need for a
    // pad byte.
    const auto riff = [] (const char* id, std::initializer_list<const char*> chunks, std::initializer_list<int> sizes)
    {
        juce::MemoryOutputStream out;
        out.write (id, 4);
        out.writeInt (1000);
        out.write ("WAVE", 4);
        auto size = sizes.begin();
        for (const auto* chunk : chunks)
        {
            out.write (chunk, 4);
            out.writeInt (*size);
            for (int i = 0; i < *size; ++i)
                out.writeByte (1);
            ++size;
        }
        return out.getMemoryBlock();
    };
    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
        WavLayout layout;
    } cases[] = {
        { "empty", {}, WavLayout::unreadable },
        { "RIFF without WAVE", juce::MemoryBlock ("RIFF\4\0\0\0AVI ", 12), WavLayout::unreadable },
        { "RF64 without ds64", riff ("RF64", { "fmt " }, { 16 }), WavLayout::unreadable },
        { "ds64 shorter than its sizes", riff ("RF64", { "ds64" }, { 20 }), WavLayout::unreadable },
        { "fmt shorter than its fields", riff ("RIFF", { "fmt " }, { 14 }), WavLayout::unreadable },
    };
    for (const auto& c : cases)
        EXPECT_EQ (layoutOf (c.bytes), c.layout) << c.name;
}
} // namespace
