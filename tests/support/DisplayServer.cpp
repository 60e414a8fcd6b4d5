#include "support/DisplayServer.h"

#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvtest
{
namespace
{
// A display number whose lock file nobody holds, claimed for this test by a lock on a file of the
// tests' own (kept in `claimFd`, released when it is closed or the process ends), so two tests
// starting at once never pick the same number; Xvfb itself refuses a number taken otherwise.
int claimFreeDisplayNumber (int& claimFd)
{
    auto taken = [] (int n) {
        struct stat st;
        return ::stat (("/tmp/.X" + std::to_string (n) + "-lock").c_str(), &st) == 0
               || ::stat (("/tmp/.X11-unix/X" + std::to_string (n)).c_str(), &st) == 0;
    };
    for (int n = 90 + (static_cast<int> (::getpid()) % 400);; ++n)
    {
        if (taken (n))
            continue;
        const auto claim = "/tmp/qv-display-" + std::to_string (n) + ".claim";
        const int fd = ::open (claim.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
        if (fd < 0)
            continue;
        if (::flock (fd, LOCK_EX | LOCK_NB) != 0 || taken (n))
        {
            ::close (fd);
            continue;
        }
        claimFd = fd;
        return n;
    }
}
} // namespace

DisplayServer::DisplayServer()
{
    for (int attempt = 0; attempt < 5 && ! xvfb; ++attempt)
    {
        releaseClaim();
        name = ":" + std::to_string (claimFreeDisplayNumber (claimFd));
        auto server = std::make_unique<ChildProcess> (ChildProcess::Options {
            { "/usr/bin/Xvfb", name, "-screen", "0", "1920x1200x24", "-nolisten", "tcp" }, {}, {}, "/dev/null", "/dev/null" });
        const auto socket = "/tmp/.X11-unix/X" + name.substr (1);
        const bool up = waitUntil ([&] {
            struct stat st;
            return ::stat (socket.c_str(), &st) == 0 || ! server->running();
        }, std::chrono::seconds (10));
        if (up && server->running())
            xvfb = std::move (server);
    }
    if (! xvfb)
        throw std::runtime_error ("Xvfb did not start");
    ::setenv ("DISPLAY", name.c_str(), 1);

    // openbox is ready once it owns the EWMH check window that wmctrl reads. On a loaded machine it
    // can give up on a display that is not yet answering; it is then started again.
    const bool managed = waitUntil ([&] {
        if (windowManager == nullptr || ! windowManager->running())
            windowManager = std::make_unique<ChildProcess> (ChildProcess::Options {
                { "/usr/bin/openbox" }, { { "DISPLAY", name } }, {}, "/dev/null", "/dev/null" });
        int rc = -1;
        runAndCapture ({ "wmctrl", "-m" }, &rc);
        return rc == 0;
    }, std::chrono::seconds (30));
    if (! managed)
        throw std::runtime_error (std::string ("openbox did not take over the display ") + name
                                  + (xvfb->running() ? " (Xvfb running" : " (Xvfb ended")
                                  + (windowManager->running() ? ", openbox running)" : ", openbox ended)"));
}

DisplayServer::~DisplayServer()
{
    windowManager.reset();
    xvfb.reset();
    releaseClaim();
}

void DisplayServer::releaseClaim()
{
    if (claimFd >= 0)
        ::close (claimFd);
    claimFd = -1;
}

std::string DisplayServer::listWindows() const
{
    // wmctrl reads each listed window's properties; a window destroyed meanwhile ends it with
    // BadWindow (through Xlib's default handler), so a listing that failed is taken again.
    std::string list;
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        int rc = -1;
        list = runAndCapture ({ "wmctrl", "-lx" }, &rc);
        if (rc == 0)
            break;
    }
    return list;
}

std::string DisplayServer::findWindow (const std::string& match) const
{
    const auto list = listWindows();
    size_t start = 0;
    while (start < list.size())
    {
        auto end = list.find ('\n', start);
        if (end == std::string::npos)
            end = list.size();
        const auto line = list.substr (start, end - start);
        if (line.find (match) != std::string::npos)
            return line.substr (0, line.find (' '));
        start = end + 1;
    }
    return {};
}

std::string DisplayServer::windowTitle (const std::string& windowId) const
{
    // xprop prints: WM_NAME(UTF8_STRING) = "title"
    const auto out = runAndCapture ({ "xprop", "-id", windowId, "WM_NAME" });
    const auto open = out.find ('"');
    const auto close = out.rfind ('"');
    return open != std::string::npos && close > open ? out.substr (open + 1, close - open - 1) : std::string {};
}

bool DisplayServer::closeWindow (const std::string& windowId) const
{
    int rc = -1;
    runAndCapture ({ "wmctrl", "-i", "-c", windowId }, &rc);
    return rc == 0;
}
} // namespace qvtest
