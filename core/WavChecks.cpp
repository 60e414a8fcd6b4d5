#include "core/WavChecks.h"

#include "core/ContentId.h"
#include "core/Utf8Text.h"
#include "platform/RegularFileReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace marrowick
{
namespace
{
constexpr int verifyChunkFrames = 65536;

// Real metadata chunks are a few kilobytes; the reader allocates and scans them by their length.
constexpr juce::int64 maximumMetadataBytes = 1 << 20;

// Far more channels than any recording the program is given; the reader multiplies the count and
// builds a channel layout of that size unchecked.
constexpr unsigned int maximumChannels = 64;

constexpr uint32_t chunkId (const char (&name)[5])
{
    return (uint32_t) (uint8_t) name[0] | (uint32_t) (uint8_t) name[1] << 8 | (uint32_t) (uint8_t) name[2] << 16
           | (uint32_t) (uint8_t) name[3] << 24;
}

uint16_t le16 (const uint8_t* p) { return (uint16_t) (p[0] | p[1] << 8); }
uint32_t le32 (const uint8_t* p) { return (uint32_t) le16 (p) | (uint32_t) le16 (p + 2) << 16; }
uint64_t le64 (const uint8_t* p) { return (uint64_t) le32 (p) | (uint64_t) le32 (p + 4) << 32; }

bool readAt (juce::InputStream& in, juce::int64 position, void* destination, int count)
{
    return in.setPosition (position) && in.read (destination, count) == count;
}

// The chunks the reader reads into memory by their claimed length.
bool isLoadedWhole (uint32_t type)
{
    for (const auto loaded : { chunkId ("bext"), chunkId ("smpl"), chunkId ("inst"), chunkId ("INST"), chunkId ("cue "),
                               chunkId ("axml"), chunkId ("iXML"), chunkId ("LIST"), chunkId ("Trkn") })
        if (type == loaded)
            return true;
    return false;
}

// The reader stops its walk at an empty chunk of a kind it does not interpret.
bool isInterpreted (uint32_t type)
{
    return type == chunkId ("fmt ") || type == chunkId ("data") || type == chunkId ("acid") || isLoadedWhole (type);
}

// The frame size the reader derives from a "fmt " chunk (0 when it decodes no samples of that
// format); false for values its unchecked arithmetic cannot take.
bool readFormat (const uint8_t* fmt, uint32_t length, int& bytesPerFrame)
{
    const auto tag = le16 (fmt);
    const auto channels = (unsigned int) le16 (fmt + 2);
    const auto rate = (int32_t) le32 (fmt + 4);
    const auto bytesPerSecond = (int32_t) le32 (fmt + 8);
    // Read as a signed short; above 64 bits the reader takes the frame size from the byte rate.
    const auto bits = (unsigned int) (int) (int16_t) le16 (fmt + 14);
    if (channels < 1 || channels > maximumChannels || rate <= 0)
        return false;
    const int frameBytes = bits > 64 ? bytesPerSecond / rate : (int) (channels * bits / 8);
    const bool samples = tag == 1 || tag == 3 || (tag == 0xfffe && length >= 40);
    bytesPerFrame = samples ? std::max (frameBytes, 0) : 0;
    return true;
}

// The reader walks an "adtl" list by its entries' own lengths and reads a label's or note's text
// by that length less 4, a region's less 20: an entry past the list or shorter than that makes it
// read the rest of the file, again for every entry.
bool listFits (juce::InputStream& in, juce::int64 body, juce::int64 length)
{
    if (length < 4)
        return true;
    juce::MemoryBlock list ((size_t) length);
    if (! readAt (in, body, list.getData(), (int) length))
        return false;
    const auto* p = static_cast<const uint8_t*> (list.getData());
    if (le32 (p) != chunkId ("adtl"))
        return true;
    for (juce::int64 at = 4; at < length;)
    {
        if (length - at < 8)
            return false;
        const auto type = le32 (p + at);
        const juce::int64 entry = le32 (p + at + 4);
        const juce::int64 least = type == chunkId ("ltxt") ? 20 : type == chunkId ("labl") || type == chunkId ("note") ? 4 : 0;
        if (entry < least || entry > length - at - 8)
            return false;
        at += 8 + entry + (entry & 1);
    }
    return true;
}

// The reader parses an "axml" or "iXML" chunk as XML text up to its first NUL, and its XML parser
// reads past the end of text that is not well-formed UTF-8.
bool xmlTextIsText (juce::InputStream& in, juce::int64 body, juce::int64 length)
{
    if (length == 0)
        return true;
    juce::MemoryBlock chunk ((size_t) length);
    if (! readAt (in, body, chunk.getData(), (int) length))
        return false;
    const auto* bytes = static_cast<const char*> (chunk.getData());
    const auto* end = static_cast<const char*> (std::memchr (bytes, 0, (size_t) length));
    juce::String text;
    return decodeUtf8Text (bytes, end != nullptr ? (size_t) (end - bytes) : (size_t) length, text);
}

// The framework's WAV reader fills a short read with zeros and reports success; this stream
// remembers a short read so the caller can tell a truncated file from real silence.
class ShortReadCheckingStream : public juce::InputStream
{
public:
    explicit ShortReadCheckingStream (std::unique_ptr<juce::InputStream> inner) : stream (std::move (inner)) {}

    juce::int64 getTotalLength() override { return stream->getTotalLength(); }
    bool isExhausted() override { return stream->isExhausted(); }
    juce::int64 getPosition() override { return stream->getPosition(); }
    bool setPosition (juce::int64 position) override { return stream->setPosition (position); }
    int read (void* destination, int size) override
    {
        const int got = stream->read (destination, size);
        if (got < size)
            shortRead = true;
        return got;
    }

    bool shortRead = false;

private:
    std::unique_ptr<juce::InputStream> stream;
};

bool hadShortRead (const juce::AudioFormatReader& reader)
{
    auto* checked = dynamic_cast<ShortReadCheckingStream*> (reader.input);
    return checked != nullptr && checked->shortRead;
}

void clearShortRead (juce::AudioFormatReader& reader)
{
    if (auto* checked = dynamic_cast<ShortReadCheckingStream*> (reader.input))
        checked->shortRead = false;
}

std::unique_ptr<juce::AudioFormatReader> checkedReader (std::unique_ptr<juce::InputStream> in, WavLayout* layout)
{
    const auto found = checkWavLayout (*in);
    if (layout != nullptr)
        *layout = found;
    if (found != WavLayout::sound || ! in->setPosition (0))
        return {};
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new ShortReadCheckingStream (std::move (in)), true));
    if (reader == nullptr || ! isDecodableSampleFormat (reader->bitsPerSample, reader->usesFloatingPointData))
        return {};
    clearShortRead (*reader); // the header scan may read to the end of a valid file
    return reader;
}
} // namespace

