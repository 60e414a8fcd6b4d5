/*
 * Shows the start-up cover while the session gets ready, keeps the latest session view, and
 * handles theme changes and the Diagnostics dialog. The session reports through a listener that
 * stores the view, and a 20 Hz timer reads that stored view to advance the cover. File work goes
 * through services.runInBackground; a finished report comes back through the message queue and is
 * dropped if the workbench is gone.
 */
#include "app/Workbench.h"

#include "BuildRevision.h"
#include "app/Diagnostics.h"
#include "app/UiPreferences.h"
#include "session/SavedSessionStorage.h"
#include "session/SessionEngineSetupServices.h"
#include "visual/DesktopAppearance.h"
#include "visual/Fonts.h"
#include "visual/PaletteColourIds.h"
#include "visual/StyledAlert.h"

namespace marrowick
{
using visual::Role;

WorkbenchServices WorkbenchServices::forProcess()
{
    WorkbenchServices services;
    services.makeSession = [] (SessionController::Listener listener) {
        auto environment = SessionEnvironment::fromProcess (makeSessionEngineSetup(), std::make_shared<SavedSessionStorage>());
        return std::make_unique<SessionController> (std::move (listener), false, true, std::move (environment));
    };
    // One thread, so background writes happen in the order they were asked for; the pool goes
    // with the last copy of this function, waiting for a job that is still running.
    auto pool = std::make_shared<juce::ThreadPool> (1);
    services.runInBackground = [pool] (std::function<void()> job) { pool->addJob (std::move (job)); };
    services.copyToClipboard = [] (const juce::String& text) { juce::SystemClipboard::copyTextToClipboard (text); };
    services.reducedMotion = [] { return marrowick::reducedMotion(); };
    services.clock = [] { return juce::Time::getMillisecondCounterHiRes(); };
    return services;
}

// The cover takes reducedMotion from the member, because the parameter has been moved from by
// then; this relies on services being declared before startup. The session is made after the look
// and the cover are in place, since its listener calls into this object.
Workbench::Workbench (visual::Theme initialTheme, WorkbenchServices workbenchServices)
    : services (std::move (workbenchServices)), startup (services.reducedMotion)
{
    visual::installTheme (initialTheme);
    visual::applyPaletteToColourIds (lookAndFeel);
    setLookAndFeel (&lookAndFeel);
    setOpaque (true);
    setSize (1440, 900);

    addChildComponent (startup);
    startup.setBounds (getLocalBounds());
    startup.setStage (StartupSurface::opening, 0.0, {});

    if (services.makeSession)
        session = services.makeSession ([this] (SessionView newView) { sessionViewChanged (newView); });
    startTimerHz (20);
}

Workbench::~Workbench()
{
    stopTimer();
    // The session thread ends (and saves) before anything it reports to is gone.
    session.reset();
    // The component must let go of the look before the lookAndFeel member is destroyed.
    setLookAndFeel (nullptr);
}

// Calls repaint, so it belongs on the message thread. The cover picks up the stored view at the
// next timer tick.
void Workbench::sessionViewChanged (const SessionView& newView)
{
    view = newView;
    repaint();
}

void Workbench::timerCallback()
{
    if (! overlay.active() || ! isShowing())
        return;
    const auto step = overlay.tick (view, services.clock(), true);
    if (! step)
        return;
    if (! overlayFocusAsked)
    {
        // The cover was shown before the window was on screen; it takes the focus once it is.
        overlayFocusAsked = true;
        startup.grabKeyboardFocus();
    }
    // A window the desktop activates only later misses the first request; the cover then takes the
    // focus once its window is the active one (never activating the window itself again).
    if (startup.isVisible() && ! startup.hasKeyboardFocus (false))
        if (auto* peer = getPeer(); peer != nullptr && peer->isFocused())
            startup.grabKeyboardFocus();
    startup.setStage (step->stage, step->elapsedMs, step->text);
    if (step->stage == StartupSurface::hidden)
    {
        // The cover gives up the focus it asked for. The repaint gives paint the chance to draw
        // the status line, which it leaves out while the overlay is active.
        startup.giveAwayKeyboardFocus();
        repaint();
    }
}

void Workbench::applyAppearance (visual::Theme theme, bool persist)
{
    if (theme != visual::currentTheme())
    {
        // The old palette must be read before installTheme replaces it, because the remapping
        // below needs both to exchange colours set on the components themselves.
        const auto oldPalette = visual::currentPalette();
        visual::installTheme (theme);
        const auto newPalette = visual::currentPalette();
        visual::applyPaletteToColourIds (lookAndFeel);
        visual::remapComponentColours (*this, oldPalette, newPalette);
        if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
            window->setBackgroundColour (newPalette[Role::paper]);
        auto& desktop = juce::Desktop::getInstance();
        // Title bars belong to the native windows, so each document window on the desktop is told
        // separately; one without a peer is skipped.
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = dynamic_cast<juce::DocumentWindow*> (desktop.getComponent (i)))
                if (auto* peer = window->getPeer())
                    setDarkTitleBar (peer->getNativeHandle(), theme == visual::Theme::dark);
        sendLookAndFeelChange();
        repaint();
    }
    // This stands outside the theme check, so choosing the current theme again still saves it. The
    // job captures only the theme and does not depend on the workbench living on.
    if (persist && services.runInBackground)
        services.runInBackground ([theme] { (void) writeUiPreferences (theme); });
}

