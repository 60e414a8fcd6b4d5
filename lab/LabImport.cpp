#include "lab/LabImport.h"

#include "audio/MediaLoad.h"
#include "audio/RenderProvenance.h"
#include "core/FileHelpers.h"
#include "core/ValueText.h"
#include "lab/PlaceSound.h"

namespace marrowick::lab
{
ImportOutcome runImportJob (const ImportRequest& request)
{
    ImportOutcome outcome;
    outcome.stage = std::make_shared<AuthoringStage> (request.projectFolder);
    const auto& stage = outcome.stage->folder();
    if (stage == juce::File())
    {
        outcome.imported.error = "Could not prepare an isolated import.";
        return outcome;
    }
    outcome.imported = importWav (request.item.file, stage);
    if (! outcome.imported.ok)
        return outcome;
    outcome.asset = assetRecordOf (outcome.imported);
    applyImportProvenance (outcome.asset, request.item, request.projectFolder);
    outcome.decoded = loadProjectMedia (stage, outcome.asset, request.sampleRate);
    if (outcome.decoded.status != DecodeResult::loaded)
        return outcome;

    const auto target = request.projectFolder.getChildFile (outcome.asset.path);
    outcome.sameAudio = target.existsAsFile();
    outcome.committed = commitContentAddressed (stage.getChildFile (outcome.asset.path), target, outcome.asset.sha256);
    return outcome;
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
    if (item.kind == SourceItem::projectRender)
        return item.title.isNotEmpty() ? "Bounced in place as " + displayName + " at " + time + " (Ctrl+Z undoes it)."
                                       : "Render added as a track at " + time + ". Mute the source tracks to hear it alone.";
    return "Added " + displayName + (sameAudio ? " (same audio already in the project; stored once)" : "")
           + ". The source was not changed.";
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

    const auto& asset = outcome.asset;
    if (! outcome.committed)
    {
        cycle.setStatus ("Sound import could not be committed safely.", StatusKind::error);
        return false;
    }

    if (hooks.recordMediaStatus)
        hooks.recordMediaStatus (asset.sha256, DecodeResult::loaded);
    if (outcome.decoded.asset != nullptr)
        cycle.media[asset.sha256] = outcome.decoded.asset;

    if (! placeSound (cycle, asset, request.item, request.trackId, request.frame, hooks.zoomToFit))
        return false;
    const auto time = formatTime (request.frame, cycle.project().projectSampleRate, false);
    cycle.setStatus (importedSoundText (request.item, name, outcome.sameAudio, time), StatusKind::information);
    return true;
}
} // namespace marrowick::lab
