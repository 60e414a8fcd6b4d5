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

std::vector<SourceItem> sourceEntriesFromSounds (const std::vector<SoundItem>& sounds, int32_t kind)
{
    std::vector<SourceItem> entries;
    entries.reserve (sounds.size());
    for (const auto& sound : sounds)
    {
        SourceItem entry;
        entry.kind = kind;
        entry.file = sound.file.existsAsFile() ? sound.file : juce::File();
        entry.id = sound.artifactId;
        entry.title = soundDisplayName (sound);
        entry.detail = sound.sampleClass;
        entry.durationSeconds = sound.duration;
        entries.push_back (entry);
    }
    return entries;
}

bool LabEngineGate::canUseEngine (const SessionView& view, const std::function<void()>& sendConnect)
{
    if (view.resultsRecoveryPending)
    {
        if (! view.jobActive && ! connectSent && sendConnect)
        {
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
