/*
 * Gives the stages their common tools: texts that stand for a project so that two states can be
 * compared with ==, bounces identified by hash, a known starting layout and project, and key
 * presses. A stage takes a fingerprint or a render hash before an edit and again after its undo.
 * The fresh project runs the stage setup first, then resets, then imports two inputs in name
 * order.
 */
#include "proof/ProofOperations.h"

#include "core/WavChecks.h"
#include "lab/WorkspaceRender.h"
#include "model/ProjectFile.h"
#include "proof/LabChainSteps.h"

namespace marrowick
{
namespace
{
juce::String fingerprintText (const juce::var& value)
{
    return juce::JSON::toString (value, false, 15);
}

juce::var projectValue (const lab::Project& project)
{
    return juce::JSON::parse (lab::writeProjectText (project, JsonLayout::singleLine));
}
} // namespace

juce::String graphFingerprint (const lab::Project& project)
{
    // The project is written and parsed back so that fields can be dropped from a copy; the live
    // project is not touched.
    auto value = projectValue (project);
    if (auto* object = value.getDynamicObject())
    {
        object->removeProperty ("revision");
        object->removeProperty ("updatedAt");
        // The view state is blanked, so selecting a clip between two fingerprints leaves them
        // equal.
        object->setProperty ("uiState", juce::var());
    }
    return fingerprintText (value);
}

juce::String tracksFingerprint (const lab::Project& project)
{
    return fingerprintText (projectValue (project)["tracks"]);
}

juce::String stateFingerprint (Workbench& workbench, lab::LabWorkspace& lab)
{
    const auto& project = lab.editCycle().project();
    return lab::writeProjectTextWithout (project, JsonLayout::singleLine, {"updatedAt"}) + "|" +
           juce::String (lab.editCycle().playheadFrame) + "|" + workbench.promptEditor().getText() + "|" +
           juce::String ((int) workbench.workspaceMode()) + "|" + workbench.sessionView().selectedId + "|" +
           juce::String (project.revision);
}

int totalClipCount (const lab::Project& project)
{
    int count = 0;
    for (const auto& track : project.tracks)
        count += (int) track.clips.size();
    return count;
}

lab::BounceResult bounceToRenders (lab::LabWorkspace& lab, const juce::String& fileName)
{
    const auto target = lab.editCycle().projectFolder().getChildFile ("renders").getChildFile (fileName);
    return lab::bounceWorkspaceProject (lab.editCycle(), target);
}

juce::String renderHash (lab::LabWorkspace& lab, const juce::String& fileName)
{
    const auto bounce = bounceToRenders (lab, fileName);
    return bounce.ok ? bounce.sha256 : juce::String();
}

float atomicFloatMax (std::atomic<float>& cell, float value)
{
    auto found = cell.load();
    // A failed exchange loads the cell's current value into found, so the test repeats on fresh
    // data: with 0.5 in the cell and 0.7 offered, another thread's 0.9 ends the loop with nothing
    // written.
    while (found < value && ! cell.compare_exchange_weak (found, value))
    {
    }
    return found;
}

juce::Array<juce::File> inputWavs (const RunState& state)
{
    auto files = chainInputs (state).findChildFiles (juce::File::findFiles, false, "*.wav");
    // A directory scan promises no order, and makeFreshProject needs the same first two files on
    // each run.
    files.sort();
    return files;
}

void proofStageSetup (RunContext& run)
{
    auto& lab = run.lab;
    if (lab.channelSettingsWindow().isShowing() && lab.channelSettingsWindow().onCloseRequested)
        lab.channelSettingsWindow().onCloseRequested();
    lab.setViewMode (lab::LabViewMode::edit);
    if (auto* shelf = lab.candidateShelf(); shelf != nullptr && shelf->isVisible() && shelf->onClose)
        shelf->onClose();
    layoutAt (run.workbench, 1920, 1080);
}

bool makeFreshProject (RunContext& run, const juce::String& title, juce::String& error)
{
    proofStageSetup (run);
    run.lab.resetToNewProject (title);
    const auto inputs = inputWavs (run.state);
    if (inputs.size() < 2)
    {
        error = "fewer than two input WAVs in " + chainInputs (run.state).getFullPathName();
        return false;
    }
    // The second import runs only when the first succeeded, so the reason in error belongs to the
    // one that failed.
    return importAudioFile (run.lab, inputs[0], "First", 0, error) &&
           importAudioFile (run.lab, inputs[1], "Second", 22050, error);
}
AudioFileFacts readAudioFacts (const juce::File& file)
{
    // A missing file is not handed to the reader; it gives the same zeroed facts as one that does
    // not open.
    const auto reader = file.existsAsFile() ? openWavReader (file) : nullptr;
    if (reader == nullptr)
        return {};
    return { true, reader->lengthInSamples, reader->sampleRate };
}

void pressLabKey (lab::LabWorkspace& lab, int keyCode, juce::ModifierKeys modifiers)
{
    (void) lab.handleWorkspaceKey (juce::KeyPress (keyCode, modifiers, 0));
}

void undoByKey (lab::LabWorkspace& lab) { pressLabKey (lab, 'z', juce::ModifierKeys::ctrlModifier); }

void redoByKey (lab::LabWorkspace& lab) { pressLabKey (lab, 'y', juce::ModifierKeys::ctrlModifier); }
} // namespace marrowick
