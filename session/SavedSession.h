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

// Reads "session.json"; a corrupt, oversized or invalid file is moved aside (unless unsafe) and the
// defaults come back with a message. unreadable is set when such a file could not be moved aside.
SavedSession readSavedSession (const juce::File& clientStateFolder,
                               juce::String& message,
                               bool unsafe,
                               bool& unreadable);

// Writes the whole file beside the target and moves it over; never over a file it cannot read.
bool writeSavedSession (const juce::File& clientStateFolder,
                        const SavedSession& session,
                        juce::String& message,
                        bool folderMustExist);
} // namespace marrowick
