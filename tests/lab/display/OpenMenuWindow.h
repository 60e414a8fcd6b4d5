#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace labtest
{
// The open popup menu window on the desktop, or nullptr.
inline juce::Component* openMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->isShowing() && c->getName() == "menu")
            return c;
    return nullptr;
}
} // namespace labtest
