#include "support/ServerWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdint>

namespace qvtest
{
namespace
{
bool hasProperty (Display* display, Window window, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const auto atom = XInternAtom (display, name, True);
    if (atom == None)
        return false;
    const bool read = XGetWindowProperty (display, window, atom, 0, 4, False, AnyPropertyType, &type, &format, &items, &after, &data) == Success;
    if (data != nullptr)
        XFree (data);
    return read && type != None && items > 0;
}
} // namespace

ServerWindow serverWindow (void* nativeWindow)
{
    ServerWindow held;
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return held;
    const auto window = (Window) (std::uintptr_t) nativeWindow;
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, window, &attributes) != 0)
    {
        held.placed = attributes.map_state == IsViewable && hasProperty (display, window, "_NET_FRAME_EXTENTS");
        held.width = attributes.width;
        held.height = attributes.height;
        ::Window child = 0;
        XTranslateCoordinates (display, window, attributes.root, 0, 0, &held.x, &held.y, &child);
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, window, &root, &parent, &children, &count) != 0)
            held.framed = parent != root;
        if (children != nullptr)
            XFree (children);
        // The framework handles its X events when its connection has something to read, and a
        // round trip of its own can have read events ahead into its queue (a late expose among
        // them) that then wait for the next event to come. A property of the window's own
        // changed here sends it one after all the server sent it before.
        const auto wake = XInternAtom (display, "_QV_TEST_WAKE", False);
        const long value = 1;
        XChangeProperty (display, window, wake, XA_CARDINAL, 32, PropModeReplace, (const unsigned char*) &value, 1);
        XSync (display, False);
    }
    XCloseDisplay (display);
    return held;
}
} // namespace qvtest
