#pragma once

#include "session/SessionController.h"

namespace marrowick
{
// What a setup flow asks of the session, as a value; `sendToSession` turns it into the session's call.
struct SetupCommand
{
    enum class Kind
    {
        connect,
        locateEngine, // folder
        repair        // request
    };

    Kind kind = Kind::connect;
    juce::File folder;
    RepairRequest request;

    static SetupCommand connect() { return {}; }
    static SetupCommand locateEngine (const juce::File& engineFolder);
    static SetupCommand repair (const RepairRequest& request);
};

void sendToSession (SessionController& session, const SetupCommand& command);
} // namespace marrowick
