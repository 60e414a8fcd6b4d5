#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <functional>
#include <vector>

namespace qvtest
{
// What may stand where the program expects a plain file it did not write itself: each of them
// blocks a reader for good or has it read without end unless the reader refuses it.
enum class SpecialFile
{
    fifo,          // a named pipe with no writer
    linkToDevZero, // a symbolic link to /dev/zero (endless zeros)
    folder,        // a directory
    oversizeSparse // a 3 GiB file of holes (read to its end it takes long and proves nothing)
};

struct SpecialFileCase
{
    const char* name;
    SpecialFile kind;
};

// Every kind, named for the test's messages.
const std::vector<SpecialFileCase>& specialFileCases();

// Puts one at `path`, removing what was there and creating its folders; false when that failed.
bool placeSpecialFile (SpecialFile kind, const juce::File& path);

// Runs `work` on a thread of its own and waits for it. A blocked reader cannot be stopped, so one
// still running after `limit` (generous: it only catches a reader that never returns) ends the
// test program with a message naming `what`.
void finishesWithin (const juce::String& what, const std::function<void()>& work,
                     std::chrono::seconds limit = std::chrono::seconds (120));
} // namespace qvtest
