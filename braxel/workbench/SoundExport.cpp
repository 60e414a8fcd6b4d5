/*
 * Names exported sounds and decides what a sound becomes when it is dragged out. The drag is split
 * in two: planDragOut looks the sound up and either finishes with a notice or asks for a copy, and
 * stagedDragOut turns the outcome of that copy into the drop. dragOutFor runs both halves in one
 * call. The file check and the copying are passed in as functions, and no state is kept between
 * calls.
 */
#include "braxel/workbench/SoundExport.h"

#include "braxel/workbench/LibraryListing.h"

namespace marrowick
{
namespace
{
bool playable (const SoundItem& sound, const std::function<bool (const juce::File&)>& fileExists)
{
    // The file test comes last, so it is not asked about an uncached sound or an empty path.
    return sound.cached && sound.file != juce::File() && fileExists (sound.file);
}
} // namespace

juce::String exportFileName (const SoundItem& sound)
{
    // The cut applies to the cleaned name alone, so the id part and the extension are kept: a
    // 150-character name with a longer id gives 100 + 1 + 8 + 4 = 113 characters.
    const auto name = soundDisplayName (sound).removeCharacters ("\"#@,;:<>*^|?\\/").substring (0, 100);
    return name + "_" + sound.artifactId.substring (0, 8) + ".wav";
}

juce::File exportSuggestion (const SoundItem& sound)
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (exportFileName (sound));
}

WorkbenchCommand exportCommand (const juce::String& artifactId, const juce::File& chosen)
{
    return WorkbenchCommand::exportResult (artifactId, chosen.withFileExtension (".wav"));
}

std::optional<SoundItem> findDraggedSound (const SessionView& view, const juce::String& description)
{
    const auto id = draggedSoundId (description);
    // Without this an empty id would match a listed sound whose own id is empty.
    if (id.isEmpty())
        return std::nullopt;
    // A sound in both lists is returned as its results copy.
    for (const auto* list : { &view.braxelResults, &view.libraryItems })
        for (const auto& sound : *list)
            if (sound.artifactId == id)
                return sound;
    return std::nullopt;
}

WorkbenchCommands dragStartCommands (const SessionView& view, const juce::String& description,
                                     const std::function<bool (const juce::File&)>& fileExists)
{
    const auto sound = findDraggedSound (view, description);
    if (! sound || playable (*sound, fileExists))
        return {};
    return { WorkbenchCommand::selectForPlay (sound->artifactId, false) };
}

DragOutPlan planDragOut (const SessionView& view, const juce::String& description,
                         const std::function<bool (const juce::File&)>& fileExists)
{
    DragOutPlan plan;
    if (draggedSoundId (description).isEmpty())
        return plan;
    const auto sound = findDraggedSound (view, description);
    if (! sound)
    {
        plan.result.notice = "That sound is no longer listed.";
        return plan;
    }
    const auto name = soundDisplayName (*sound);
    if (! playable (*sound, fileExists))
    {
        // The same fetch as at the drag's start, asked for again because the audio is still not
        // there at the drop.
        plan.result.commands.push_back (WorkbenchCommand::selectForPlay (sound->artifactId, false));
        plan.result.notice = "Fetching " + name + " from the engine... drag it again in a moment.";
        return plan;
    }
    plan.staging = DragOutStaging { sound->file, name };
    return plan;
}

DragOutResult stagedDragOut (const DragOutStaging& staging, const Outcome<juce::File>& staged, bool stillDragging)
{
    DragOutResult result;
    if (staged.failed())
    {
        result.notice = staged.getErrorMessage();
        return result;
    }
    // Tested after the failure, so a failed copy reports its own error even when the drag is over.
    if (! stillDragging)
    {
        result.notice = "The copy of " + staging.baseName + " was ready after the drag ended: drag it again to drop it.";
        return result;
    }
    result.dropsFile = true;
    result.file = staged.value();
    result.notice = "Dropped as " + result.file.getFileName() + " (a copy; your Library is unchanged).";
    return result;
}

DragOutResult dragOutFor (const SessionView& view, const juce::String& description,
                          const std::function<bool (const juce::File&)>& fileExists, const StageDragOut& stage)
{
    const auto plan = planDragOut (view, description, fileExists);
    if (! plan.staging)
        return plan.result;
    // The copy is made within this call, hence `stillDragging` is passed as true.
    return stagedDragOut (*plan.staging, stage (plan.staging->source, plan.staging->baseName), true);
}
} // namespace marrowick
