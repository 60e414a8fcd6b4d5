#include "support/ChildProcess.h"
#include "support/DisplayServer.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// The application, started on a real display, shows its main window and ends cleanly with exit
// code 0 when the window manager closes that window.
TEST (AppWindow, OpensMainWindowAndQuitsWhenClosed)
{
    qvtest::DisplayServer display;
    qvtest::ChildProcess app ({ { QV_BINARY_DIR "/app/Quorvane" }, { { "DISPLAY", display.display() } } });

    std::string window;
    ASSERT_TRUE (qvtest::waitUntil ([&] { return ! (window = display.findWindow ("QUORVANE.QUORVANE")).empty(); }, 30s))
        << "windows: " << display.listWindows();
    EXPECT_EQ (display.windowTitle (window), "QUORVANE 1.0.5");
    // A close that reaches the window before the application handles the window manager's
    // protocol is lost, so it is asked again until the application ends.
    std::optional<int> code;
    for (int attempt = 0; attempt < 15 && ! code; ++attempt)
    {
        ASSERT_TRUE (display.closeWindow (window));
        code = app.waitFor (2s);
    }
    ASSERT_TRUE (code.has_value()) << "the application did not end after its window was closed";
    EXPECT_EQ (*code, 0);
}
