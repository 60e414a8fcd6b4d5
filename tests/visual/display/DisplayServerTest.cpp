#include "support/DisplayServer.h"
#include "support/XErrorTolerance.h"
#include "visual/display/ShellDisplay.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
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

// A test on the shell display survives the X server's BadWindow answer to a question about a
// window another client has just destroyed (as the framework's focus check asks about openbox's
// frames while a popup or alert closes); under Xlib's default handler the process would end.
TEST (ShellDisplay, AQueryAboutAWindowThatIsGoneDoesNotEndTheTest)
{
    qvtest::useShellDisplay();
    ::Display* other = ::XOpenDisplay (nullptr);
    ASSERT_NE (other, nullptr);
    const auto gone = ::XCreateSimpleWindow (other, DefaultRootWindow (other), 0, 0, 10, 10, 0, 0, 0);
    ::XDestroyWindow (other, gone);
    ::XSync (other, False);

    const int before = qvtest::toleratedGoneWindowErrors();
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    EXPECT_EQ (::XQueryTree (other, gone, &root, &parent, &children, &count), 0);
    if (children != nullptr)
        ::XFree (children);
    EXPECT_EQ (qvtest::toleratedGoneWindowErrors(), before + 1);
    ::XCloseDisplay (other);
}
