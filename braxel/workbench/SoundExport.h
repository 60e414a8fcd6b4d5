#pragma once

#include "braxel/workbench/WorkbenchCommand.h"
#include "core/Outcome.h"

#include <functional>
#include <optional>

namespace marrowick
{
// The export chooser's suggested file name: the display name without characters files cannot
// carry, cut to 100 characters, "_", the first 8 characters of the id and ".wav".
juce::String exportFileName (const SoundItem& sound);

// The chooser's suggestion: that name in the user's documents folder.
juce::File exportSuggestion (const SoundItem& sound);

// The command for a chosen export file: always a ".wav" name (the chosen extension is replaced).
// The session copies the sound there and never replaces an existing file.
WorkbenchCommand exportCommand (const juce::String& artifactId, const juce::File& chosen);

// The sound a drag describes, among the view's results and then its Library items.
std::optional<SoundItem> findDraggedSound (const SessionView& view, const juce::String& description);

// The commands when a drag of a sound starts: a sound whose audio is not there yet is fetched
// (not quietly), so that it is there by the drop.
WorkbenchCommands dragStartCommands (const SessionView& view, const juce::String& description,
                                     const std::function<bool (const juce::File&)>& fileExists);

// What a sound dragged out of the program's windows becomes.
struct DragOutResult
{
    // The drag carries `file` (a staged copy; the receiver may not move it). Otherwise no file.
    bool dropsFile = false;
    juce::File file;
    // The notice to show; empty for a drag this rule does not handle.
    juce::String notice;
    WorkbenchCommands commands;
};

// Stages a copy of a cached file under a base name (model/DragOut's stageDragOut in the program).
using StageDragOut = std::function<Outcome<juce::File> (const juce::File& source, const juce::String& baseName)>;

// A copy that has to be staged before the drag can carry it: the file work of a drag out, which the
// workbench runs away from the message thread.
struct DragOutStaging
{
    juce::File source;
    juce::String baseName;
};

// What a drag out becomes before any copy is made: the result when no copy is needed (not a sound,
// not listed, not fetched yet), or the copy to stage.
struct DragOutPlan
{
    DragOutResult result;
    std::optional<DragOutStaging> staging;
};

DragOutPlan planDragOut (const SessionView& view, const juce::String& description,
                         const std::function<bool (const juce::File&)>& fileExists);

// The drag out once its copy is staged: the staged file with its notice, or the staging's sentence
// as the notice. When the drag ended while the copy was made (`stillDragging` false), nothing is
// dropped and the notice asks for the drag again, which then reuses the copy at once.
DragOutResult stagedDragOut (const DragOutStaging& staging, const Outcome<juce::File>& staged, bool stillDragging);

// The plan with its copy staged at once.
DragOutResult dragOutFor (const SessionView& view, const juce::String& description,
                          const std::function<bool (const juce::File&)>& fileExists, const StageDragOut& stage);
} // namespace marrowick
