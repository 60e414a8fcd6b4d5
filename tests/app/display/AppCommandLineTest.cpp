#include "support/ChildProcess.h"
#include "support/DisplayServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace std::chrono_literals;

namespace
{
const char* const programPath = QV_BINARY_DIR "/app/Quorvane";
const char* const windowClass = "QUORVANE.QUORVANE";

// The program started on the display with a state folder of the test's own, so nothing of the
// user's is read or written.
qvtest::ChildProcess::Options programOptions (const qvtest::DisplayServer& display, const qvtest::TempDir& temp,
                                              std::vector<std::string> arguments)
{
    arguments.insert (arguments.begin(), programPath);
    return { arguments,
             { { "DISPLAY", display.display() }, { "MW_CLIENT_STATE_DIR", (temp / "state").getFullPathName().toStdString() } },
             { "MW_LAUNCHER_PATH" },
             "/dev/null",
             "/dev/null" };
}

void closeUntilEnded (const qvtest::DisplayServer& display, const std::string& window, qvtest::ChildProcess& app)
{
    std::optional<int> code;
    for (int attempt = 0; attempt < 15 && ! code; ++attempt)
    {
        display.closeWindow (window);
        code = app.waitFor (2s);
    }
    ASSERT_TRUE (code.has_value()) << "the application did not end after its window was closed";
    EXPECT_EQ (*code, 0);
}
} // namespace

// Each verification switch, among other words, ends the program with exit code 2 before any window.
TEST (AppCommandLine, EachVerificationSwitchEndsWithCodeTwoAndNoWindow)
{
    qvtest::DisplayServer display;
    qvtest::TempDir temp;
    for (const char* flag : { "--render-preview", "--render-lab", "--render-lab-engine", "--p0-ui-proof", "--startup-proof",
                              "--startup-motion-proof", "--connection-recovery-proof", "--recovery-menu-proof" })
    {
        SCOPED_TRACE (flag);
        qvtest::ChildProcess app (programOptions (display, temp, { "first", flag, "last" }));
        bool windowSeen = false;
        std::optional<int> code;
        ASSERT_TRUE (qvtest::waitUntil ([&] {
            windowSeen = windowSeen || ! display.findWindow (windowClass).empty();
            return (code = app.waitFor (0ms)).has_value();
        }, 30s));
        EXPECT_EQ (*code, 2);
        EXPECT_FALSE (windowSeen);
        EXPECT_TRUE (display.findWindow (windowClass).empty());
    }
}

// The switch in other letter case, or with a value joined to it, is no switch: the window opens.
TEST (AppCommandLine, NearMissesOfASwitchOpenTheWindow)
{
    qvtest::DisplayServer display;
    qvtest::TempDir temp;
    for (const char* argument : { "--STARTUP-PROOF", "--startup-proof=1" })
    {
        SCOPED_TRACE (argument);
        qvtest::ChildProcess app (programOptions (display, temp, { argument }));
        std::string window;
        ASSERT_TRUE (qvtest::waitUntil ([&] { return ! (window = display.findWindow (windowClass)).empty(); }, 30s))
            << "windows: " << display.listWindows();
        EXPECT_EQ (display.windowTitle (window), "QUORVANE 1.0.5");
        closeUntilEnded (display, window, app);
    }
}

// Without an X server the program says so in one line and ends with an error code, not a crash.
// (With DISPLAY unset the framework tries ":0", which a display test beside this one may serve, so
// the display named is one that no server holds.)
TEST (AppCommandLine, WithoutADisplayItSaysSoAndEndsWithAnError)
{
    qvtest::TempDir temp;
    const auto errors = (temp / "stderr.txt").getFullPathName().toStdString();
    qvtest::ChildProcess app ({ { programPath },
                                { { "MW_CLIENT_STATE_DIR", (temp / "state").getFullPathName().toStdString() }, { "DISPLAY", ":65123" } },
                                { "WAYLAND_DISPLAY" },
                                "/dev/null",
                                errors });
    const auto code = app.waitFor (30s);
    ASSERT_TRUE (code.has_value());
    EXPECT_EQ (*code, 1) << "128 + n would be a signal";
    std::ifstream in (errors);
    std::stringstream text;
    text << in.rdbuf();
    const auto output = text.str();
    EXPECT_NE (output.find ("QUORVANE cannot open its window: no graphical display could be reached"), std::string::npos) << output;
    EXPECT_EQ (std::count (output.begin(), output.end(), '\n'), 1) << "one line: " << output;
}
