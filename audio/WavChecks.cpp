/*
 * Opens WAV files and checks them in stages: format limits from the header alone, then a full
 * decode for truncation and non-finite samples. Readers from openWavReader sit on a stream that
 * flags short reads. The decoding functions clear that flag first and look at it after reading, so
 * a success reported by the framework is not enough by itself. Text results are empty when the
 * check passes.
 */
#include "audio/WavChecks.h"

#include <cmath>

namespace marrowick::lab
{
namespace
{
// Bounds the memory verifyWavSamples needs, whatever the length of the file.
constexpr int verifyChunkFrames = 65536;

// The framework's WAV reader fills a short read with zeros and reports success; this stream
// remembers a short read so the caller can tell a truncated file from real silence.
class ShortReadCheckingStream : public juce::InputStream
{
public:
    explicit ShortReadCheckingStream (std::unique_ptr<juce::FileInputStream> inner) : stream (std::move (inner)) {}

    juce::int64 getTotalLength() override { return stream->getTotalLength(); }
    bool isExhausted() override { return stream->isExhausted(); }
    juce::int64 getPosition() override { return stream->getPosition(); }
    bool setPosition (juce::int64 position) override { return stream->setPosition (position); }
    int read (void* destination, int size) override
    {
        const int got = stream->read (destination, size);
        // The flag stays set through later full reads until it is cleared, so one look after a
        // decode made of several reads is enough.
        if (got < size)
            shortRead = true;
        return got;
    }

    bool shortRead = false;

private:
    std::unique_ptr<juce::FileInputStream> stream;
};

bool hadShortRead (const juce::AudioFormatReader& reader)
{
    // A reader on any other kind of stream gives null here and counts as having no short read.
    auto* checked = dynamic_cast<ShortReadCheckingStream*> (reader.input);
    return checked != nullptr && checked->shortRead;
}

void clearShortRead (juce::AudioFormatReader& reader)
{
    if (auto* checked = dynamic_cast<ShortReadCheckingStream*> (reader.input))
        checked->shortRead = false;
}
} // namespace

std::unique_ptr<juce::AudioFormatReader> openWavReader (const juce::File& file)
{
    auto in = std::make_unique<juce::FileInputStream> (file);
    if (! in->openedOk())
        return {};
    // A raw pointer because createReaderFor takes ownership: the reader deletes the stream, and
    // with true it is also deleted when no reader can be made.
    auto* stream = new ShortReadCheckingStream (std::move (in));
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream, true));
    if (reader == nullptr)
        return {};
    // The framework decodes only these sample sizes; for any other it leaves the samples unwritten.
    const auto bits = reader->bitsPerSample;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return {};
    clearShortRead (*reader); // the header scan may read to the end of a valid file
    return reader;
}

juce::String acceptWav (const juce::AudioFormatReader* reader)
{
    if (reader == nullptr)
        return "Not a readable WAV file.";
    if (reader->numChannels < 1 || reader->numChannels > 2)
        return "Only mono or stereo WAV files can be added.";
    const double rate = reader->sampleRate;
    // The range test is negated so that a NaN rate fails too; the floor test refuses fractional
    // rates such as 44100.5.
    if (! (rate >= 8000.0 && rate <= 384000.0) || rate != std::floor (rate))
        return "Unsupported WAV sample rate.";
    if (reader->lengthInSamples < 1)
        return "The WAV file has no audio.";
    // The rate is known to be nonzero by now. At 48000 Hz, 28800000 frames are exactly 600 seconds
    // and pass; one more is refused.
    if ((double) reader->lengthInSamples / rate > 600.0)
        return "LAB accepts sounds up to 600 seconds.";
    return {};
}

// numSamples must not exceed the buffer's length. It may be less, as in a last chunk, where older
// samples follow the new ones.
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
    // An empty file passes here; acceptWav is the check that refuses it.
    if (frames <= 0)
        return {};
    const int channels = (int) reader->numChannels;
    juce::AudioBuffer<float> buffer (channels, verifyChunkFrames);
    clearShortRead (*reader);
    for (juce::int64 start = 0; start < frames; start += verifyChunkFrames)
    {
        // 150000 frames are read as 65536, 65536 and 18928.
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
    // Checked before the casts below, since the buffer's size and the read count are ints.
    if (frames < 0 || frames > std::numeric_limits<int>::max())
        return false;
    buffer.setSize ((int) reader.numChannels, (int) frames);
    clearShortRead (reader);
    // The flag is looked at only after the read has run. On false the buffer has already been
    // resized and its contents are not to be used.
    return reader.read (&buffer, 0, (int) frames, 0, true, true) && ! hadShortRead (reader);
}
} // namespace marrowick::lab
