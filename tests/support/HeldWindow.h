#pragma once

#include "support/ServerWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qvtest
{
// The top-level `window` as the X server holds it, once the framework has handled all the server
// sent before (so its own bounds are what it made of them); not placed while it has no peer.
ServerWindow settledServerWindow (juce::Component& window);

// Whether `window` shows `content` at `size` and the X server holds the window placed at the
// window's size. A window manager that is starting, or placing the window, can hand it a size of
// its own for a moment: the content's size is then asked for again, and the caller asks again.
bool holdsContentSize (juce::ResizableWindow& window, juce::Component& content, juce::Point<int> size);

// Whether the X server holds `window` placed with its own area at `bounds` (on the screen) and the
// framework's bounds agree; asked for again while the framework's bounds differ.
bool holdsBounds (juce::Component& window, juce::Rectangle<int> bounds);
} // namespace qvtest
