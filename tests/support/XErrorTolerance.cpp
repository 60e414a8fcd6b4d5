#include "support/XErrorTolerance.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <atomic>

namespace qvtest
{
namespace
{
XErrorHandler previousHandler = nullptr;
std::atomic<int> tolerated { 0 };
std::atomic<bool> installed { false };

int handleXError (Display* display, XErrorEvent* event)
{
    // The window (or the drawable that was a window) no longer exists: the request was about a
    // window another client destroyed; the framework treats the empty answer as "no window".
    if (event->error_code == BadWindow || event->error_code == BadDrawable)
    {
        tolerated.fetch_add (1);
        return 0;
    }
    return previousHandler != nullptr ? previousHandler (display, event) : 0;
}
} // namespace

void tolerateXErrorsForGoneWindows()
{
    if (installed.exchange (true))
        return;
    // Xlib keeps one error handler per process (not per display), so this also covers the
    // display connection the framework opens later through its own dlopen of libX11.
    previousHandler = ::XSetErrorHandler (handleXError);
}

int toleratedGoneWindowErrors() { return tolerated.load(); }
} // namespace qvtest
