#include "session/SessionImpl.h"

#include "session/GenerationSourceChoice.h"
#include "session/SessionReplies.h"
#include "core/ContentId.h"
#include "core/JsonValues.h"
#include "session/EngineFailure.h"
#include "session/GenerationRequest.h"
#include "session/GenerationSourceAnalysis.h"
#include "session/SavedSession.h"
#include "session/SoundCache.h"

namespace marrowick
{
using namespace session_replies;

namespace
{
bool isUsableJobId (const juce::String& id)
{
    return id.isNotEmpty() && id.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-");
}

int intProperty (const juce::var& object, const char* name)
{
    return jsonInt32 (object.getProperty (name, {}), 0);
}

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
            captured = prepareLabClipSource (generationHost, jobOptions, jobSource, labClip, state.userMessage);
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
    juce::String buildMessage;
    const auto request = buildGenerationRequest (c.prompt, c.durationSec, c.variants, jobOptions, requestId, buildMessage);
    if (request.isVoid())
        return stop (buildMessage);
    const auto postprocess = request.getProperty ("postprocess", {});
    if ((bool) postprocess.getProperty ("fixedLoopLength", false) && ! state.fixedLoopCapability)
        return stop ("This engine needs an update for fixed-length loops. Use the current development launcher.");

    if (fromPlay)
    {
        applyPlayRecipeOptions (state.playRecipe, c.prompt, c.durationSec, c.variants, options);
    }
    else if (braxel)
    {
        state.prompt = c.prompt;
        if (std::isfinite (c.durationSec) && c.durationSec >= 0.1 && c.durationSec <= 120.0)
            state.durationSec = c.durationSec;
        if (c.variants >= 1 && c.variants <= 4)
            state.variants = c.variants;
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

    const auto previousJob = job;
    const auto previousJobId = state.jobId;
    const auto previousJobState = state.jobState;
    const bool previousUnknown = state.submissionUnknown;
    state.userMessage.clear();
    state.jobActive = true;
    state.submissionUnknown = false;
    state.statusLine = "Submitting";
    state.jobState = "submitting";
    state.jobId.clear();
    job.resultIds.clear();
    job.unavailableResultIds.clear();
    job.instanceId = discovery.instanceId;
    job.requestId = requestId;
    publishView();

    if (! saveSession())
    {
        state.jobActive = false;
        job = previousJob;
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
        GenerationSource fresh;
        juce::String message;
        const auto proofFile = fromLab ? labClip : state.source.file;
        const bool proved = isContentId (jobOptions.sourceSha256) && analyseSourceWav (proofFile, fresh, message)
                            && fresh.sha256 == jobOptions.sourceSha256;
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

    const auto reply = http.sendPost ("/v1/jobs", request, 3000);
    const auto jobId = stringProperty (parseReply (reply.body), "jobId");
    if (reply.status == 202 && isUsableJobId (jobId) && isSavableJobId (jobId))
    {
        state.jobId = jobId;
        state.jobState = "queued";
        state.statusLine = "Queued";
        retrieved.clear();
        missing = {};
        state.resultsNotice.clear();
        state.selectFailureId.clear();
        state.selectFailureMessage.clear();
        firstResultSeen = false;
        nextPoll = 0;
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
        nextPoll = now() + 2000;
        return;
    }
    if (! holdLease())
        return;

    const auto reply = http.sendGet ("/v1/jobs/" + state.jobId, 3000);
    if (reply.status == 404)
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
    if (! is2xx (reply.status))
    {
        loseEngine (engineFailureMessage (reply), "ENGINE_DISCONNECTED");
        return;
    }

    const auto body = parseReply (reply.body);
    auto untrusted = [this] (const juce::String& message) {
        state.jobActive = false;
        state.resultsRecoveryPending = false;
        generateInFlight = false;
        state.jobState = "lost";
        markDirty (500);
        setUserMessage (message);
    };
    if (stringProperty (body, "jobId") != state.jobId
        || (job.requestId.isNotEmpty() && stringProperty (body, "requestId") != job.requestId))
        return untrusted ("Job identity could not be verified. No generation was resubmitted.");
    const auto engineState = stringProperty (body, "state");
    static const juce::StringArray states { "queued", "running", "succeeded", "failed", "cancelled" };
    if (! states.contains (engineState))
        return untrusted ("Invalid job status reply.");

    const bool ended = engineState == "succeeded" || engineState == "failed" || engineState == "cancelled";
    const auto unavailableBefore = job.unavailableResultIds;
    bool pending = false, missed = false;
    juce::StringArray seen;
    if (const auto* artifacts = body.getProperty ("artifacts", {}).getArray())
        for (const auto& entry : *artifacts)
        {
            if (threadShouldExit())
                return;
            const auto id = entry.isString() ? entry.toString() : juce::String();
            if (! isContentId (id) || seen.contains (id))
                continue;
            seen.add (id);
            if (job.resultIds.size() < 4)
                job.resultIds.addIfNotAlreadyThere (id);
            if (retrieved.count (id) != 0)
                continue;
            if (ended && givenUpWithoutCache (id))
            {
                missed = true;
                continue;
            }

            const auto remembered = state.userMessage;
            SoundItem item;
            int status = 0;
            if (! fetchResult (id, item, status))
            {
                if (state.connected && ! workspaceUnavailable (state.connection))
                    state.userMessage = remembered;
                // An engine that answers but serves an unusable sound (a bad record, other bytes) does
                // no better on a retry: for an ended job that counts as missing, so the recovery can end.
                const int answer = ! state.connected ? 0 : is2xx (status) ? 404 : status;
                if (missing.countMissingArtifact (id, ended, answer))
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

            missing.countMissingArtifact (id, false, 200);
            job.unavailableResultIds.removeString (id);
            const bool isNew = retrieved.insert (id).second;
            if (state.jobSurface == "lab")
            {
                if (! firstResultSeen)
                {
                    state.labResults.clear();
                    firstResultSeen = true;
                }
                if (isNew)
                    state.labResults.push_back (item);
                publishView();
            }
            else
            {
                if (! firstResultSeen)
                {
                    state.braxelResults.clear();
                    firstResultSeen = true;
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

    state.jobState = engineState;
    state.jobActive = state.connected && (engineState == "queued" || engineState == "running");
    state.resultsRecoveryPending = pending || (! state.connected && state.jobId.isNotEmpty());

    const auto separator = juce::String::fromUTF8 (" \xc2\xb7 ");
    auto line = engineState + separator + juce::String (intProperty (body, "variantsDone")) + "/"
                + juce::String (intProperty (body, "variantsTotal"));
    const auto stage = stringProperty (body, "stage");
    if (stage.isNotEmpty())
        line << separator << stage;
    state.statusLine = line;

    if (engineState == "failed")
        state.userMessage = jobFailureMessage (body.getProperty ("error", {}));
    if (! state.jobActive)
    {
        generateInFlight = false;
        markDirty (500);
        saveSession();
    }

    if (pending)
        state.resultsNotice = "Retrieving sounds...";
    else if (missed && (job.unavailableResultIds != unavailableBefore || state.resultsNotice.isNotEmpty()))
        state.resultsNotice = juce::String ((int) retrieved.size()) + " of " + juce::String (job.resultIds.size())
                              + " earlier sounds available. Check Library.";
    else
        state.resultsNotice.clear();

    nextPoll = now() + (pending ? 2000 : 250);
    publishView();
}

bool SessionController::Impl::givenUpWithoutCache (const juce::String& id)
{
    juce::String ignored;
    return job.unavailableResultIds.contains (id) && ! verifyCachedAudio (soundCacheFile (clientStateFolder, id), id, ignored);
}

bool SessionController::Impl::fetchResult (const juce::String& id, SoundItem& item, int& status)
{
    status = 0;
    if (const auto known = findSoundItem (lists(), id))
    {
        item = *known;
        if (fetchArtifactAudio (generationHost, item, &status, state.userMessage))
            return true;
    }
    return fetchArtifact (generationHost, metadata, id, item, true, &status, state.userMessage);
}

void SessionController::Impl::reconnectResults()
{
    refreshLibrary();
    if (state.selectedId.isNotEmpty())
        selectSound (state.selectedId, false);

    if (state.jobId.isNotEmpty() && ! state.submissionUnknown && (state.jobState != "lost" || state.resultsRecoveryPending))
    {
        if (job.instanceId.isNotEmpty() && job.instanceId == discovery.instanceId)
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
    const auto unavailableBefore = job.unavailableResultIds;
    const bool wasPending = state.resultsRecoveryPending;
    missing = {};
    bool failure = false, otherFailure = false;

    for (const auto& id : job.resultIds)
    {
        if (retrieved.count (id) != 0)
            continue;
        if (givenUpWithoutCache (id))
        {
            failure = true;
            continue;
        }
        const auto remembered = state.userMessage;
        SoundItem item;
        int status = 0;
        if (! fetchResult (id, item, status))
        {
            if (status == 404 && state.connected)
                job.unavailableResultIds.addIfNotAlreadyThere (id);
            else
                otherFailure = true;
            failure = true;
            const auto& cs = state.connection;
            if (state.connected && (! cs.checked || (cs.valid && cs.stateFound && cs.stateWritable && cs.libraryFound && cs.libraryWritable)))
                state.userMessage = remembered;
            continue;
        }
        job.unavailableResultIds.removeString (id);
        if (retrieved.insert (id).second)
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
