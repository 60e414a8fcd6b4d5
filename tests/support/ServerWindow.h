#pragma once

namespace qvtest
{
// A top-level window as the X server holds it, asked on a display connection of its own. The
// framework takes a size the moment it is asked for, while the window manager frames, maps and
// sizes the window later, and the expose events of each come in afterwards: a picture or a count
// of paints taken before the server holds the window placed at its size is taken of a window
// still being placed.
struct ServerWindow
{
    // Mapped and viewable, and framed by the window manager (it has set the frame's extents).
    bool placed = false;
    // Reparented into a frame of the window manager's; a hidden window is let go (put back on the
    // root window) only once the window manager has handled its hiding.
    bool framed = false;
    // The window's own area (inside the frame), its position on the screen.
    int x = 0, y = 0, width = 0, height = 0;
};

// `nativeWindow` is the X window id as the framework's peer hands it out. The framework's
// connection is sent an event after what the server sent before: once the message loop has run
// (pumpPostedMessages) the framework has handled all of it.
ServerWindow serverWindow (void* nativeWindow);
} // namespace qvtest
