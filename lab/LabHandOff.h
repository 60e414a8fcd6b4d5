#pragma once

#include "model/SourceItem.h"
#include "session/GenerationOptions.h"
#include "session/SessionView.h"
#include "session/SoundItem.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace marrowick::lab
{
// What the generation workspace hands the LAB from every session view, and what the LAB asks of
// it in return. The LAB never talks to the session itself.

// The compact generation status rebuilt from each view.
struct LabGenerationStatus
{
    bool connected = false;
    bool engineReady = false;
    bool jobActive = false;
    bool jobIsLabs = false;  // the running job was started from LAB
    bool musicAvailable = false;
    bool adaptersAvailable = false;
    juce::String progressText;
    juce::String errorText;  // only errors of LAB work
    juce::String jobState;
    juce::String jobId;
    juce::uint64 errorCounter = 0;  // the LAB shows an error once per new count
    bool submissionUnknown = false;
};

// adapterIds: the adapters the engine lists (the session view does not carry them).
LabGenerationStatus labGenerationStatus (const SessionView& view, const juce::StringArray& adapterIds = {});

// The LAB source entries of one of the session's sound lists, made from every session view. Each
// view would otherwise look for every sound's file on the message thread, so a sound's file is
// looked for only:
// - when the sound is first listed, or its path or its cached flag changed (the session sets them
//   when a fetch brings the file);
// - while its file was not found, on each view while the LAB waits for that sound's retrieval (a
//   fetch into the path the sound already named changes nothing else in the view).
// A file once found is not looked for again: the LAB checks a sound's file again when it uses it
// (and fetches it when it is gone). Sounds no longer listed are forgotten.
class SoundFileChecks
{
public:
    // One entry per sound, in order: kind 1 for the Library's kept sounds, 3 for the LAB's
    // generation results; a sound not on disk gets an empty path and is fetched when used.
    // `awaited` tells whether the LAB waits for a sound's retrieval (none: it waits for nothing).
    std::vector<SourceItem> entries (const std::vector<SoundItem>& sounds, int32_t kind,
                                     const std::function<bool (const juce::String& artifactId)>& awaited = {});

    // How a file is looked for (tests count the looks).
    std::function<bool (const juce::File&)> fileExists = [] (const juce::File& file) { return file.existsAsFile(); };

private:
    struct Check
    {
        juce::File file;
        bool cached = false;
        bool found = false;
    };
    static const Check* recalled (const std::map<juce::String, Check>& from, const juce::String& id);

    std::map<juce::String, Check> checks; // by artifact id
};

// The callbacks the generation workspace fills when it creates the LAB; each is skipped when empty.
struct LabHandOffCallbacks
{
    // Operation word -> whether the LAB may send it now.
    std::function<bool (const juce::String& operation)> onCanUseEngine;
    std::function<void (const juce::String& soundId)> onSelectSoundForPlay;
    // The file to keep, its name, its lineage (JSON) and the request id the outcome is matched by.
    std::function<void (const juce::File& file, const juce::String& name, const juce::var& lineage,
                        const juce::String& requestId)> onRequestBounceToLibrary;
    std::function<void (const juce::File& file)> onUseAsBraxelSource;
    std::function<void (const juce::String& prompt, double durationSec, int variants, const GenerationOptions& options)>
        onRequestGeneration;
    std::function<void()> onCancelLabJob;
    std::function<void()> onShowEngineSetup;
    std::function<void (const juce::String& path)> onPreviewFile;
    // Plays the file from `startSec` seconds once it is loaded (from its beginning when that lies
    // at or past its end).
    std::function<void (const juce::String& path, double startSec)> onPreviewFileFrom;
    std::function<void()> onStopPreview;
    std::function<bool()> onIsPreviewPlaying;
    // Where the preview plays the file now (or is about to start it), in seconds; none when it
    // plays another sound or nothing.
    std::function<std::optional<double> (const juce::String& path)> onPreviewPosition;
    // Sound id -> the waveform peaks the cache holds for it now (possibly none).
    std::function<std::vector<float> (const juce::String& soundId)> onWaveformFor;
};

// The generation workspace's answer to onCanUseEngine: true when the engine is ready and no
// results recovery is pending. During a recovery it asks for one reconnect (not while a job is
// active) and answers false; it asks again only after a view without the recovery.
class LabEngineGate
{
public:
    bool canUseEngine (const SessionView& view, const std::function<void()>& sendConnect);
    void viewArrived (const SessionView& view);

private:
    bool connectSent = false;
};
} // namespace marrowick::lab
