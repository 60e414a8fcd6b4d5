/*
 * Builds two tables of WAV files in memory, one of files a reader should refuse and one of unusual
 * files it should accept. Each case starts from the same small shape, changes the few fields it is
 * about and has makeWav turn the result into bytes. Next to the bytes stands the fault expected of
 * the reader, and for valid files the number of frames too. The chunk helpers write sizes and
 * contents separately, so that a size field can lie about what follows it.
 */
#include "support/WavCases.h"

#include "support/WavFixtures.h"

namespace qvtest
{
namespace
{
// 1000 frames at 8000 Hz last 0.125 s, which keeps the files small; fields not set here keep the
// defaults of WavShape.
WavShape base()
{
    WavShape s;
    s.sampleRate = 8000;
    s.frames = 1000;
    return s;
}

// Each call changes a fresh copy, so no case sees another's changes. `change` runs before the
// return, which lets a lambda capture locals by reference.
WavShape with (const std::function<void (WavShape&)>& change)
{
    auto s = base();
    change (s);
    return s;
}

WavChunk chunkOf (const char* id, const juce::MemoryOutputStream& body, std::optional<uint32_t> claimedSize = {})
{
    return { id, body.getMemoryBlock(), claimedSize };
}

// A "LIST" of one "adtl" entry of the given type, size field and body.
WavChunk adtlList (const char* entry, uint32_t entrySize, size_t bodyBytes)
{
    // `entrySize` is only what the entry claims; `bodyBytes` is what is written. With 1000 and 20
    // the list body is 4 + 4 + 4 + 20 = 32 bytes, and the entry runs far past its end.
    juce::MemoryOutputStream body;
    body.write ("adtl", 4);
    body.write (entry, 4);
    body.writeInt ((int) entrySize);
    // The last byte is a NUL that ends the text; with no body bytes nothing is written after the
    // size field.
    for (size_t i = 0; i < bodyBytes; ++i)
        body.writeByte (i + 1 == bodyBytes ? 0 : 'a');
    return chunkOf ("LIST", body);
}

// An XML metadata chunk holding `text`, with `nulPadding` NUL bytes after it.
WavChunk xmlChunk (const char* id, const char* text, size_t textBytes, size_t nulPadding = 0)
{
    // The length is passed in, so text may stop inside a character; it counts bytes, not letters.
    juce::MemoryOutputStream body;
    body.write (text, textBytes);
    for (size_t i = 0; i < nulPadding; ++i)
        body.writeByte (0);
    return chunkOf (id, body);
}

// A "LIST" "INFO" with one name of odd length and no pad byte inside, so the chunk itself is odd.
WavChunk oddInfoList()
{
    // 4 + 4 + 4 + 3 = 15 bytes.
    juce::MemoryOutputStream body;
    body.write ("INFO", 4);
    body.write ("INAM", 4);
    body.writeInt (3);
    body.write ("ab\0", 3);
    return chunkOf ("LIST", body);
}
} // namespace

std::vector<WavCase> hostileWavCases()
{
    // A chunk of 4 bytes after the data that claims 4 GiB.
    const auto huge = [] (const char* id)
    { return makeWav (with ([id] (WavShape& s) { s.chunksAfter = { wavChunk (id, 4, 0xfffffff0u) }; })); };
    // An overrunning data chunk is expected as truncated, while a bad size in another chunk is a
    // layout fault. The claimed sizes sit on both sides of the sign bit: 0xfffffff0 is negative in
    // a signed 32-bit integer and 0x7fffffff is its largest positive value. Likewise the RF64 data
    // size 0x8000000000000000 is negative as a signed 64-bit value and expected as a layout fault,
    // but 0x7ffffffffffffff0 stays positive and is merely past the end. The cases with very many
    // channels have one frame, to stay small.
    return {
        { "cue chunk claiming 4 GiB after the data", huge ("cue "), WavFault::layout },
        { "smpl chunk claiming 2 GiB before the data",
          makeWav (with ([] (WavShape& s) { s.chunksBefore = { wavChunk ("smpl", 36, 0x7fffffffu) }; })), WavFault::layout },
        { "inst chunk claiming 4 GiB", huge ("inst"), WavFault::layout },
        { "bext chunk claiming 4 GiB", huge ("bext"), WavFault::layout },
        { "iXML chunk claiming 4 GiB", huge ("iXML"), WavFault::layout },
        { "LIST chunk claiming 4 GiB", huge ("LIST"), WavFault::layout },
        { "bext chunk of 1 MiB and one byte, all there",
          makeWav (with ([] (WavShape& s) { s.chunksAfter = { wavChunk ("bext", (1 << 20) + 1) }; })), WavFault::layout },
        { "unknown chunk running past the end",
          makeWav (with ([] (WavShape& s) { s.chunksBefore = { wavChunk ("junk", 8, 100000) }; })), WavFault::layout },
        { "label in an adtl list shorter than its id",
          makeWav (with ([] (WavShape& s) { s.chunksBefore = { adtlList ("labl", 0, 0) }; })), WavFault::layout },
        { "region in an adtl list running past the list",
          makeWav (with ([] (WavShape& s) { s.chunksAfter = { adtlList ("ltxt", 1000, 20) }; })), WavFault::layout },
        { "65535 channels", makeWav (with ([] (WavShape& s) { s.channels = 65535; s.frames = 1; })), WavFault::layout },
        { "40000 channels in an extensible format",
          makeWav (with ([] (WavShape& s) { s.channels = 40000; s.frames = 1; s.extensible = true; })), WavFault::layout },
        { "negative rate with a sample size derived from the byte rate",
          makeWav (with ([] (WavShape& s) { s.sampleRate = -1; s.bitsField = 0xffff; s.byteRateField = 0x80000000u; })),
          WavFault::layout },
        { "RF64 with a negative data size",
          makeWav (with ([] (WavShape& s) { s.rf64 = true; s.ds64DataSize = 0x8000000000000000ull; })), WavFault::layout },
        { "RF64 with an absurd RIFF size",
          makeWav (with ([] (WavShape& s) { s.rf64 = true; s.ds64RiffSize = 0xfffffffffffffff0ull; })), WavFault::layout },
        { "RF64 data size past the end",
          makeWav (with ([] (WavShape& s) { s.rf64 = true; s.ds64DataSize = 0x7ffffffffffffff0ull; })), WavFault::truncated },
        { "data claiming 100 s of a 0.125 s file", makeWav (with ([] (WavShape& s) { s.dataSizeField = 8000 * 2 * 100; })),
          WavFault::truncated },
        { "data claiming 4 GiB", makeWav (with ([] (WavShape& s) { s.dataSizeField = 0xfffffff0u; })), WavFault::truncated },
        { "data cut short", makeWav (with ([] (WavShape& s) { s.dataBytesCut = 1000; })), WavFault::truncated },
        { "iXML text cut off inside a UTF-8 sequence",
          makeWav (with ([] (WavShape& s) { s.chunksBefore = { xmlChunk ("iXML", "<BWFXML>\xe2", 9) }; })), WavFault::layout },
        { "axml text with a stray byte", makeWav (with ([] (WavShape& s) {
              // The bytes c0 80 are an overlong form of NUL, which UTF-8 forbids. The length is 9
              // + 2 + 10 = 21.
              s.chunksAfter = { xmlChunk ("axml", "<ebucore>\xc0\x80</ebucore>", 21) };
          })),
          WavFault::layout },
        { "12-bit samples", makeWav (with ([] (WavShape& s) { s.bitsField = 12; })), WavFault::sampleFormat },
        { "24-bit float samples", makeWav (with ([] (WavShape& s) { s.floatSamples = true; s.bitsField = 24; })),
          WavFault::sampleFormat },
        { "16-bit float samples", makeWav (with ([] (WavShape& s) { s.floatSamples = true; s.bitsField = 16; })),
          WavFault::sampleFormat },
    };
}

// These cases mark the near side of the limits tested above: a bext chunk of exactly 1 MiB passes,
// one byte more does not. With 8-bit mono samples, 1001 frames make an odd data chunk, and cutting
// one byte takes only the pad byte, so all 1001 frames are still expected.
std::vector<WavCase> validEdgeWavCases()
{
    juce::MemoryOutputStream noCues;
    // A cue chunk whose whole body is a count of zero.
    noCues.writeInt (0);
    return {
        { "44-byte header", makeWav (base()), WavFault::none, 1000 },
        { "stereo 24-bit", makeWav (with ([] (WavShape& s) { s.channels = 2; s.bits = 24; })), WavFault::none, 1000 },
        { "32-bit float", makeWav (with ([] (WavShape& s) { s.floatSamples = true; })), WavFault::none, 1000 },
        { "extensible PCM", makeWav (with ([] (WavShape& s) { s.extensible = true; })), WavFault::none, 1000 },
        { "extensible float stereo",
          makeWav (with ([] (WavShape& s) { s.extensible = true; s.floatSamples = true; s.channels = 2; })), WavFault::none,
          1000 },
        { "8-bit odd data chunk with its pad byte", makeWav (with ([] (WavShape& s) { s.bits = 8; s.frames = 1001; })),
          WavFault::none, 1001 },
        { "odd data chunk at the end without its pad byte",
          makeWav (with ([] (WavShape& s) { s.bits = 8; s.frames = 1001; s.dataBytesCut = 1; })), WavFault::none, 1001 },
        { "odd-sized chunks with their pad bytes before the data",
          makeWav (with ([] (WavShape& s) { s.chunksBefore = { wavChunk ("junk", 3), oddInfoList() }; })), WavFault::none, 1000 },
        { "metadata chunks after the data",
          makeWav (with ([&] (WavShape& s) {
              // Here the label's claimed size matches its body: six bytes, five letters and a NUL.
              s.chunksAfter = { oddInfoList(), chunkOf ("cue ", noCues), wavChunk ("smpl", 36), adtlList ("labl", 6, 6) };
          })),
          WavFault::none, 1000 },
        { "iXML text padded with NUL bytes", makeWav (with ([] (WavShape& s) {
              // The accented letter takes two bytes, which makes the text 35 bytes long; the three
              // NULs follow it inside the chunk.
              s.chunksBefore = { xmlChunk ("iXML", "<BWFXML><NOTE>caf\xc3\xa9</NOTE></BWFXML>", 35, 3) };
          })),
          WavFault::none, 1000 },
        { "bext chunk of exactly 1 MiB", makeWav (with ([] (WavShape& s) { s.chunksBefore = { wavChunk ("bext", 1 << 20) }; })),
          WavFault::none, 1000 },
        { "2 MiB chunk the reader skips", makeWav (with ([] (WavShape& s) { s.chunksBefore = { wavChunk ("id3 ", 2 << 20) }; })),
          WavFault::none, 1000 },
        { "RIFF size left unknown by a streaming writer", makeWav (with ([] (WavShape& s) { s.riffSizeField = 0xffffffffu; })),
          WavFault::none, 1000 },
        { "RF64", makeWav (with ([] (WavShape& s) { s.rf64 = true; s.channels = 2; })), WavFault::none, 1000 },
    };
}
} // namespace qvtest
