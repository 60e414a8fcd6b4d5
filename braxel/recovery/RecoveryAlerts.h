#pragma once

#include "engine/RuntimeConnection.h"
#include "session/SessionView.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick
{
// One setup alert as a value: title, message and button texts in order (button n answers n, the
// last one 0 and Escape).
struct AlertSpec
{
    juce::String title;
    juce::String message;
    juce::StringArray buttons;

    bool operator== (const AlertSpec&) const = default;

    // The message-box options of this alert, belonging to `owner`.
    juce::MessageBoxOptions options (juce::Component* owner) const;
};

namespace setup_texts
{
inline constexpr const char* finishJob = "Finish the current generation before changing setup.";
inline constexpr int finishJobStatusMs = 8000;
} // namespace setup_texts

// "Restart QUORVANE" with the session's explanation.
AlertSpec restartAlert (const SessionView& view);

// "Recover saved connection": Retry (1), Repair connection (2), Cancel (0).
AlertSpec recoverConnectionDialog (const SessionView& view);

// The runtime connection file exists but cannot be read safely: Diagnostics (1), Cancel (0).
AlertSpec unreadableConnectionAlert();

// The outcome of the last repair.
AlertSpec repairResultAlert (bool succeeded, const juce::String& message);

// The outcome of a locate command.
AlertSpec locateResultAlert (const juce::String& message);

// "Locate / choose Library..." while the connection is healthy: Open Library (1), Close (0).
AlertSpec currentLibraryAlert();

// No usable local application data folder for a new workspace: Choose folder (1), Cancel (0).
AlertSpec chooseFolderAlert();

// The last question before a repair is queued; its first button (1) confirms.
AlertSpec repairConfirmation (const RepairRequest& request);

// "Use this ORVEX installation?": Verify and reconnect (1), Cancel (2), Back (0).
AlertSpec relocationConfirmation (const juce::File& folder);
} // namespace marrowick
