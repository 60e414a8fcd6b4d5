#include "visual/WindowAbove.h"

namespace marrowick::visual
{
void setAlwaysOnTopInPlace (juce::Component& window, bool onTop)
{
    if (window.isAlwaysOnTop() == onTop)
        return;
    const auto* peer = window.getPeer();
    const auto frame = peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize {};
    if (frame)
        window.setTopLeftPosition (window.getX() - (*frame).getLeft(), window.getY() - (*frame).getTop());
    window.setAlwaysOnTop (onTop);
}
} // namespace marrowick::visual
