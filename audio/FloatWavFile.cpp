#include "audio/FloatWavFile.h"

namespace marrowick::lab
{
namespace
{
// The writer owns the stream it is given and rewrites the header when it is deleted; handing it
// this stand-in keeps the real stream with its owner, so that last write is flushed and checked too.
class BorrowedStream final : public juce::OutputStream
{
public:
    explicit BorrowedStream (juce::OutputStream& s) : target (s) {}

    void flush() override { target.flush(); }
    juce::int64 getPosition() override { return target.getPosition(); }
    bool setPosition (juce::int64 position) override { return target.setPosition (position); }
    bool write (const void* data, size_t bytes) override { return target.write (data, bytes); }

private:
    juce::OutputStream& target;
};
} // namespace

FloatWavFile::~FloatWavFile()
{
    writer.reset();
    if (stream != nullptr)
        stream->close();
}

FloatWavFile::Failure FloatWavFile::open (const juce::File& f, double sampleRate, int channels, size_t bufferBytes)
{
    file = f;
    stream = std::make_unique<platform::NewFileStream> (file, bufferBytes);
    if (! stream->openedOk())
    {
        stream.reset();
        return Failure::notCreated;
    }
    juce::WavAudioFormat wav;
    auto borrowed = std::make_unique<BorrowedStream> (*stream);
    writer.reset (wav.createWriterFor (borrowed.get(), sampleRate, (unsigned int) channels, 32, {}, 0));
    if (writer == nullptr)
    {
        remove();
        return Failure::noWriter;
    }
    borrowed.release();  // the writer owns it now
    return Failure::none;
}

bool FloatWavFile::write (const float* const* channels, int frames)
{
    return writer != nullptr && writer->writeFromFloatArrays (channels, (int) writer->getNumChannels(), frames)
           && stream->status().wasOk();
}

juce::Result FloatWavFile::finish()
{
    if (writer == nullptr || stream == nullptr)
        return juce::Result::fail ("The file is not open.");
    const bool headerWritten = writer->flush();
    writer.reset();  // writes the same header once more
    auto flushed = stream->flushToDisk();
    const auto closed = stream->close();
    if (flushed.wasOk())
        flushed = closed;
    if (flushed.wasOk() && ! headerWritten)
        flushed = juce::Result::fail ("The WAV header could not be written.");
    return flushed;
}

void FloatWavFile::remove()
{
    writer.reset();
    if (stream == nullptr)
        return;  // nothing was created
    stream->close();
    // Only the file this object made: one that replaced it at the path belongs to someone else.
    if (stream->isStillAt (file))
        file.deleteFile();
    stream.reset();
}
} // namespace marrowick::lab