WavLayout checkWavLayout (juce::InputStream& in)
{
    const auto size = in.getTotalLength();
    uint8_t head[12];
    if (size < 12 || ! readAt (in, 0, head, 12) || le32 (head + 8) != chunkId ("WAVE"))
        return WavLayout::unreadable;
    const bool rf64 = le32 (head) == chunkId ("RF64");
    if (! rf64 && le32 (head) != chunkId ("RIFF"))
        return WavLayout::unreadable;

    // The reader walks chunks up to the end the RIFF size gives.
    uint64_t end = (uint64_t) le32 (head + 4) + 8;
    juce::int64 position = 12;
    juce::int64 rf64DataBytes = 0;
    if (rf64)
    {
        // The 64-bit sizes come first, in a "ds64" chunk; the reader adds them to positions unchecked.
        uint8_t ds64[24];
        if (! readAt (in, 12, ds64, (int) sizeof (ds64)) || le32 (ds64) != chunkId ("ds64"))
            return WavLayout::unreadable;
        const juce::int64 length = le32 (ds64 + 4);
        const auto riffBytes = le64 (ds64 + 8);
        rf64DataBytes = (juce::int64) le64 (ds64 + 16);
        if (length < 28 || length > size - 20 || riffBytes > (uint64_t) std::numeric_limits<juce::int64>::max() - 8
            || rf64DataBytes < 0)
            return WavLayout::unreadable;
        if (rf64DataBytes > size)
            return WavLayout::truncated;
        end = riffBytes + 8;
        position = 20 + length + (length & 1);
    }

    // Like the reader: the last "data" chunk counts, its frames in the frame size known at that point.
    int bytesPerFrame = 0;
    juce::int64 frames = 0, dataStart = 0;
    while ((uint64_t) position < end && position <= size - 8)
    {
        uint8_t header[8];
        if (! readAt (in, position, header, 8))
            return WavLayout::unreadable;
        const auto type = le32 (header);
        const juce::int64 length = le32 (header + 4);
        const auto body = position + 8;
        auto extent = length;
        if (type == chunkId ("data"))
        {
            // The data may run past the end; whether it holds its frames is decided below.
            const auto claimed = rf64 ? rf64DataBytes : length;
            if (rf64 && rf64DataBytes > 0)
                extent = rf64DataBytes;
            dataStart = body;
            frames = bytesPerFrame > 0 ? claimed / bytesPerFrame : 0;
        }
        else
        {
            if (length > size - body)
                return WavLayout::unreadable;
            if (type == chunkId ("fmt "))
            {
                uint8_t fmt[16];
                if (length < 16 || ! readAt (in, body, fmt, 16) || ! readFormat (fmt, (uint32_t) length, bytesPerFrame))
                    return WavLayout::unreadable;
            }
            else if (isLoadedWhole (type))
            {
                if (length > maximumMetadataBytes || (type == chunkId ("LIST") && ! listFits (in, body, length))
                    || ((type == chunkId ("axml") || type == chunkId ("iXML")) && ! xmlTextIsText (in, body, length)))
                    return WavLayout::unreadable;
            }
            else if (length == 0 && ! isInterpreted (type))
            {
                break;
            }
        }
        position = body + extent + (extent & 1);
    }
    // The reader reads them in the final frame size (none at all when that is 0).
    if (bytesPerFrame > 0 && frames > (size - dataStart) / bytesPerFrame)
        return WavLayout::truncated;
    return WavLayout::sound;
}

