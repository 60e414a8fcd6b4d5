#include "proof/SyntheticMouse.h"

namespace marrowick
{
juce::MouseEvent proofMouseEvent (juce::Component& component, juce::Point<float> position, juce::Point<float> mouseDownPosition,
                                  int modifiers, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys (modifiers), 1.0f,
                             0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, mouseDownPosition, now, 1, dragged);
}

juce::MouseEvent synthesizeMouseEvent (juce::Component& component, juce::Point<float> position,
                                       juce::Point<float> mouseDownPosition, bool dragged)
{
    return proofMouseEvent (component, position, mouseDownPosition, juce::ModifierKeys::leftButtonModifier, dragged);
}

juce::MouseEvent centreMouseEvent (juce::Component& component, juce::Point<float> position, bool dragged)
{
    return synthesizeMouseEvent (component, position, component.getLocalBounds().getCentre().toFloat(), dragged);
}

void simulateTimelineDrag (juce::Component& timeline, juce::Point<float> from, juce::Point<float> to)
{
    timeline.mouseDown (synthesizeMouseEvent (timeline, from, from, false));
    const bool moved = from != to;
    if (moved)
    {
        timeline.mouseDrag (synthesizeMouseEvent (timeline, (from + to) * 0.5f, from, true));
        timeline.mouseDrag (synthesizeMouseEvent (timeline, to, from, true));
    }
    timeline.mouseUp (synthesizeMouseEvent (timeline, to, from, moved));
}
} // namespace marrowick
