#pragma once

#include "braxel/WorkbenchParts.h"
#include "lab/LabWorkspace.h"

#include <memory>

namespace marrowick
{
// The LAB page as the workbench drives it: the LAB workspace on the preview's audio device, its
// hand-off callbacks answered by the host, and each session view handed over in the order the LAB
// expects (generation status, retrieval failure, bounce result, source lists).
class WorkbenchLabPane : public LabPane
{
public:
    // Without the preview's device the pane keeps a closed device of its own.
    WorkbenchLabPane (LabHost& host, juce::AudioDeviceManager* devices, lab::LabWorkspace::Options options);
    ~WorkbenchLabPane() override;

    void stopPlayback() override;
    void takeSessionView (const SessionView& view, const juce::String& newPlayFailureId) override;
    int undoPosition() const override;
    bool canRedo() const override;
    // WAV files dropped on the window in LAB mode land at the playhead on new tracks.
    void addDroppedFiles (const juce::StringArray& files) override;
    void chooseProjectToOpen() override { page->chooseProjectToOpen(); }
    void saveProject() override { page->saveProject(); }
    void undo() override { page->editCycle().undo(); }
    void redo() override { page->editCycle().redo(); }

    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

    lab::LabWorkspace& workspace() { return *page; }

private:
    void fillHandOff();

    LabHost& host;
    lab::LabEngineGate gate;
    // The files of the Library's and the LAB results' sounds, looked for once per sound.
    lab::SoundFileChecks libraryFiles, resultFiles;
    std::unique_ptr<juce::AudioDeviceManager> ownDevices;
    std::unique_ptr<lab::LabWorkspace> page;
};

// How the program's LAB is built: `options` go to every LAB workspace the factory makes.
void useLabWorkspace (WorkbenchParts& parts, std::function<lab::LabWorkspace::Options()> options = {});
} // namespace marrowick
