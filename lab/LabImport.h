#pragma once

#include "audio/AuthoringStage.h"
#include "audio/DecodedAsset.h"
#include "audio/MediaImport.h"
#include "lab/LabEditCycle.h"
#include "model/SourceItem.h"

#include <atomic>
#include <functional>
#include <memory>

namespace marrowick::lab
{
// One sound on its way into the project: what the import job captures when it is queued.
struct ImportRequest
{
    int64_t generation = 0;       // the edit cycle's project generation at queueing
    juce::File projectFolder;
    int32_t sampleRate = 44100;   // the project rate the sound is decoded at
    SourceItem item;
    juce::String trackId;         // empty: a new track
    int64_t frame = 0;
};

// What the job hands back to the message thread. The stage held the checked copy until it was
// committed; it is deleted with its files when the last owner goes.
struct ImportOutcome
{
    std::shared_ptr<AuthoringStage> stage;
    ImportResult imported;
    Asset asset;             // the record with its provenance, when the import succeeded
    DecodeResult decoded;    // status 3 (not decoded) when the import failed
    bool sameAudio = false;  // the project folder held this audio before the commit
    bool committed = false;  // the project folder now holds it, its hash checked
};

// Checks the item's file and copies it into `folder` (a stage, or the project folder itself) under
// its content address, records its provenance against the project folder and decodes the copy at
// the project rate (status 3 when the import failed, or `cancelled` was set after the copy). No
// stage and no commit.
ImportOutcome importIntoFolder (const SourceItem& item, const juce::File& folder, const juce::File& projectFolder,
                                int32_t sampleRate, const std::atomic<bool>* cancelled = nullptr);

// The job thread's part, so that the message thread never waits on the files: the item's file is
// checked and copied into a private stage beside the project folder, its provenance recorded, the
// copy decoded at the project rate and, when it decoded, placed into the project folder by hard
// link or copy and its hash checked. The original file is never changed. A set `cancelled` (the
// page is closing) stops it between those steps; nothing then reaches the project folder.
ImportOutcome runImportJob (const ImportRequest& request, const std::atomic<bool>* cancelled = nullptr);

// Where a render of the project starts on the timeline, as its provenance sidecar records it
// ("output"."startFrame"). The sidecar is outside input: 0 when it or the value is missing, the
// value is no finite number, negative or past `projectEnd`. Reads the file: job thread.
int64_t recordedRenderStart (const juce::File& renderWav, int64_t projectEnd);

// "Adding 1 sound..." / "Adding <n> sounds...".
juce::String addingSoundsText (size_t count);
// The item's title, else its file's name.
juce::String importDisplayName (const SourceItem& item);
// The sentence after a sound was placed at the time shown by `time`.
juce::String importedSoundText (const SourceItem& item, const juce::String& displayName, bool sameAudio,
                                const juce::String& time);

struct ImportCompletionHooks
{
    // The media status of an asset by its SHA-256 (0: playable).
    std::function<void (const juce::String& sha256, int32_t status)> recordMediaStatus;
    std::function<void()> zoomToFit;
    // A sound that is to take a clip's place: true when it was handled so (placed or refused).
    std::function<bool (const Asset& asset, const SourceItem& item)> placeInsteadOfClip;
};

// A checked sound whose file is in the project folder: its media status and decoded audio are
// recorded and it is placed with its own undo step. False when no clip could be placed.
bool placeImportedSound (LabEditCycle& cycle, const Asset& asset, const DecodeResult& decoded, const SourceItem& item,
                         const juce::String& trackId, int64_t frame, const ImportCompletionHooks& hooks);

// The message thread's part: nothing happens when the project was replaced since the request; a
// file the importer refused or the decoder could not read reports "<name>: <why>", one that could
// not be committed says so; otherwise its decoded audio is registered for playback and the sound
// placed as a new clip with its own undo step. True when a clip was placed.
bool completeImport (LabEditCycle& cycle, const ImportRequest& request, const ImportOutcome& outcome,
                     const ImportCompletionHooks& hooks);
} // namespace marrowick::lab
