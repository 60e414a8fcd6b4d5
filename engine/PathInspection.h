#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// What the engine-setup checks need to know of one path, read without opening it (through the
// platform's path attributes). The listing and the reader below are what the platform layer does
// not offer: a listing that reports its errors, and a read that cannot block on a FIFO.
struct PathInfo
{
    bool exists = false;      // the status could be read
    bool isLink = false;      // the path itself is a symbolic link (only when not following links)
    bool isRegular = false;
    bool isDirectory = false;
    juce::int64 size = 0;
};

// The status of the path itself (followLinks false) or of what it points to (true).
PathInfo inspectPath (const juce::File& path, bool followLinks);

// True when neither `path` nor any folder above it is a link or unreadable, walking up to the root,
// or only up to (and not including) `stopBefore` when that is given and lies above the path.
bool hasNoLinkOnTheWayUp (const juce::File& path, const juce::File& stopBefore = {});

// Lists the names in one folder (without "." and ".."), in the order the system returns them;
// false when the folder cannot be opened or read to its end.
bool listFolderEntries (const juce::File& folder, juce::StringArray& names);

// A file opened for sequential reading that refuses anything but a regular file (a FIFO or device
// could block forever) and is closed by its destructor.
class RegularFileReader final : public juce::InputStream
{
public:
    explicit RegularFileReader (const juce::File& file);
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
} // namespace marrowick