WavLayout checkWavLayout (const void* bytes, size_t size)
{
    juce::MemoryInputStream in (bytes, size, false);
    return checkWavLayout (in);
}

bool isDecodableSampleFormat (unsigned int bitsPerSample, bool floatingPoint)
{
    if (floatingPoint)
        return bitsPerSample == 32;
    return bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32;
}

std::unique_ptr<juce::AudioFormatReader> openWavReader (const juce::File& file, WavLayout* layout)
{
    if (layout != nullptr)
        *layout = WavLayout::unreadable;
    auto in = std::make_unique<platform::RegularFileReader> (file, maximumContentFileBytes);
    if (! in->isOpen())
        return {};
    return checkedReader (std::move (in), layout);
}

std::unique_ptr<juce::AudioFormatReader> openWavReader (const juce::MemoryBlock& bytes, WavLayout* layout)
{
    return checkedReader (std::make_unique<juce::MemoryInputStream> (bytes, false), layout);
}

std::unique_ptr<juce::AudioFormatReader> openWavReader (std::unique_ptr<juce::InputStream> in, WavLayout* layout)
{
    if (layout != nullptr)
        *layout = WavLayout::unreadable;
    if (in == nullptr)
        return {};
    return checkedReader (std::move (in), layout);
}

juce::String acceptWav (const juce::AudioFormatReader* reader)
{
    if (reader == nullptr)
        return "Not a readable WAV file.";
    if (reader->numChannels < 1 || reader->numChannels > 2)
        return "Only mono or stereo WAV files can be added.";
    const double rate = reader->sampleRate;
    if (! isSupportedWavRate (rate))
        return "Unsupported WAV sample rate.";
    if (reader->lengthInSamples < 1)
        return "The WAV file has no audio.";
    if ((double) reader->lengthInSamples / rate > 600.0)
        return "LAB accepts sounds up to 600 seconds.";
    return {};
}

bool isSupportedWavRate (double rate)
{
    return rate >= 8000.0 && rate <= 384000.0 && rate == std::floor (rate);
}

bool isMonoOrStereoWithSamples (const juce::AudioFormatReader* reader)
{
    return reader != nullptr && reader->sampleRate > 0.0 && reader->numChannels >= 1 && reader->numChannels <= 2
           && reader->lengthInSamples >= 1;
}

bool allSamplesFinite (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        const float* samples = buffer.getReadPointer (c);
        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (samples[i]))
                return false;
    }
    return true;
}

juce::String verifyWavSamples (juce::AudioFormatReader* reader)
{
    if (reader == nullptr)
        return "The WAV file could not be decoded.";
    const auto frames = reader->lengthInSamples;
    if (frames <= 0)
        return {};
    const int channels = (int) reader->numChannels;
    juce::AudioBuffer<float> buffer (channels, verifyChunkFrames);
    clearShortRead (*reader);
    for (juce::int64 start = 0; start < frames; start += verifyChunkFrames)
    {
        const int count = (int) std::min<juce::int64> (verifyChunkFrames, frames - start);
        if (! reader->read (&buffer, 0, count, start, true, true) || hadShortRead (*reader))
            return "The WAV file could not be decoded.";
        if (! allSamplesFinite (buffer, count))
            return "The WAV file contains invalid (non-finite) samples.";
    }
    return {};
}

bool readWholeWav (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& buffer)
{
    const auto frames = reader.lengthInSamples;
    if (frames < 0 || frames > std::numeric_limits<int>::max())
        return false;
    buffer.setSize ((int) reader.numChannels, (int) frames);
    clearShortRead (reader);
    return reader.read (&buffer, 0, (int) frames, 0, true, true) && ! hadShortRead (reader);
}
} // namespace marrowick
