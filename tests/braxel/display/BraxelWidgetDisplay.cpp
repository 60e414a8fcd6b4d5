#include "BraxelWidgetDisplay.h"

#include "support/MessagePump.h"
#include "visual/Palette.h"
#include "visual/display/ShellDisplay.h"

#include <utility>

using namespace std::chrono_literals;

namespace qvtest
{
void WidgetWindow::Host::paint (juce::Graphics& g) { g.fillAll (marrowick::visual::colour (marrowick::visual::Role::paper)); }

WidgetWindow::WidgetWindow (juce::Component& content)
    : window ("widgets", marrowick::visual::colour (marrowick::visual::Role::paper), 0)
{
    useShellDisplay();
    host.setLookAndFeel (&style);
    host.addAndMakeVisible (content);
    host.setSize (content.getRight() + 20, content.getBottom() + 20);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&host, true);
    window.setTopLeftPosition (60, 60);
    window.setVisible (true);
    pumpMessagesUntil ([this] {
        window.toFront (true);
        return window.isShowing() && window.getPeer() != nullptr;
    }, 10s);
    // The window manager places the window after it is shown; the pointer is aimed only once it
    // stands. On a loaded desktop openbox may first give a new window a size of its own (the
    // framework then keeps its 128 x 128 minimum), so the content's size is asked for again until
    // the window stands at it.
    const auto wanted = host.getBounds().getBottomRight();
    auto placed = window.getScreenBounds();
    pumpMessagesUntil ([&] {
        if (host.getBounds().getBottomRight() != wanted)
            window.setContentComponentSize (wanted.x, wanted.y);
        pumpMessagesFor (50ms);
        const auto now = window.getScreenBounds();
        return std::exchange (placed, now) == now && host.getBounds().getBottomRight() == wanted;
    }, 10s);
}

WidgetWindow::~WidgetWindow()
{
    window.clearContentComponent();
    host.setLookAndFeel (nullptr);
}

void WidgetWindow::mouse (juce::Component& target, juce::Point<float> local, bool down)
{
    if (auto* peer = window.getPeer())
        sendMouse (*peer, target, local, down);
}

void sendMouse (juce::ComponentPeer& peer, juce::Component& target, juce::Point<float> local, bool down)
{
    const auto at = peer.getComponent().getLocalPoint (&target, local);
    // The framework asks the X server where the pointer is when it decides what lies under it,
    // so the real pointer goes there too.
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (target.localPointToGlobal (local));
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at,
                            down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());
}

void WidgetWindow::raise() { window.toFront (true); }

juce::Image WidgetWindow::snapshot() { return host.createComponentSnapshot (host.getLocalBounds()); }
} // namespace qvtest
