/*
 * Prepares a saved session for a new start in a fixed order: read it, settle the state of the last
 * job, rebuild the selection, then verify the sources. Problems are told in the status line and
 * the message, and the restore goes on with what remains.
 */
#include "session/SavedSessionRestore.h"

#include "session/GenerationSourceAnalysis.h"
#include "session/SoundCache.h"

namespace marrowick
{
SessionRestore restoreSavedSession (const juce::File& folder, bool unsafe, ArtifactMetadata& metadata)
{
    SessionRestore r;
    auto read = readSavedSession (folder, unsafe);
    r.session = std::move (read.session);
    r.unreadable = read.unreadable;
    auto& s = r.session;
    if (! s.modeDrafts.isObject())
        s.modeDrafts = juce::var (new juce::DynamicObject());
    r.statusLine = "Ready to connect";
    r.message = read.message;

    // The empty text is in the list, so a job with an id but no recorded state counts as
    // interrupted too.
    static const juce::StringArray unfinished { "", "queued", "running", "submitting", "cancelling" };
    if (s.submissionUnknown)
    {
        r.statusLine = "Previous submission outcome unknown. No automatic resubmit.";
    }
    else if (s.jobId.isNotEmpty() && unfinished.contains (s.jobState))
    {
        s.jobState = "lost";
        s.resultsRecoveryPending = true;
        r.statusLine = "Previous job interrupted. Reconnect to check its results; no automatic resubmit.";
    }

    SoundItem selected;
    if (readArtifact (s.selectedMetadata, selected) && selected.artifactId == s.selectedId)
    {
        metadata[selected.artifactId] = s.selectedMetadata;
        const auto cacheFile = soundCacheFile (folder, selected.artifactId);
        // An item whose cached audio fails this check is still returned, but without its file.
        if (verifyCachedAudio (cacheFile, selected.artifactId).wasOk())
        {
            selected.file = cacheFile;
            selected.cached = true;
        }
        r.selectedItem = selected;
    }

    if (s.source.file != juce::File() && reverifySource (s.source).failed())
        r.message = "Saved source is unavailable or changed. Choose it again before generating.";
    if (s.jobSource.file != juce::File())
        if (const auto proved = reverifySource (s.jobSource); proved.failed())
            r.message = proved.getErrorMessage();
    // Follows the verification, so the options are set from the source as it now stands.
    setSource (s.options, s.source);

    return r;
}
} // namespace marrowick
