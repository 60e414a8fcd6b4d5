#pragma once

namespace marrowick
{
// Asks the desktop to draw the native title bar of the window dark or light. True when the desktop
// took the request. The X11 window managers this program runs under have no such request, so the
// Linux form answers false and the title bar stays as the window manager's theme draws it.
bool setDarkTitleBar (void* nativeWindowHandle, bool dark);

// True when the desktop asks programs not to animate, and when that setting cannot be read. The
// Linux desktops keep it in their own settings daemons (GSettings, KConfig), which a plain X11
// session need not run; the Linux form therefore always takes the "cannot be read" answer.
bool reducedMotion();
} // namespace marrowick