void Workbench::showDiagnostics (bool showLocalPaths)
{
    if (! services.runInBackground)
        return;
    // The background job gets its own copy of the view, because the message thread may replace the
    // member meanwhile. The weak pointer is tested only back on the message thread, where
    // components are deleted.
    auto snapshot = view;
    juce::Component::SafePointer<Workbench> weak (this);
    services.runInBackground ([weak, snapshot, showLocalPaths] {
        auto report = diagnosticsReport (showLocalPaths, snapshot, buildRevision);
        juce::MessageManager::callAsync ([weak, report, showLocalPaths] {
            if (weak != nullptr)
                weak->showDiagnosticsReport (report, showLocalPaths);
        });
    });
}

// The two dialogs lead to each other through showDiagnostics, so each switch builds a new report
// from the view held at that time. In the first, result 1 copies and 2 opens the version with
// local paths; in the second, 1 goes back. Other results do nothing more.
void Workbench::showDiagnosticsReport (const juce::String& report, bool showLocalPaths)
{
    juce::Component::SafePointer<Workbench> weak (this);
    auto options = juce::MessageBoxOptions().withMessage (report).withAssociatedComponent (this);
    if (! showLocalPaths)
    {
        options = options.withTitle (safeDiagnosticsTitle)
                      .withButton ("Copy safe report")
                      .withButton ("Show local paths")
                      .withButton ("Close");
        // The alert shows at most 2048 characters; the copy is the whole report.
        visual::showStyledAlert (options, [weak, report] (int result) {
            if (weak == nullptr)
                return;
            if (result == 1 && weak->services.copyToClipboard)
                weak->services.copyToClipboard (report);
            else if (result == 2)
                weak->showDiagnostics (true);
        });
        return;
    }
    options = options.withTitle (privateDiagnosticsTitle).withButton ("Back").withButton ("Close");
    visual::showStyledAlert (options, [weak] (int result) {
        if (weak != nullptr && result == 1)
            weak->showDiagnostics (false);
    });
}

void Workbench::paint (juce::Graphics& g)
{
    // The component is declared opaque, so it must fill its whole area before it may return early.
    g.fillAll (visual::colour (Role::paper));
    if (overlay.active() || view.statusLine.isEmpty())
        return;
    g.setColour (visual::colour (Role::muted));
    g.setFont (visual::monoFont (14.0f));
    g.drawFittedText (view.statusLine, getLocalBounds().reduced (40), juce::Justification::centred, 2);
}

void Workbench::resized() { startup.setBounds (getLocalBounds()); }
} // namespace marrowick
