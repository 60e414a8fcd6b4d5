/*
 * Puts a workbench in a natively framed window for tests and records when its parts come and go.
 * The constructor prepares the display, fills in the parts left unset, then pumps messages until
 * the window shows at the wanted size. Resizing and snapshots wait for that same size, kept in
 * `wanted`, for up to ten seconds. Recorded parts share one log, whose entries are guarded by its
 * mutex.
 */
#include "WorkbenchWindow.h"

#include "support/MessagePump.h"
#include "support/HeldWindow.h"
#include "support/WorkbenchPlainParts.h"
#include "visual/Palette.h"
#include "visual/display/ShellDisplay.h"

using namespace std::chrono_literals;

namespace qvtest
{
void EventLog::add (const std::string& event)
{
    std::lock_guard<std::mutex> g (lock);
    entries.push_back (event);
}

std::vector<std::string> EventLog::events()
{
    // The copy is made under the lock, so the caller can walk it while other threads go on adding.
    std::lock_guard<std::mutex> g (lock);
    return entries;
}

int EventLog::find (const std::string& event, int from)
{
    std::lock_guard<std::mutex> g (lock);
    // A negative `from` counts as 0; one past the end compares nothing and gives -1.
    for (int i = std::max (from, 0); i < (int) entries.size(); ++i)
        if (entries[(size_t) i] == event)
            return i;
    return -1;
}

namespace
{
template <typename Plain>
struct Recorded : Plain
{
    Recorded (std::shared_ptr<EventLog> l, std::string n) : log (std::move (l)), name (std::move (n)) { log->add (name + " built"); }
    // The destructor's body runs before `log` and the plain base go, so the entry can still be
    // written.
    ~Recorded() override { log->add (name + " gone"); }
    std::shared_ptr<EventLog> log;
    std::string name;
};
} // namespace

marrowick::WorkbenchParts recordingParts (std::shared_ptr<EventLog> log)
{
    marrowick::WorkbenchParts parts;
    parts.makePreview = [log] { return std::make_unique<Recorded<PlainPreview>> (log, "preview"); };
    parts.makeWaveforms = [log] { return std::make_unique<Recorded<PlainWaveforms>> (log, "waveforms"); };
    parts.makeLab = [log] (marrowick::LabHost&, juce::AudioDeviceManager*) { return std::make_unique<Recorded<PlainLabPane>> (log, "lab"); };
    return parts;
}

WorkbenchWindow::WorkbenchWindow (marrowick::visual::Theme theme, marrowick::WorkbenchServices services)
{
    useShellDisplay();
    // Installed before the background colour is looked up, whatever `theme` is; `theme` itself
    // goes to the workbench.
    marrowick::visual::installTheme (marrowick::visual::Theme::light);
    window = std::make_unique<juce::DocumentWindow> ("Workbench", marrowick::visual::colour (marrowick::visual::Role::paper), 0);
    window->setUsingNativeTitleBar (true);
    // The parts a test leaves out are the plain stand-ins.
    services.parts = withPlainParts (std::move (services.parts));
    bench = new marrowick::Workbench (theme, std::move (services));
    // The window owns the workbench from here; `bench` merely points to it.
    window->setContentOwned (bench, true);
    window->setVisible (true);
    window->toFront (true);
    wanted = bench->getBounds().getBottomRight();
    pumpMessagesUntil ([this] { return window->isShowing() && window->getPeer() != nullptr && holdsItsSize(); }, 10s);
}

bool WorkbenchWindow::holdsItsSize()
{
    // The framework takes the size at once; the window manager frames, maps and sizes the window
    // later, and the expose events of each come in after that.
    return holdsContentSize (*window, *bench, wanted);
}

void WorkbenchWindow::setContentSize (int width, int height)
{
    wanted = { width, height };
    if (! holdsItsSize())
        pumpMessagesUntil ([this] { return holdsItsSize(); }, 10s);
}

juce::Image WorkbenchWindow::snapshot()
{
    if (! holdsItsSize())
        pumpMessagesUntil ([this] { return holdsItsSize(); }, 10s);
    return window->createComponentSnapshot (window->getLocalBounds());
}

void WorkbenchWindow::close()
{
    // A second call, such as the destructor's after an explicit close, finds both pointers empty
    // and does nothing.
    bench = nullptr;
    window.reset();
}

WorkbenchWindow::~WorkbenchWindow()
{
    close();
    marrowick::visual::installTheme (marrowick::visual::Theme::light);
}
} // namespace qvtest
