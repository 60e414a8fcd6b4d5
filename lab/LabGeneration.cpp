/*
 * Follows one generation request at a time, from its checks to the arrival of its candidates.
 * start records what the session looked like at the request; later status and candidate reports
 * are compared with that record to tell this run's job, errors and sounds from earlier ones. The
 * shelf content is derived from the run and passed on through hooks, as are status messages. A
 * separate map remembers which clip a candidate is meant to replace, bound to the project
 * generation.
 */
#include "lab/LabGeneration.h"

#include "session/PromptInfo.h"

namespace marrowick::lab
{
void LabGeneration::say (const juce::String& text, StatusKind kind) const
{
    if (hooks.setStatus)
        hooks.setStatus (text, kind);
}

bool LabGeneration::start (const LabGenerationRequest& request, int64_t playhead, const juce::String& projectId, int64_t revision)
{
    const auto prompt = PromptInfo::of (request.prompt);
    // The checks come before anything is reset, so a refused request leaves the previous run and
    // its shelf intact.
    if (prompt.validationMessage().isNotEmpty())
    {
        say (prompt.validationMessage(), StatusKind::error);
        return false;
    }
    if (! hooks.bridge)
    {
        say ("Generation needs the sound engine session.", StatusKind::error);
        return false;
    }
    if (hooks.canUseEngine && ! hooks.canUseEngine (request.options.operation))
    {
        say ("Generation access is not available for this operation.", StatusKind::error);
        return false;
    }
    // The whole record is taken before the bridge is called, so a report that comes back during
    // that call already has something to be compared with.
    run = {};
    run.active = true;
    run.placementFrame = playhead;
    run.projectId = projectId;
    run.revision = revision;
    run.prompt = request.prompt;
    run.jobIdAtRequest = latest.jobId;
    run.errorTextAtRequest = latest.errorText;
    run.errorCounterAtRequest = latest.errorCounter;
    // Whatever is listed now counts as old: with a and b known, a later list of a, b and c yields
    // just c as new.
    for (const auto& c : allCandidates)
        run.knownCandidates.insert (c.id);
    dismissed = false;
    content = { request.prompt, latest, {}, {}, false };
    if (hooks.shelfChanged)
        hooks.shelfChanged (true);
    hooks.bridge (request);
    const auto n = request.variants;
    say ("Generating " + juce::String (n) + " candidate" + (n == 1 ? "" : "s") + " for this project...", StatusKind::information);
    return true;
}

// Turns the run just started into one for a clip. It must follow start, which resets both the run
// and the shelf content, and it replaces the playhead position with the clip's start.
void LabGeneration::markClipAi (const juce::String& sourceClipId, bool replaceOnArrival, int64_t clipStart)
{
    run.sourceClipId = sourceClipId;
    run.replaceOnArrival = replaceOnArrival;
    run.placementFrame = clipStart;
    content.clipAi = true;
    if (hooks.shelfChanged)
        hooks.shelfChanged (false);
}

std::vector<SourceItem> LabGeneration::newCandidates() const
{
    std::vector<SourceItem> fresh;
    for (const auto& c : allCandidates)
        if (run.knownCandidates.count (c.id) == 0)
            fresh.push_back (c);
    return fresh;
}

void LabGeneration::refreshShelf (bool mayShow)
{
    content.prompt = run.prompt;
    content.status = latest;
    content.candidates = newCandidates();
    // Once dismissed, the shelf is still updated but does not ask to be shown again until the next
    // start.
    if (hooks.shelfChanged)
        hooks.shelfChanged (mayShow && ! dismissed && ! content.candidates.empty());
}

void LabGeneration::setStatus (const LabGenerationStatus& status)
{
    // Kept even without an active run, because the next start takes its baseline from it.
    latest = status;
    if (! run.active)
        return;
    refreshShelf (false);

    // The request counts as not started when no job is active, the job id is still the one from
    // the request, and the error is new. The counter catches a repeated error: the same text with
    // the counter going from 4 to 5 is still new. It is reported once per run.
    if (! run.notStartedShown && ! status.jobActive && status.errorText.isNotEmpty()
        && (status.errorText != run.errorTextAtRequest || status.errorCounter != run.errorCounterAtRequest)
        && status.jobId == run.jobIdAtRequest)
    {
        run.notStartedShown = true;
        content.notStarted = status.errorText;
        if (hooks.shelfChanged)
            hooks.shelfChanged (false);
        say ("Not started: " + status.errorText, StatusKind::error);
    }

    // Reports the end of a job other than the one seen at the request. Status updates can repeat,
    // so a second "succeeded" in a row says nothing.
    if (status.jobIsLabs && ! status.jobActive && status.jobState.isNotEmpty() && status.jobId != run.jobIdAtRequest
        && status.jobState != run.lastState)
    {
        run.lastState = status.jobState;
        const auto n = static_cast<int> (newCandidates().size());
        // A result that already went to replace the clip reports that itself: the job's end,
        // which may arrive after the result, must not overwrite the report with "ready below".
        if (status.jobState == "succeeded")
        {
            if (! run.replaced)
                say (juce::String (n) + (n == 1 ? " new sound" : " new sounds")
                         + " ready below: audition, ADD AS TRACK or drag onto a track. Nothing is kept.",
                     StatusKind::information);
        }
        else if (status.jobState == "failed")
            say ("Generation failed: " + status.errorText, StatusKind::error);
        else if (status.jobState == "cancelled")
            say ("Generation cancelled. " + juce::String (n) + " finished candidate(s) are in the shelf.", StatusKind::information);
    }
}

void LabGeneration::setCandidates (const std::vector<SourceItem>& candidates)
{
    // Stored before the check, so sounds that arrive between runs are known at the next start and
    // not taken for its results.
    allCandidates = candidates;
    if (! run.active)
        return;
    const auto fresh = newCandidates();
    // Until the session names a job other than the one it ran at the request, anything new is a
    // late result of that earlier job (maybe made from another clip).
    if (latest.jobId == run.jobIdAtRequest)
        for (const auto& c : fresh)
            run.beforeOwnJob.insert (c.id);
    refreshShelf (true);

    // The first new sound not marked as early replaces the clip, once per run. If a came early and
    // b and c are new, b is used and c just stays in the shelf.
    if (run.replaceOnArrival && ! run.replaced && run.sourceClipId.isNotEmpty())
        for (const auto& c : fresh)
            if (run.beforeOwnJob.count (c.id) == 0)
            {
                // Set before the hook, so a list that arrives while it runs cannot trigger a
                // second replacement.
                run.replaced = true;
                if (hooks.replaceOnArrival)
                    hooks.replaceOnArrival (c);
                break;
            }
}

void LabGeneration::addReplacement (const SourceItem& item, const juce::String& clipId, int64_t projectGeneration)
{
    // A second entry for the same candidate overwrites the first, so the latest clip wins.
    replacements[candidateKey (item)] = { clipId, projectGeneration };
}

juce::String LabGeneration::takeReplacement (const SourceItem& item, int64_t projectGeneration)
{
    const auto it = replacements.find (candidateKey (item));
    if (it == replacements.end())
        return {};
    const auto target = it->second;
    // The entry is removed even when its generation no longer matches: it was meant for a clip of
    // a replaced project, and the caller gets an empty id.
    replacements.erase (it);
    return target.projectGeneration == projectGeneration ? target.clipId : juce::String();
}

// Answers whether takeReplacement would find a target in this project generation, without using up
// the entry.
bool LabGeneration::hasReplacement (const SourceItem& item, int64_t projectGeneration) const
{
    const auto it = replacements.find (candidateKey (item));
    return it != replacements.end() && it->second.projectGeneration == projectGeneration;
}
} // namespace marrowick::lab
