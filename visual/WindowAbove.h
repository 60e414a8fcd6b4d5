#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick::visual
{
// Turns a desktop window's always-on-top flag on or off where it stands. The framework changes the
// flag on X11 only by making the native window anew at the window's bounds, and the window manager
// takes a new window's position for its frame's: without this the window would move down by its
// title bar each time.
void setAlwaysOnTopInPlace (juce::Component& window, bool onTop);
} // namespace marrowick::visual
