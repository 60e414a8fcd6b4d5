#pragma once

#include "braxel/P0Button.h"

#include <functional>

namespace marrowick
{
// The card that welcomes a new user in PLAY: whether the engine is ready, what to do next, and the
// buttons to browse the Library or reconnect. The workspace decides when it shows and what it says.
class P0QuickStart : public juce::Component
{
public:
    P0QuickStart();

    std::function<void()> onBrowse, onReconnect;

    void setEngineState (bool ready, bool connected);
    bool engineReady() const { return ready; }

    // The engine row's text for the two flags.
    static juce::String engineText (bool ready, bool connected);

    void paint (juce::Graphics&) override;
    void resized() override;

    P0Button browseButton { "Browse sounds & projects", false };
    P0Button reconnectButton { "Reconnect", false };

private:
    bool ready = false, connected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (P0QuickStart)
};
} // namespace marrowick
