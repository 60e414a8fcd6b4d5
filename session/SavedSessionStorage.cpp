/*
 * Copies the session's state into a SavedSession for writing, and back out of one at start. The
 * fields live in three places, the view, the job record and the mode drafts, so a new saved field
 * has to be carried over in both save and restore. The metadata map, when set, supplies the
 * selected sound's record on save and receives it again on restore.
 */
#include "session/SavedSessionStorage.h"

#include "session/SavedSessionRestore.h"
#include "platform/Environment.h"

namespace marrowick
{
bool SavedSessionStorage::sessionFileExists (const juce::File& stateFolder)
{
    // An empty folder is answered with false before a path is built from it.
    return stateFolder != juce::File() && stateFolder.getChildFile ("session.json").existsAsFile();
}

juce::Result SavedSessionStorage::save (const juce::File& stateFolder,
                                        const SessionView& state,
                                        const SessionJobRecord& job,
                                        const juce::var& modeDrafts)
{
    SavedSession s;
    s.prompt = state.prompt;
    s.durationSec = state.durationSec;
    s.variants = state.variants;
    s.selectedId = state.selectedId;
    s.jobId = state.jobId;
    s.jobState = state.jobState;
    s.submissionUnknown = state.submissionUnknown;
    s.requestId = job.requestId;
    s.resultsRecoveryPending = state.resultsRecoveryPending;
    s.unavailableResultIds = job.unavailableResultIds;
    s.resultIds = job.resultIds;
    s.instanceId = job.instanceId;
    // A selection without a record in the map is saved by its id alone, with selectedMetadata left
    // void.
    if (metadata != nullptr)
        if (const auto found = metadata->find (state.selectedId); found != metadata->end())
            s.selectedMetadata = found->second;
    s.options = state.options;
    s.source = state.source;
    s.jobOptions = state.jobOptions;
    s.jobSource = state.jobSource;
    s.modeDrafts = modeDrafts;
    s.playRecipe = state.playRecipe;
    s.jobSurface = state.jobSurface;
    // Only a state folder named by the override may be created here; the normal one must exist.
    const bool overridden = platform::environmentValue ("MW_CLIENT_STATE_DIR").isNotEmpty();
    return writeSavedSession (stateFolder, s, ! overridden);
}

RestoreNotice SavedSessionStorage::restore (const juce::File& stateFolder,
                                            bool unsafe,
                                            SessionView& state,
                                            SessionJobRecord& job,
                                            juce::var& modeDrafts)
{
    // Gives the restore a map to fill when none was set; its contents go when this function
    // returns.
    ArtifactMetadata scratch;
    auto r = restoreSavedSession (stateFolder, unsafe, metadata != nullptr ? *metadata : scratch);
    const auto& s = r.session;
    state.prompt = s.prompt;
    state.durationSec = s.durationSec;
    state.variants = s.variants;
    state.selectedId = s.selectedId;
    state.jobId = s.jobId;
    state.jobState = s.jobState;
    state.submissionUnknown = s.submissionUnknown;
    state.resultsRecoveryPending = s.resultsRecoveryPending;
    job.requestId = s.requestId;
    job.instanceId = s.instanceId;
    job.resultIds = s.resultIds;
    job.unavailableResultIds = s.unavailableResultIds;
    state.options = s.options;
    state.source = s.source;
    state.jobOptions = s.jobOptions;
    state.jobSource = s.jobSource;
    state.playRecipe = s.playRecipe;
    state.jobSurface = s.jobSurface;
    modeDrafts = s.modeDrafts;
    if (r.selectedItem)
    {
        // The item is copied twice, as the selection and as an entry appended to its list, so a
        // later change to one does not reach the other.
        state.selectedItem = *r.selectedItem;
        (r.selectedItem->kept ? state.libraryItems : state.braxelResults).push_back (*r.selectedItem);
    }
    state.statusLine = r.statusLine;
    // An empty message also clears the user message and the notice that stood before.
    state.userMessage = r.message;
    state.startupNotice = r.message;
    return { r.message, r.unreadable };
}
} // namespace marrowick
