#pragma once

#include "session/OptionDrafts.h"
#include "engine/SessionFileCheck.h"

namespace marrowick
{
// What "session.json" in the client state folder holds: the drafts and the state of the last job.
struct SavedSession
{
    juce::String prompt;
    double durationSec = 4.0;
    int variants = 4;
    juce::String selectedId;
    juce::String jobId;
    juce::String jobState;
    bool submissionUnknown = false;
    juce::String requestId;
    bool resultsRecoveryPending = false;
    juce::StringArray unavailableResultIds;
    juce::StringArray resultIds;
    juce::String instanceId;
    juce::var selectedMetadata;
    GenerationOptions options;
    GenerationSource source;
    GenerationOptions jobOptions;
    GenerationSource jobSource;
    juce::var modeDrafts;
    ModeDraft playRecipe;
    juce::String jobSurface { "braxel" };
};

constexpr juce::int64 maxSavedSessionBytes = 1024 * 1024;

// The saved-session file test, shared with the engine set-up's recognition of a state folder.
inline bool isValidSavedSession (const juce::var& value)
{
    return isValidSessionFile (value);
}

// A job id that the saved session file can hold; a job known by any other id cannot be persisted.
bool isSavableJobId (const juce::String& jobId);

// What reading "session.json" gives: the saved session, or the defaults with the sentence that says
// why; `unreadable` when a corrupt file stays where it is.
struct [[nodiscard]] SavedSessionRead
{
    SavedSession session;
    juce::String message;
    bool unreadable = false;
};

// Reads "session.json"; a corrupt, oversized or invalid file is moved aside (unless unsafe) and the
// defaults come back with a message.
SavedSessionRead readSavedSession (const juce::File& clientStateFolder, bool unsafe);

// Writes the whole file beside the target and moves it over; never over a file it cannot read.
[[nodiscard]] juce::Result writeSavedSession (const juce::File& clientStateFolder,
                                              const SavedSession& session,
                                              bool folderMustExist);
} // namespace marrowick
