/*
 * Compares the framework's idea of a window with the X server's, for callers that poll until the
 * two agree. Each check first requests the wanted size or bounds if they differ and answers false,
 * so success needs a later call.
 */
#include "support/HeldWindow.h"

#include "support/MessagePump.h"

namespace qvtest
{
ServerWindow settledServerWindow (juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return {};
    // The server is read before the pump: the framework then catches up at least to what this
    // reading shows, and the callers compare the two.
    const auto held = serverWindow (peer->getNativeHandle());
    pumpPostedMessages();
    return held;
}

bool holdsContentSize (juce::ResizableWindow& window, juce::Component& content, juce::Point<int> size)
{
    if (content.getBounds().getBottomRight() != size)
    {
        window.setContentComponentSize (size.x, size.y);
        return false;
    }
    if (! window.isShowing())
        return false;
    const auto held = settledServerWindow (window);
    return held.placed && held.width == window.getWidth() && held.height == window.getHeight()
           && content.getBounds().getBottomRight() == size;
}

bool holdsBounds (juce::Component& window, juce::Rectangle<int> bounds)
{
    if (window.getBounds() != bounds)
    {
        window.setBounds (bounds);
        return false;
    }
    if (! window.isShowing())
        return false;
    const auto held = settledServerWindow (window);
    return held.placed && juce::Rectangle<int> (held.x, held.y, held.width, held.height) == bounds && window.getBounds() == bounds;
}
} // namespace qvtest
