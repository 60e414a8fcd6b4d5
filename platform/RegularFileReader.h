#pragma once

#include <juce_core/juce_core.h>

#include <limits>

namespace marrowick::platform
{
// A file opened for sequential reading that refuses anything but a regular file (a FIFO or device
// could block forever, a folder reads as nothing) and a file larger than `maximumBytes` (so a huge or
// sparse file is not read without end), and is closed by its destructor. A refused file is not open;
// errno then says why (EINVAL for a file of another kind, EFBIG for one over the limit).
class RegularFileReader final : public juce::InputStream
{
public:
    explicit RegularFileReader (const juce::File& file, juce::int64 maximumBytes = std::numeric_limits<juce::int64>::max());
    ~RegularFileReader() override;
    RegularFileReader (const RegularFileReader&) = delete;
    RegularFileReader& operator= (const RegularFileReader&) = delete;

    bool isOpen() const { return handle >= 0; }
    bool failed() const { return readFailed; }

    juce::int64 getTotalLength() override { return length; }
    bool isExhausted() override { return position >= length; }
    // Bytes read (0 at the end); a read error gives 0 and sets failed().
    int read (void* buffer, int bytes) override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override;

private:
    int handle = -1;
    juce::int64 length = 0;
    juce::int64 position = 0;
    bool readFailed = false;
};
} // namespace marrowick::platform
