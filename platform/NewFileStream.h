#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace marrowick::platform
{
// A file created for one long write (a render, a converted copy) and filled through a buffer. The
// file must not exist yet. Bytes reach the file in buffer-sized pieces; flushToDisk writes what is
// left and flushes the file to the disk. The framework's audio writers seek back to finish their
// headers, so the stream can seek. The first failure sticks: every later write answers false and
// status() keeps the system's sentence. Closing never deletes the file; the owner does that.
class NewFileStream final : public juce::OutputStream
{
public:
    NewFileStream (const juce::File& file, size_t bufferBytes);
    ~NewFileStream() override;

    bool openedOk() const noexcept { return descriptor >= 0; }
    juce::Result status() const { return failure; }

    // Writes the buffer out and flushes the file's bytes to the disk.
    [[nodiscard]] juce::Result flushToDisk();
    // Writes the buffer out (a later failure is still reported) and closes the file.
    juce::Result close();

    // True while `path` still names the file this stream created (nothing replaced or removed it).
    bool isStillAt (const juce::File& path) const;

    // juce::OutputStream: flush() writes the buffer out without flushing the disk.
    void flush() override;
    juce::int64 getPosition() override;
    bool setPosition (juce::int64 newPosition) override;
    bool write (const void* data, size_t numBytes) override;

private:
    bool writeOut (const char* data, size_t size);
    bool drain();
    bool fail();

    int descriptor = -1;
    std::uint64_t device = 0, inode = 0;
    std::vector<char> buffer;
    size_t buffered = 0;
    std::int64_t filePosition = 0;  // where the buffer's first byte goes
    juce::Result failure = juce::Result::ok();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewFileStream)
};
} // namespace marrowick::platform
