#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick
{
// A left-button MouseEvent on the component from the desktop's main mouse source: pressure 1,
// no orientation, rotation or tilt, the component as event component and originator, now as event
// and mouse-down time, one click. Runs hand such events straight to the component's mouseDown,
// mouseDrag or mouseUp, never through the windowing system.
juce::MouseEvent synthesizeMouseEvent (juce::Component& component, juce::Point<float> position,
                                       juce::Point<float> mouseDownPosition, bool dragged);

// The same with the modifiers given (JUCE's values: 16 left button, 17 with Shift, 18 with Ctrl,
// 20 with Alt, 0 none).
juce::MouseEvent proofMouseEvent (juce::Component& component, juce::Point<float> position, juce::Point<float> mouseDownPosition,
                                  int modifiers, bool dragged);
// A left-button event whose press was at the component's centre.
juce::MouseEvent centreMouseEvent (juce::Component& component, juce::Point<float> position, bool dragged);

// A press at `from`, then (when the points differ) a drag to the midpoint and one to `to`, then a
// release at `to`, dragged exactly when the points differ. Used on the LAB timeline.
void simulateTimelineDrag (juce::Component& timeline, juce::Point<float> from, juce::Point<float> to);
} // namespace marrowick
