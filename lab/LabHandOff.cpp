/*
 * Condenses each session view into the plain values the LAB shows, turns sound lists into source
 * entries, and decides whether the engine may be used now. The status is computed fresh from its
 * arguments, while the file checks and the engine gate remember something between views. The gate
 * needs every view passed to viewArrived: that call alone clears its flag, and without it a later
 * recovery would send no connect.
 */
#include "lab/LabHandOff.h"

namespace marrowick::lab
{
namespace
{
juce::String progressText (const SessionView& view)
{
    if (view.jobActive)
    {
        if (view.jobState == "submitting")
            return "Preparing...";
        if (view.jobState == "queued")
            return "Waiting...";
        if (view.jobState == "cancelling")
            return "Cancelling...";
        return "Generating sounds...";
    }
    // With no job running, the session's message is shown only if the last job was the LAB's;
    // otherwise the text is empty.
    return view.jobSurface == "lab" ? view.userMessage : juce::String();
}
} // namespace

LabGenerationStatus labGenerationStatus (const SessionView& view, const juce::StringArray& adapterIds)
{
    LabGenerationStatus status;
    status.connected = view.connected;
    status.engineReady = view.ready;
    status.jobActive = view.jobActive;
    status.jobIsLabs = view.jobSurface == "lab";
    status.musicAvailable = view.musicAvailable;
    status.adaptersAvailable = ! adapterIds.isEmpty();
    status.progressText = progressText (view);
    status.errorText = view.messageActivity == "lab" ? view.userMessage : juce::String();
    status.jobState = view.jobState;
    status.jobId = view.jobId;
    status.errorCounter = view.messageCounter;
    status.submissionUnknown = view.submissionUnknown;
    return status;
}

const SoundFileChecks::Check* SoundFileChecks::recalled (const std::map<juce::String, Check>& from, const juce::String& id)
{
    const auto it = from.find (id);
    return it != from.end() ? &it->second : nullptr;
}

std::vector<SourceItem> SoundFileChecks::entries (const std::vector<SoundItem>& sounds, int32_t kind,
                                                  const std::function<bool (const juce::String&)>& awaited)
{
    std::map<juce::String, Check> kept;
    std::vector<SourceItem> entries;
    entries.reserve (sounds.size());
    for (const auto& sound : sounds)
    {
        const auto& id = sound.artifactId;
        // Results of this call come first, so an id listed twice is compared with its newest
        // check.
        const auto* known = recalled (kept, id);
        if (known == nullptr)
            known = recalled (checks, id);
        const bool same = known != nullptr && known->file == sound.file && known->cached == sound.cached;
        // A remembered hit is reused, and so is a remembered miss nobody waits for. Only a new or
        // changed sound, or an awaited miss, reaches the disk, and an empty path counts as not
        // found without a look.
        const bool found = same && (known->found || ! awaited || ! awaited (id))
                               ? known->found
                               : sound.file != juce::File() && fileExists (sound.file);
        kept.insert_or_assign (id, Check { sound.file, sound.cached, found });
        SourceItem entry;
        entry.kind = kind;
        entry.file = found ? sound.file : juce::File();
        entry.id = sound.artifactId;
        entry.title = soundDisplayName (sound);
        entry.detail = sound.sampleClass;
        entry.durationSeconds = sound.duration;
        entries.push_back (entry);
    }
    // Replacing the map forgets ids absent from this list, so an object shared by two different
    // lists would lose its checks at each switch.
    checks = std::move (kept);
    return entries;
}

bool LabEngineGate::canUseEngine (const SessionView& view, const std::function<void()>& sendConnect)
{
    if (view.resultsRecoveryPending)
    {
        if (! view.jobActive && ! connectSent && sendConnect)
        {
            // Set before the call, so that a call back into this method from sendConnect cannot
            // send a second connect.
            connectSent = true;
            sendConnect();
        }
        return false;
    }
    return view.ready;
}

void LabEngineGate::viewArrived (const SessionView& view)
{
    if (! view.resultsRecoveryPending)
        connectSent = false;
}
} // namespace marrowick::lab
