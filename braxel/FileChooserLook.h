#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick
{
// The framework's own file chooser (the one this desktop uses) in the program's look: the colours
// of its folder list, path and name boxes, title and window from the current palette. The
// workspace's style carries them and is the default look while the workspace lives, so the
// chooser windows, which have no parent in the workspace, take it.
void applyFileChooserColours (juce::LookAndFeel& lookAndFeel);
} // namespace marrowick
