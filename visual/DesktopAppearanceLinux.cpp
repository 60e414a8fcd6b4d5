/*
 * Fixed answers for Linux; neither function queries the desktop or keeps state.
 */
#include "visual/DesktopAppearance.h"

namespace marrowick
{
bool setDarkTitleBar (void*, bool) { return false; }

bool reducedMotion() { return true; }
} // namespace marrowick
