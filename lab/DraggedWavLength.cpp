#include "lab/DraggedWavLength.h"

#include "core/ContentId.h"
#include "core/WavChecks.h"
#include "platform/RegularFileReader.h"

#include <cmath>

namespace marrowick::lab
{
namespace
{
// A file seen only up to the budget. Once a read would pass it, the stream stays at its end:
// the reader's walks end on the position, and some of them compute the next position from reads
// that then fail. The length stays the file's own, so that the data chunk is judged whole. The
// reads go through a buffer because the chunk walk reads eight bytes at a time.
class HeaderOnlyStream final : public juce::InputStream
{
public:
    HeaderOnlyStream (std::unique_ptr<juce::InputStream> file, juce::int64 budget)
        : buffered (file.release(), 1 << 16, true), left (budget)
    {
    }

    juce::int64 getTotalLength() override { return buffered.getTotalLength(); }
    bool isExhausted() override { return spent || buffered.isExhausted(); }
    juce::int64 getPosition() override { return spent ? getTotalLength() : buffered.getPosition(); }
    bool setPosition (juce::int64 position) override { return ! spent && buffered.setPosition (position); }
    int read (void* destination, int size) override
    {
        if (spent || size <= 0)
            return 0;
        if ((juce::int64) size > left)
        {
            spent = true;
            return 0;
        }
        left -= size;
        return buffered.read (destination, size);
    }

private:
    juce::BufferedInputStream buffered;
    juce::int64 left;
    bool spent = false;
};
} // namespace

int64_t draggedWavLength (const juce::File& file, int32_t projectRate)
{
    // Only a regular file: a pipe dragged in would block the message thread for good.
    auto in = std::make_unique<platform::RegularFileReader> (file, maximumContentFileBytes);
    if (! in->isOpen() || projectRate <= 0)
        return 0;
    const auto reader = openWavReader (std::make_unique<HeaderOnlyStream> (std::move (in), draggedHeaderBytes));
    if (acceptWav (reader.get()).isNotEmpty())
        return 0;
    return (int64_t) std::llround ((double) reader->lengthInSamples * (double) projectRate / reader->sampleRate);
}
} // namespace marrowick::lab
