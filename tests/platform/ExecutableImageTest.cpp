/*
 * Checks how 64-bit x86 programs are recognised by their header bytes. Small PE and ELF images are
 * built in zeroed memory, some valid and some with a condition broken, and are read through a
 * stream. The last checks run on files on disk, among them the test program itself.
 */
#include "platform/ExecutableImage.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace marrowick::platform;

namespace
{
// A byte image with the given values patched in (little-endian).
struct Image
{
    juce::MemoryBlock bytes;
    explicit Image (size_t size) : bytes (size, true) {}
    // A field that runs past the end of a short image keeps only its bytes that fit, as in a file
    // cut short.
    Image& putLittleEndian (size_t at, juce::uint32 v, int count)
    {
        // The lowest byte goes first: 0x5A4D at 0 gives 4D 5A, the letters MZ. The end is checked
        // per byte, so a four-byte field at 60 in a 62-byte image keeps two bytes.
        for (int i = 0; i < count && at + (size_t) i < bytes.getSize(); ++i)
            bytes[at + (size_t) i] = (char) ((v >> (8 * i)) & 0xff);
        return *this;
    }
    Image& put8 (size_t at, int v) { return putLittleEndian (at, (juce::uint32) v, 1); }
    Image& put16 (size_t at, int v) { return putLittleEndian (at, (juce::uint32) v, 2); }
    Image& put32 (size_t at, juce::uint32 v) { return putLittleEndian (at, v, 4); }
};

Image peImage (size_t size, juce::uint32 offset, int machine)
{
    Image image (size);
    image.put16 (0, 0x5A4D).put32 (60, offset);
    // Signature and machine take six bytes from offset on. Offset 64 in 70 bytes just fits; offset
    // 251 in 256 bytes would need 257, so neither is written.
    if (offset + 6 <= size)
        image.put32 (offset, 0x4550).put16 (offset + 4, machine);
    return image;
}

Image elfImage (int elfClass, int type, int machine)
{
    Image image (64);
    // After the four magic bytes come the class (2 is 64-bit), the byte order (1 is little-endian)
    // and the header version.
    image.put8 (0, 0x7F).put8 (1, 'E').put8 (2, 'L').put8 (3, 'F').put8 (4, elfClass).put8 (5, 1).put8 (6, 1);
    image.put16 (16, type).put16 (18, machine);
    return image;
}
} // namespace

TEST (ExecutableImage, PeImageCheckOnByteFixtures)
{
    struct Case
    {
        const char* name;
        Image image;
        bool accepted;
    };
    // In the "offset below 64" case a valid signature and machine do stand at 32, so the offset's
    // value is the one reason left to refuse it.
    const Case cases[] = {
        { "x64", peImage (256, 128, 0x8664), true },
        { "header at 64", peImage (70, 64, 0x8664), true },
        { "x86 machine", peImage (256, 128, 0x014C), false },
        { "offset below 64", peImage (256, 32, 0x8664), false },
        { "offset past end", peImage (256, 251, 0x8664), false },
        { "shorter than 64 bytes", peImage (62, 40, 0x8664), false },
        { "no MZ", Image (256).put32 (60, 128).put32 (128, 0x4550).put16 (132, 0x8664), false },
        { "no PE signature", Image (256).put16 (0, 0x5A4D).put32 (60, 128).put16 (132, 0x8664), false },
    };
    for (const auto& c : cases)
    {
        // The stream reads the image's bytes in place without copying them, so the table has to
        // outlive it.
        juce::MemoryInputStream in (c.image.bytes, false);
        EXPECT_EQ (isPeX64Image (in), c.accepted) << c.name;
    }
}

TEST (ExecutableImage, ElfImageCheckOnByteFixturesAndRealPrograms)
{
    struct Case
    {
        const char* name;
        Image image;
        bool accepted;
    };
    // Types 2 and 3 both pass, because position independent programs carry the same type as shared
    // objects.
    const Case cases[] = {
        { "executable", elfImage (2, 2, 62), true },
        { "position independent", elfImage (2, 3, 62), true },
        { "32-bit class", elfImage (1, 2, 62), false },
        { "i386 machine", elfImage (2, 2, 3), false },
        { "aarch64 machine", elfImage (2, 2, 183), false },
        { "relocatable object", elfImage (2, 1, 62), false },
        { "big-endian", elfImage (2, 2, 62).put8 (5, 2), false },
        { "no magic", elfImage (2, 2, 62).put8 (1, 'X'), false },
        { "short", Image (10), false },
    };
    for (const auto& c : cases)
    {
        juce::MemoryInputStream in (c.image.bytes, false);
        EXPECT_EQ (isElfX8664Image (in), c.accepted) << c.name;
    }

    qvtest::TempDir temp;
    const auto script = temp / "script.sh";
    ASSERT_TRUE (script.replaceWithText ("#!/bin/sh\n"));
    EXPECT_TRUE (isX64Executable (juce::File::getSpecialLocation (juce::File::currentExecutableFile)));
    EXPECT_FALSE (isX64Executable (script));
    EXPECT_FALSE (isX64Executable (temp / "missing"));
    const auto fifo = temp / "fifo";
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a plain open
    // would hang the test.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (isX64Executable (fifo)); // must not block
}
