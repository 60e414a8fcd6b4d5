#include "visual/VisualTestSupport.h"

#include "standin/StandinFixture.h"
#include "support/ChildProcess.h"
#include "support/DisplayServer.h"
#include "visual/Palette.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace marrowick::visual;

namespace
{
// The window's picture as the X server holds it.
juce::Image captureWindow (const std::string& windowId, const juce::File& file)
{
    file.deleteFile();
    int rc = -1;
    // import waits for a click on the screen when the window has just gone; it is ended then.
    qvtest::runAndCapture ({ "timeout", "-s", "KILL", "20", "import", "-window", windowId, ("png:" + file.getFullPathName()).toStdString() }, &rc);
    return rc == 0 ? juce::ImageFileFormat::loadFrom (file) : juce::Image();
}
} // namespace

// The program as the run command starts it on the stand-in engine: the start-up cover shows until
// the real session has restored its state and has the engine ready, then gives way to the workbench.
TEST (AppWithStandin, CoverGivesWayOnceTheSessionHasTheEngineReady)
{
    qvtest::DisplayServer display;
    qvtest::LaunchableInstallation engine;
    (engine.temp / "tmp").createDirectory();
    qvtest::ChildProcess app ({ { QV_BINARY_DIR "/app/Quorvane" },
                                { { "DISPLAY", display.display() },
                                  { "LOCALAPPDATA", engine.localAppData.getFullPathName().toStdString() },
                                  { "XDG_RUNTIME_DIR", (engine.temp / "xdg-runtime").getFullPathName().toStdString() },
                                  { "TMPDIR", (engine.temp / "tmp").getFullPathName().toStdString() },
                                  // An engine left behind by a failed test ends by itself.
                                  { "ORVEX_STANDIN_FAULTS", "idleSec=30" },
                                  { "MW_CLIENT_STATE_DIR", (engine.temp / "client-state").getFullPathName().toStdString() },
                                  { "MW_LAUNCHER_PATH", engine.folder.getChildFile ("launcher/launcher.exe").getFullPathName().toStdString() } },
                                {},
                                "/dev/null",
                                "/dev/null" });
    std::string window;
    ASSERT_TRUE (qvtest::waitUntil ([&] { return ! (window = display.findWindow ("QUORVANE.QUORVANE")).empty(); }, 30s))
        << "windows: " << display.listWindows();

    // The light theme (no preferences saved): the wordmark in ink over paper while the cover shows.
    const auto light = lightPalette();
    const juce::Rectangle<int> wordmark { 720 - 205, 450 - 127, 410, 42 };
    // The navigation bar, whose button of the current mode is lit once the workbench shows.
    const juce::Rectangle<int> navBar { 480, 105, 480, 70 };
    const auto capture = engine.temp / "window.png";
    bool coverSeen = false;
    juce::Image page;
    const bool ready = qvtest::waitUntil ([&] {
        if (! app.running())
            return true;
        page = captureWindow (window, capture);
        if (! page.isValid())
        {
            // The window first found may have been replaced; the program's current one is taken.
            if (const auto now = display.findWindow ("QUORVANE.QUORVANE"); ! now.empty())
                window = now;
            return false;
        }
        const auto mark = qvtest::countPixels (page, wordmark, light[Role::wordmark], 10);
        coverSeen = coverSeen || mark > 500;
        return mark == 0 && qvtest::countPixels (page, navBar, light[Role::orange], 30) > 500;
    }, 90s);
    engine.rememberEngine();
    ASSERT_TRUE (app.running()) << "the program ended while starting";
    ASSERT_TRUE (ready) << "the cover did not give way";
    EXPECT_TRUE (engine.discovery.existsAsFile()) << "the session started the engine through its launcher";
    EXPECT_TRUE (coverSeen) << "the cover was never seen";
    qvtest::saveScreenshot (page, "app-standin-ready-light");
    // The light backdrop's gradient reaches its edge colour in the corners.
    EXPECT_EQ (qvtest::countPixels (page, { 2, 2, 6, 6 }, light[Role::backdropEdge], 6), 36);

    std::optional<int> code;
    for (int attempt = 0; attempt < 15 && ! code; ++attempt)
    {
        display.closeWindow (window);
        code = app.waitFor (2s);
    }
    ASSERT_TRUE (code.has_value());
    EXPECT_EQ (*code, 0);
}
