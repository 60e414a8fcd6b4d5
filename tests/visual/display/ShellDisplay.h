#pragma once

#include "support/DisplayServer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qvtest
{
// One Xvfb with openbox for this test process and the framework started on it; made on first use
// and ended when the process ends.
void useShellDisplay();

// The alert window modal at the top, or nullptr.
juce::AlertWindow* currentModalAlert();
} // namespace qvtest
