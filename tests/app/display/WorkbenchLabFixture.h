#pragma once

// The workbench in its window with its real preview (the audio device closed) and the program's
// LAB page on it, the LAB root in the test's folder. The LAB's host is the workbench itself, seen
// through a counter of the connect commands it sends for the LAB.

#include "../../lab/WorkspaceFixture.h"
#include "../../braxel/display/WorkbenchWindow.h"
#include "../../visual/display/ShellDisplay.h"

#include "app/WorkbenchLab.h"
#include "braxel/WorkbenchRealParts.h"

#include <memory>

namespace apptest
{
// Passes every call on to the workbench, counting the connects.
struct CountingHost final : marrowick::LabHost
{
    explicit CountingHost (marrowick::LabHost& h) : real (h) {}
    const marrowick::SessionView& labSessionView() const override { return real.labSessionView(); }
    void connectForLab() override
    {
        ++connects;
        real.connectForLab();
    }
    void selectSoundForPlay (const juce::String& id) override { real.selectSoundForPlay (id); }
    void bounceToLibrary (const juce::File& f, const juce::String& n, const juce::var& l, const juce::String& r) override
    {
        real.bounceToLibrary (f, n, l, r);
    }
    void useAsBraxelSource (const juce::File& f) override { real.useAsBraxelSource (f); }
    void generateForLab (const juce::String& p, double d, int v, const marrowick::GenerationOptions& o) override
    {
        real.generateForLab (p, d, v, o);
    }
    void cancelLabJob() override { real.cancelLabJob(); }
    void showEngineSetup() override { real.showEngineSetup(); }
    void previewLabFile (const juce::String& path) override { real.previewLabFile (path); }
    void previewLabFileFrom (const juce::String& path, double startSec) override { real.previewLabFileFrom (path, startSec); }
    void stopPreview() override { real.stopPreview(); }
    bool isPreviewPlaying() const override { return real.isPreviewPlaying(); }
    std::optional<double> labPreviewPosition (const juce::String& path) const override { return real.labPreviewPosition (path); }
    std::vector<float> waveformFor (const juce::String& id) override { return real.waveformFor (id); }

    marrowick::LabHost& real;
    int connects = 0;
};

struct DisplayFirst
{
    DisplayFirst() { qvtest::useShellDisplay(); }
};

class WorkbenchLabFixture : public DisplayFirst, public labtest::WorkspaceFixture
{
protected:
    ~WorkbenchLabFixture() override { window.reset(); }

    // Builds the workbench; `services` may add the session and its own parts.
    void open (marrowick::visual::Theme theme, marrowick::WorkbenchServices services = {})
    {
        benchNow = 0.0;
        services.clock = [this] { return benchNow; };
        marrowick::useRealPreviewParts (services.parts, { false, dir / "client" });
        services.parts.makeLab = [this] (marrowick::LabHost& host, juce::AudioDeviceManager* devices) -> std::unique_ptr<marrowick::LabPane> {
            counting = std::make_unique<CountingHost> (host);
            marrowick::lab::LabWorkspace::Options options;
            options.alerts = &alerts;
            options.reopenLastProject = false;
            options.panels = labPanels;
            options.projectChooser = chooser;
            options.textEntry = textEntry;
            options.folderReveal = reveal;
            auto made = std::make_unique<marrowick::WorkbenchLabPane> (*counting, devices, std::move (options));
            pane = made.get();
            return made;
        };
        window = std::make_unique<qvtest::WorkbenchWindow> (theme, std::move (services));
    }

    marrowick::Workbench& bench() { return window->workbench(); }
    marrowick::lab::LabWorkspace& lab() { return pane->workspace(); }
    marrowick::lab::LabHandOffCallbacks& handOff() { return lab().handOff; }

    // The first view of a ready session; the start-up cover ends after its shortest time.
    void start (const marrowick::SessionView& v)
    {
        bench().applySessionView (v);
        qvtest::pumpMessagesFor (std::chrono::milliseconds (200));
        benchNow = 1500.0;
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! bench().overlayActive(); }, std::chrono::seconds (10)));
    }

    // Lets the LAB's job thread finish and the message loop run what it posted.
    void settleLab()
    {
        for (int round = 0; round < 3; ++round)
        {
            qvtest::pumpMessagesUntil ([this] { return lab().pendingJobs() == 0; }, std::chrono::seconds (20));
            qvtest::pumpMessagesFor (std::chrono::milliseconds (20));
        }
    }

    double benchNow = 0.0;
    std::unique_ptr<CountingHost> counting;
    // The LAB page's panels; plain ones for the empty members.
    marrowick::lab::LabPanelFactory labPanels;
    marrowick::WorkbenchLabPane* pane = nullptr;
    std::unique_ptr<qvtest::WorkbenchWindow> window;
};
} // namespace apptest
