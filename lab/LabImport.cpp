/*
 * Brings a sound file into the project in two halves: a job that does the file work, and a
 * completion that changes the edit cycle. The job copies, records and decodes in a stage, and
 * commits to the project folder only after a successful decode. Its outcome carries the result of
 * each step to the completion, which tests them in the same order and reports the first that
 * failed. Decoded audio is stored in the cycle's media under the asset's SHA-256 before a clip is
 * placed.
 */
#include "lab/LabImport.h"

#include "audio/MediaLoad.h"
#include "audio/RenderProvenance.h"
#include "core/FileHelpers.h"
#include "core/ValueText.h"
#include "lab/PlaceSound.h"

#include <cmath>

namespace marrowick::lab
{
ImportOutcome importIntoFolder (const SourceItem& item, const juce::File& folder, const juce::File& projectFolder, int32_t sampleRate,
                                const std::atomic<bool>* cancelled)
{
    ImportOutcome outcome;
    outcome.imported = importWav (item.file, folder);
    // A set flag leaves imported.ok true with an empty asset and nothing decoded, so callers must
    // test the decode status as well as the import.
    if (! outcome.imported.ok || (cancelled != nullptr && cancelled->load()))
        return outcome;
    outcome.asset = assetRecordOf (outcome.imported);
    applyImportProvenance (outcome.asset, item, projectFolder);
    outcome.decoded = loadProjectMedia (folder, outcome.asset, sampleRate);
    return outcome;
}

ImportOutcome runImportJob (const ImportRequest& request, const std::atomic<bool>* cancelled)
{
    const auto stopped = [cancelled] { return cancelled != nullptr && cancelled->load(); };
    // Shared ownership lets the stage folder outlive this function for as long as the outcome is
    // held.
    auto held = std::make_shared<AuthoringStage> (request.projectFolder);
    const auto stage = held->folder();
    ImportOutcome outcome;
    if (stage == juce::File())
        outcome.imported.error = "Could not prepare an isolated import.";
    else
        outcome = importIntoFolder (request.item, stage, request.projectFolder, request.sampleRate, cancelled);
    // Handed over only now, because the assignment from importIntoFolder replaces the whole
    // outcome and would wipe a stage set earlier.
    outcome.stage = std::move (held);
    if (! outcome.imported.ok || outcome.decoded.status != DecodeResult::loaded || stopped())
        return outcome;

    const auto target = request.projectFolder.getChildFile (outcome.asset.path);
    // Must be asked before the commit, since afterwards the file exists in either case. The path
    // is derived from the content, so an existing file there means the same audio.
    outcome.sameAudio = target.existsAsFile();
    outcome.committed = commitContentAddressed (stage.getChildFile (outcome.asset.path), target, outcome.asset.sha256);
    return outcome;
}

int64_t recordedRenderStart (const juce::File& renderWav, int64_t projectEnd)
{
    const auto document = readProvenanceSidecar (provenanceFileFor (renderWav));
    // A missing "output" or "startFrame" yields a void value, which the type test below turns into
    // 0.
    const auto& value = document.getProperty ("output", {}).getProperty ("startFrame", {});
    // Only a number counts: text, booleans and objects are not a frame.
    if (! (value.isInt() || value.isInt64() || value.isDouble()))
        return 0;
    const double frame = value;
    // The range is tested before the cast, as converting a double too large for int64_t is
    // undefined. With a projectEnd of 1000, 250.7 gives 250, 1000 is kept and 1001 gives 0.
    if (! std::isfinite (frame) || frame < 0.0 || frame > (double) projectEnd)
        return 0;
    return (int64_t) frame;
}

juce::String addingSoundsText (size_t count)
{
    return "Adding " + juce::String ((juce::int64) count) + (count == 1 ? " sound..." : " sounds...");
}

juce::String importDisplayName (const SourceItem& item)
{
    return item.title.isNotEmpty() ? item.title : item.file.getFileName();
}

juce::String importedSoundText (const SourceItem& item, const juce::String& displayName, bool sameAudio,
                                const juce::String& time)
{
    if (item.kind == SourceItem::engineSound)
        return "Added the generated sound " + displayName + " as a track at " + time + ". It was not kept to the Library.";
    // For a project render the title decides the wording: a titled one is reported as bounced in
    // place, an untitled one as a render on a track.
    if (item.kind == SourceItem::projectRender)
        return item.title.isNotEmpty() ? "Bounced in place as " + displayName + " at " + time + " (Ctrl+Z undoes it)."
                                       : "Render added as a track at " + time + ". Mute the source tracks to hear it alone.";
    return "Added " + displayName + (sameAudio ? " (same audio already in the project; stored once)" : "")
           + ". The source was not changed.";
}

bool placeImportedSound (LabEditCycle& cycle, const Asset& asset, const DecodeResult& decoded, const SourceItem& item,
                         const juce::String& trackId, int64_t frame, const ImportCompletionHooks& hooks)
{
    // Status and audio are recorded before placing, so both are already known when the clip
    // appears. They stay recorded if placeSound then returns false.
    if (hooks.recordMediaStatus)
        hooks.recordMediaStatus (asset.sha256, decoded.status);
    if (decoded.asset != nullptr)
        cycle.media[asset.sha256] = decoded.asset;
    return placeSound (cycle, asset, item, trackId, frame, hooks.zoomToFit);
}

bool completeImport (LabEditCycle& cycle, const ImportRequest& request, const ImportOutcome& outcome,
                     const ImportCompletionHooks& hooks)
{
    // A result for a project that is no longer open is dropped without a word.
    if (cycle.generation() != request.generation || cycle.projectFolder() != request.projectFolder)
        return false;

    const auto name = importDisplayName (request.item);
    if (! outcome.imported.ok)
    {
        cycle.setStatus (name + ": " + outcome.imported.error, StatusKind::error);
        return false;
    }

    // A file the checks passed but the decoder refused says why, as a refused file does.
    if (outcome.decoded.status != DecodeResult::loaded)
    {
        // The import itself succeeded here, so the reason comes from the decoder's message and not
        // from imported.error, which the branch above uses.
        cycle.setStatus (name + ": " + outcome.decoded.message, StatusKind::error);
        return false;
    }
    if (! outcome.committed)
    {
        cycle.setStatus ("Sound import could not be committed safely.", StatusKind::error);
        return false;
    }

    if (hooks.placeInsteadOfClip)
    {
        // Recorded ahead of the hook, because it may put this asset into a clip at once. If the
        // hook declines, placeImportedSound records the same values again under the same key.
        if (hooks.recordMediaStatus)
            hooks.recordMediaStatus (outcome.asset.sha256, outcome.decoded.status);
        if (outcome.decoded.asset != nullptr)
            cycle.media[outcome.asset.sha256] = outcome.decoded.asset;
        // True ends the import here without a status text from this function, so the hook has to
        // report its own outcome.
        if (hooks.placeInsteadOfClip (outcome.asset, request.item))
            return true;
    }
    if (! placeImportedSound (cycle, outcome.asset, outcome.decoded, request.item, request.trackId, request.frame, hooks))
        return false;
    // The frame is turned into time at the project's rate: frame 88200 at 44100 Hz is 2 seconds.
    const auto time = formatTime (request.frame, cycle.project().projectSampleRate, false);
    cycle.setStatus (importedSoundText (request.item, name, outcome.sameAudio, time), StatusKind::information);
    return true;
}
} // namespace marrowick::lab
