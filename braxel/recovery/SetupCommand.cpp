/*
 * Builds setup requests as plain values and later turns one into a single call on the session,
 * picked by its kind.
 */
#include "braxel/recovery/SetupCommand.h"

namespace marrowick
{
SetupCommand SetupCommand::locateEngine (const juce::File& engineFolder)
{
    SetupCommand c;
    c.kind = Kind::locateEngine;
    c.folder = engineFolder;
    return c;
}

SetupCommand SetupCommand::repair (const RepairRequest& request)
{
    SetupCommand c;
    c.kind = Kind::repair;
    c.request = request;
    return c;
}

void sendToSession (SessionController& session, const SetupCommand& c)
{
    switch (c.kind)
    {
        case SetupCommand::Kind::connect: session.connect(); break;
        case SetupCommand::Kind::locateEngine: session.locateEngine (c.folder); break;
        // The discard flag travels inside the request and is also passed as an argument of its
        // own.
        case SetupCommand::Kind::repair: session.repairConnection (c.request, c.request.discardUnsavedChanges); break;
    }
}
} // namespace marrowick
