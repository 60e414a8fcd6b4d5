#include "support/DisplayServer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
bool exists (const std::string& path)
{
    struct stat st;
    return ::stat (path.c_str(), &st) == 0;
}
} // namespace

// A display stopped at the end of a test takes its lock file and socket with it, so the displays
// of later tests still find free numbers.
TEST (DisplayServer, AStoppedDisplayLeavesNoLockFileOrSocket)
{
    std::string number;
    {
        const qvtest::DisplayServer display;
        number = display.display().substr (1);
        ASSERT_TRUE (exists ("/tmp/.X" + number + "-lock"));
        ASSERT_TRUE (exists ("/tmp/.X11-unix/X" + number));
    }
    EXPECT_FALSE (exists ("/tmp/.X" + number + "-lock"));
    EXPECT_FALSE (exists ("/tmp/.X11-unix/X" + number));
}
