#pragma once

namespace qvtest
{
// Makes X errors about windows that are gone (BadWindow, BadDrawable) harmless in this process.
//
// The framework installs its own X error handler only in a standalone application; a test
// process that starts it with ScopedJuceInitialiser_GUI keeps Xlib's default handler, which
// prints "X Error of failed request" and exits the process. The framework asks the X server about
// windows another client may destroy at any moment: XWindowSystem::isFocused() reads the focus
// window and walks its parents with XQueryTree, and the focus window is often a frame of the
// window manager's that openbox destroys while a popup, tooltip or alert closes. Such a request
// ends in BadWindow, which the program (under its own handler) ignores and the test must too.
// Every other X error still reaches the handler that was installed before, so it still ends the
// test loudly. Idempotent; the handler stays installed for the rest of the process.
void tolerateXErrorsForGoneWindows();

// How many X errors about gone windows were ignored so far in this process.
int toleratedGoneWindowErrors();
} // namespace qvtest
