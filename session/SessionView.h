/*
 * Defines the plain data that passes from the session to the view. The session changes one
 * SessionView in place and hands out copies, so a receiver does not share the session's own.
 * Failures and messages that can repeat carry counters, since equal ids or texts in two copies
 * would not show that something happened again.
 */
#pragma once

#include "session/GenerationSource.h"
#include "session/OptionDrafts.h"
#include "session/SoundItem.h"

#include <vector>

namespace marrowick
{
// The result of the last saved-state check.
struct ConnectionStatus
{
    // While this is false the other checks give no verdict: workspaceUnavailable then answers
    // false, whatever they hold.
    bool checked = false;
    bool valid = false;
    bool stateFound = false;
    bool stateWritable = false;
    bool libraryFound = false;
    bool libraryWritable = false;
    bool engineVerified = false;
    bool restartRequired = false;
    bool engineKnown = false;

    bool operator== (const ConnectionStatus&) const = default;
};

// Checked, and the saved workspace (file, state folder, Library) is not usable.
bool workspaceUnavailable (const ConnectionStatus& status);

// Checked with any of the six checks failed, or a restart is pending.
bool savedStateBlocked (const ConnectionStatus& status);

// Holds one bounce at a time: a new request resets it, and `requestId` tells which command the
// outcome belongs to.
struct BounceResult
{
    juce::String requestId, artifactId, error, name;
    bool succeeded = false;

    bool operator== (const BounceResult&) const = default;
};

// Everything the UI may show of the session: published as a whole copy after each change.
struct SessionView
{
    ConnectionStatus connection;
    juce::String recoveryMessage;
    bool firstRunRecipeApplied = false;
    bool sessionRestored = false;
    bool verifying = false;
    bool connecting = false;
    juce::String failureCode;
    juce::String failureMessage;
    juce::uint32 repairCounter = 0;
    bool repairSucceeded = false;
    juce::String repairMessage;
    juce::uint32 locateCounter = 0;
    juce::File locatedFolder;
    juce::String locateMessage;
    bool connected = false;
    bool ready = false;
    bool jobActive = false;
    bool submissionUnknown = false;
    bool unsavedChanges = false;
    bool resultsRecoveryPending = false;
    bool exporting = false;
    bool keeping = false;
    // Cleared when a sound that the job retrieved is selected successfully.
    bool firstResultNotSelected = false;
    bool fixedLoopCapability = false;
    bool musicAvailable = false;
    ModeDraft playRecipe;
    SoundItem selectedItem;
    juce::String jobSurface { "braxel" };
    juce::String prompt;
    juce::String statusLine;
    juce::String userMessage;
    juce::String jobId;
    juce::String jobState;
    juce::String selectedId;
    juce::String lastExport;
    juce::String resultsNotice;
    juce::String selectFailureId;
    juce::String selectFailureMessage;
    juce::String startupNotice;
    juce::String playFailureId;
    juce::uint64 playFailureCounter = 0;
    // Goes up only for failed selections that ask to be counted; selectFailureId is set either
    // way.
    juce::uint64 selectFailureCounter = 0;
    // Goes up when a changed, non-empty message is published and when setUserMessage repeats the
    // last one.
    juce::uint64 messageCounter = 0;
    juce::String messageActivity;
    double durationSec = 4.0;
    int variants = 4;
    std::vector<SoundItem> braxelResults;
    std::vector<SoundItem> libraryItems;
    std::vector<SoundItem> labResults;
    BounceResult bounce;
    GenerationOptions options;
    GenerationOptions jobOptions;
    GenerationSource source;
    GenerationSource jobSource;
    juce::StringArray customProfiles;
};
} // namespace marrowick
