#include "session/SessionImpl.h"

#include "session/GenerationSourceChoice.h"
#include "session/SessionReplies.h"
#include "core/ContentId.h"
#include "session/EngineFailure.h"
#include "session/GenerationRequest.h"
#include "session/GenerationSourceAnalysis.h"

namespace marrowick
{
using namespace session_replies;

namespace
{
// A job's failure reported in its status reply, judged as the body of a 503 reply.
juce::String jobFailureMessage (const juce::var& error)
{
    juce::DynamicObject::Ptr body = new juce::DynamicObject();
    body->setProperty ("error", error);
    return engineFailureMessage ({ 503, juce::JSON::toString (juce::var (body.get()), true) });
}
} // namespace

//==============================================================================
void SessionController::Impl::handle (const session_command::Generate& c)
{
    auto stop = [this] (const juce::String& message) {
        generateInFlight = false;
        setUserMessage (message);
    };

    if (state.jobActive)
        return stop ("A generation is already active.");
    if (saveFailed && ! saveSession())
        return stop ("Generation not submitted: previous unsaved state must be saved first.");
    if (state.resultsRecoveryPending)
        return stop ("Previous generation results are still being recovered. Reconnect before generating again.");
    const auto trimmed = c.prompt.trim();
    if (trimmed.isEmpty())
        return stop ("Enter a prompt.");
    if (trimmed.length() > 1000)
        return stop ("Reduce prompt by " + juce::String (trimmed.length() - 1000) + " characters.");

    const bool fromLab = c.surface == session_command::Generate::Surface::lab;
    const bool fromPlay = c.surface == session_command::Generate::Surface::play;
    const bool braxel = ! fromLab && ! fromPlay;
    auto options = c.options;
    if (braxel)
        state.options = options;
    if (! isGenerationOperation (options.operation))
        return stop ("Choose a supported generation operation.");

    auto jobOptions = options;
    GenerationSource jobSource;
    juce::File labClip;
    if (options.operation != "text")
    {
        bool captured = false;
        if (fromLab)
        {
            const auto prepared = prepareLabClipSource (generationHost, jobOptions, jobSource, labClip);
            if (prepared.failed())
                state.userMessage = prepared.getErrorMessage();
            captured = prepared.wasOk();
        }
        else
        {
            SourceDraft draft { state.options, state.source, modeDrafts, metadata, state.userMessage };
            captured = prepareSourceCopy (generationHost, draft, jobOptions, jobSource);
        }
        if (! captured)
            return stop (state.userMessage);
    }

    const auto model = effectiveModelId (jobOptions);
    if (model == "small-music" && ! state.musicAvailable && state.connected && state.ready)
        return stop (options.operation != "text" && jobOptions.sourceModelId == "small-music"
                         ? "This source was made with Music, which is not available on this engine. Update the engine."
                         : "Music is not available on this engine. Choose Sound, or update the engine.");
    if (jobOptions.strength > 0 && model != "small-music")
    {
        if (jobOptions.adapterId.isEmpty() && ! state.customProfiles.isEmpty())
            jobOptions.adapterId = state.customProfiles[0];
        if (! state.customProfiles.contains (jobOptions.adapterId))
            return stop ("The selected custom profile is unavailable. Use Base or reconnect.");
    }

    const auto requestId = juce::Uuid().toString();
    const auto built = buildGenerationRequest (c.prompt, c.durationSec, c.variants, jobOptions, requestId);
    if (built.failed())
        return stop (built.getErrorMessage());
    const auto& request = built.value();
    const auto postprocess = request.getProperty ("postprocess", {});
    if ((bool) postprocess.getProperty ("fixedLoopLength", false) && ! state.fixedLoopCapability)
        return stop ("This engine needs an update for fixed-length loops. Use the current development launcher.");

    if (fromPlay)
    {
        applyPlayRecipeOptions (state.playRecipe, c.prompt, c.durationSec, c.variants, options);
    }
    else if (braxel)
    {
        applyPromptDraft (c.prompt, c.durationSec, c.variants);
    }
    markDirty (500);

    if (! state.connected || ! state.ready)
        return stop ("Connect and wait for the engine to become ready.");

    // The job record as sent.
    jobOptions.loop = (bool) request.getProperty ("loop", false);
    jobOptions.loopRepair = (bool) postprocess.getProperty ("loopRepair", false);
    jobOptions.modelId = model;
    if (jobOptions.strength == 0 || model == "small-music")
        jobOptions.adapterId.clear();
    if (options.operation != "text")
    {
        jobOptions.rootMidi = -1;
        jobOptions.pitchCorrect = false;
        jobOptions.bpm = 0;
        if (options.operation == "inpaint" || options.operation == "continue")
        {
            const auto audio = request.getProperty ("audioInput", {});
            jobOptions.startSec = (double) audio.getProperty ("startSec", jobOptions.startSec);
            jobOptions.endSec = (double) audio.getProperty ("endSec", jobOptions.endSec);
        }
    }
    const auto previousOptions = state.jobOptions;
    const auto previousSource = state.jobSource;
    const auto previousSurface = state.jobSurface;
    state.jobSource = jobSource;
    state.jobOptions = jobOptions;
    state.jobSurface = fromLab ? "lab" : fromPlay ? "play" : "braxel";
    if (braxel)
    {
        setSource (state.options, state.source);
        saveModeDraft (modeDrafts, state.options, state.source);
    }

    const auto previousJob = jobs.record();
    const auto previousJobId = state.jobId;
    const auto previousJobState = state.jobState;
    const bool previousUnknown = state.submissionUnknown;
    state.userMessage.clear();
    state.jobActive = true;
    state.submissionUnknown = false;
    state.statusLine = "Submitting";
    state.jobState = "submitting";
    state.jobId.clear();
    jobs.begin (requestId, lease.expectedInstance());
    publishView();

    if (! saveSession())
    {
        state.jobActive = false;
        jobs.record() = previousJob;
        state.jobId = previousJobId;
        state.jobState = previousJobState;
        state.submissionUnknown = previousUnknown;
        state.jobOptions = previousOptions;
        state.jobSource = previousSource;
        state.jobSurface = previousSurface;
        state.statusLine = "Not submitted";
        markDirty (500);
        return stop ("Generation not submitted: could not durably save the request. Restore storage and retry.");
    }

    if (options.operation != "text")
    {
        const auto proofFile = fromLab ? labClip : state.source.file;
        const bool proved = isContentId (jobOptions.sourceSha256) && [&] {
            const auto fresh = analyseSourceWav (proofFile);
            return fresh.wasOk() && fresh.value().sha256 == jobOptions.sourceSha256;
        }();
        if (! proved)
        {
            state.jobActive = false;
            state.jobState = "failed";
            generateInFlight = false;
            if (! fromLab)
                state.source.valid = false;
            state.userMessage = fromLab ? "The LAB clip changed before submission. Try again."
                                          : "The source changed before submission. Choose it again.";
            markDirty (500);
            saveSession();
            publishView();
            return;
        }
    }

    const auto submission = jobs.submit (request);
    const auto& reply = submission.reply;
    if (submission.jobId.isNotEmpty())
    {
        state.jobId = submission.jobId;
        state.jobState = "queued";
        state.statusLine = "Queued";
        state.resultsNotice.clear();
        state.selectFailureId.clear();
        state.selectFailureMessage.clear();
        jobs.accepted();
        markDirty (500);
        saveSession();
        publishView();
        return;
    }

    const auto code = engineErrorCode (reply);
    state.jobActive = false;
    generateInFlight = false;
    state.submissionUnknown = reply.status == 0 || reply.status == 202
                              || (reply.status >= 500 && code != "QUEUE_FULL" && code != "BACKEND_UNAVAILABLE");
    state.jobState = state.submissionUnknown ? "submission_unknown" : "failed";
    state.statusLine = state.submissionUnknown ? "Submission outcome unknown. No automatic retry." : "Request rejected";
    markDirty (500);
    setUserMessage (engineFailureMessage (reply));
}

void SessionController::Impl::pollJob (bool recovery)
{
    if (! state.connected || state.jobId.isEmpty() || ! (state.jobActive || recovery))
        return;
    if (! savedConnectionUnchanged())
    {
        state.resultsRecoveryPending = true;
        jobs.schedulePoll (2000);
        return;
    }
    if (! holdLease())
        return;

    const auto status = jobs.poll (state.jobId);
    if (status.reply.status == 404)
    {
        state.jobActive = false;
        state.resultsRecoveryPending = false;
        generateInFlight = false;
        if (state.jobState == "succeeded" || state.jobState == "failed" || state.jobState == "cancelled")
        {
            state.statusLine = "Earlier generation complete.";
        }
        else
        {
            state.jobState = "lost";
            state.statusLine = "Earlier generation could not be confirmed.";
        }
        markDirty (500);
        publishView();
        return;
    }
    if (! is2xx (status.reply.status))
    {
        loseEngine (engineFailureMessage (status.reply), "ENGINE_DISCONNECTED");
        return;
    }
    if (status.check.failed())
    {
        state.jobActive = false;
        state.resultsRecoveryPending = false;
        generateInFlight = false;
        state.jobState = "lost";
        markDirty (500);
        setUserMessage (status.check.getErrorMessage());
        return;
    }

    const bool ended = status.ended();
    auto& job = jobs.record();
    const auto unavailableBefore = job.unavailableResultIds;
    bool pending = false, missed = false;
    for (const auto& id : status.artifacts)
    {
        if (threadShouldExit())
            return;
        jobs.noteResult (id);
        if (jobs.wasRetrieved (id))
            continue;
        if (ended && jobs.givenUpWithoutCache (id, clientStateFolder))
        {
            missed = true;
            continue;
        }

        SoundItem item;
        int fetchStatus = 0;
        if (! fetchResult (id, item, fetchStatus, [this] { return state.connected && ! workspaceUnavailable (state.connection); }))
        {
            // An engine that answers but serves an unusable sound (a bad record, other bytes) does
            // no better on a retry: for an ended job that counts as missing, so the recovery can end.
            const int answer = ! state.connected ? 0 : is2xx (fetchStatus) ? 404 : fetchStatus;
            if (jobs.countMissing (id, ended, answer))
            {
                missed = true;
                job.unavailableResultIds.addIfNotAlreadyThere (id);
            }
            else
            {
                pending = true;
            }
            continue;
        }

        jobs.countMissing (id, false, 200);
        job.unavailableResultIds.removeString (id);
        const bool isNew = jobs.markRetrieved (id);
        if (state.jobSurface == "lab")
        {
            if (jobs.takeFirstResult())
                state.labResults.clear();
            if (isNew)
                state.labResults.push_back (item);
            publishView();
        }
        else
        {
            if (jobs.takeFirstResult())
            {
                state.braxelResults.clear();
                if (selectFirstResult)
                {
                    state.selectedItem = item;
                    state.selectedId = id;
                    state.firstResultNotSelected = false;
                }
                else
                {
                    state.firstResultNotSelected = true;
                }
            }
            if (isNew)
                state.braxelResults.push_back (item);
            markDirty (500);
            publishView();
        }
    }

    state.jobState = status.state;
    state.jobActive = state.connected && (status.state == "queued" || status.state == "running");
    state.resultsRecoveryPending = pending || (! state.connected && state.jobId.isNotEmpty());

    const auto separator = juce::String::fromUTF8 (" \xc2\xb7 ");
    auto line = status.state + separator + juce::String (status.variantsDone) + "/" + juce::String (status.variantsTotal);
    if (status.stage.isNotEmpty())
        line << separator << status.stage;
    state.statusLine = line;

    if (status.state == "failed")
        state.userMessage = jobFailureMessage (status.error);
    if (! state.jobActive)
    {
        generateInFlight = false;
        markDirty (500);
        saveSession();
    }

    if (pending)
        state.resultsNotice = "Retrieving sounds...";
    else if (missed && (job.unavailableResultIds != unavailableBefore || state.resultsNotice.isNotEmpty()))
        state.resultsNotice = juce::String (jobs.retrievedCount()) + " of " + juce::String (job.resultIds.size())
                              + " earlier sounds available. Check Library.";
    else
        state.resultsNotice.clear();

    jobs.schedulePoll (pending ? 2000 : 250);
    publishView();
}

bool SessionController::Impl::fetchResult (const juce::String& id, SoundItem& item, int& status,
                                           const std::function<bool()>& keepMessage)
{
    const auto remembered = state.userMessage;
    status = 0;
    if (const auto known = findSoundItem (lists(), id))
    {
        item = *known;
        if (fetchArtifactAudio (generationHost, item, &status).tellInto (state.userMessage))
            return true;
    }
    if (fetchArtifact (generationHost, metadata, id, item, true, &status).tellInto (state.userMessage))
        return true;
    if (keepMessage())
        state.userMessage = remembered;
    return false;
}

void SessionController::Impl::reconnectResults()
{
    refreshLibrary();
    if (state.selectedId.isNotEmpty())
        selectSound (state.selectedId, false);

    const auto& job = jobs.record();
    if (state.jobId.isNotEmpty() && ! state.submissionUnknown && (state.jobState != "lost" || state.resultsRecoveryPending))
    {
        if (job.instanceId.isNotEmpty() && job.instanceId == lease.expectedInstance())
        {
            selectFirstResult = false;
            pollJob (true);
        }
        else
        {
            recoverResultsFromOtherInstance();
        }
    }
}

void SessionController::Impl::recoverResultsFromOtherInstance()
{
    auto& job = jobs.record();
    const auto unavailableBefore = job.unavailableResultIds;
    const bool wasPending = state.resultsRecoveryPending;
    jobs.forgetMissing();
    bool failure = false, otherFailure = false;

    for (const auto& id : job.resultIds)
    {
        if (jobs.wasRetrieved (id))
            continue;
        if (jobs.givenUpWithoutCache (id, clientStateFolder))
        {
            failure = true;
            continue;
        }
        SoundItem item;
        int status = 0;
        const auto keepMessage = [this] {
            const auto& cs = state.connection;
            return state.connected && (! cs.checked || (cs.valid && cs.stateFound && cs.stateWritable && cs.libraryFound && cs.libraryWritable));
        };
        if (! fetchResult (id, item, status, keepMessage))
        {
            if (status == 404 && state.connected)
                job.unavailableResultIds.addIfNotAlreadyThere (id);
            else
                otherFailure = true;
            failure = true;
            continue;
        }
        job.unavailableResultIds.removeString (id);
        if (jobs.markRetrieved (id))
            (state.jobSurface == "lab" ? state.labResults : state.braxelResults).push_back (item);
    }

    state.resultsRecoveryPending = false;
    state.statusLine = "Previous generation belongs to another engine session.";
    const bool notice = (failure && (job.unavailableResultIds != unavailableBefore || otherFailure))
                        || (job.resultIds.isEmpty() && wasPending);
    state.resultsNotice = notice ? juce::String ("Some earlier sounds could not be retrieved. Check your Library.") : juce::String();
    if (state.jobState == "lost")
        state.statusLine = "Earlier generation could not be confirmed.";
    publishView();
}
} // namespace marrowick
