/*
 * Lists the special file kinds, puts one of them on disk through POSIX calls, and runs a test's
 * reader under a time limit. A test can walk the table, place each kind and read it inside
 * finishesWithin, so that a blocked read ends the program instead of hanging it.
 */
#include "support/SpecialFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace qvtest
{
const std::vector<SpecialFileCase>& specialFileCases()
{
    static const std::vector<SpecialFileCase> cases = {
        { "FIFO", SpecialFile::fifo },
        { "link to /dev/zero", SpecialFile::linkToDevZero },
        { "folder", SpecialFile::folder },
        { "3 GiB sparse file", SpecialFile::oversizeSparse },
    };
    return cases;
}

bool placeSpecialFile (SpecialFile kind, const juce::File& path)
{
    // mkfifo and symlink fail when the name is already taken, so the old entry has to go first.
    path.deleteRecursively();
    if (! path.getParentDirectory().createDirectory())
        return false;
    const auto name = path.getFullPathName().toStdString();
    switch (kind)
    {
        case SpecialFile::fifo: return ::mkfifo (name.c_str(), 0600) == 0;
        case SpecialFile::linkToDevZero: return ::symlink ("/dev/zero", name.c_str()) == 0;
        case SpecialFile::folder: return path.createDirectory().wasOk();
        case SpecialFile::oversizeSparse:
        {
            std::FILE* f = std::fopen (name.c_str(), "wb");
            if (f == nullptr)
                return false;
            // The cast comes before the shift because 3 << 30 (3221225472) does not fit a 32-bit
            // int.
            const bool sized = ::ftruncate (::fileno (f), (off_t) 3 << 30) == 0;
            // fclose stands first so that the file is closed even when sizing it failed.
            return std::fclose (f) == 0 && sized;
        }
    }
    return false;
}

void finishesWithin (const juce::String& what, const std::function<void()>& work, std::chrono::seconds limit)
{
    std::promise<void> done;
    auto finished = done.get_future();
    // Capturing by reference holds because this function either joins the worker or ends the
    // process.
    std::thread worker ([&what, &work, &done] {
        SCOPED_TRACE (what.toStdString()); // failures of this thread name the case too
        work();
        done.set_value();
    });
    if (finished.wait_for (limit) != std::future_status::ready)
    {
        // The worker blocks in a system call; the only way on is to end the program, loudly.
        std::fprintf (stderr, "FAILED: %s did not return within %d s (blocked or reading without end)\n",
                      what.toRawUTF8(), (int) limit.count());
        std::fflush (stderr);
        // _Exit runs no destructors; destroying the still joinable thread would call
        // std::terminate.
        std::_Exit (1);
    }
    worker.join();
}
} // namespace qvtest
