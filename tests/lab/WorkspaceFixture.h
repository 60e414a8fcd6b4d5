#pragma once

// The LAB page itself on the real model and LAB engine (its audio device closed unless a test
// opens one), in a host component at the design size, with the LAB root in the test's folder and
// packages saved from real WAV files.

#include "LabEditFixture.h"

#include "lab/LabWorkspace.h"
#include "support/MessagePump.h"
#include "support/ScopedEnvironment.h"
#include "visual/Palette.h"

#include <atomic>
#include <chrono>
#include <memory>

namespace labtest
{
// Alerts the test answers itself.
struct RecordedAlerts final : AlertPresenter
{
    void showAlert (const AlertRequest& request, std::function<void (int)> onResult) override
    {
        requests.push_back (request);
        answers.push_back (std::move (onResult));
    }
    std::vector<AlertRequest> requests;
    std::vector<std::function<void (int)>> answers;
};

// The sound file chooser the test answers: it counts the openings and keeps the last answer.
struct RecordedSoundFiles final : SoundFilesChooser
{
    void chooseSoundFiles (std::function<void (const juce::Array<juce::File>&)> chosen) override
    {
        ++opened;
        answer = std::move (chosen);
    }
    int opened = 0;
    std::function<void (const juce::Array<juce::File>&)> answer;
};

// What the LAB page lies on in its window: the theme's paper.
struct PageHost final : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (marrowick::visual::colour (marrowick::visual::Role::paper)); }
};

// A job the test queues on the page's job thread that holds the thread until released (or the
// page goes): the jobs the page queues behind it wait, so a state between two of the page's steps
// stays while the test checks it instead of being overwritten within one batch of messages.
class JobGate
{
public:
    explicit JobGate (LabWorkspace& page)
    {
        page.addJob ([flag = held] (const std::atomic<bool>& cancelled) {
            while (flag->load() && ! cancelled.load())
                juce::Thread::sleep (1);
        });
    }
    ~JobGate() { release(); }
    void release() { held->store (false); }

private:
    std::shared_ptr<std::atomic<bool>> held = std::make_shared<std::atomic<bool>> (true);
};

class WorkspaceFixture : public LabEditFixture
{
public:
    WorkspaceFixture() { labRootFolder.createDirectory(); }
    ~WorkspaceFixture() override { destroyWorkspace(); }

    LabWorkspace& makeWorkspace (int width = 1920, int height = 1080, bool reopen = true)
    {
        LabWorkspace::Options options;
        options.clock = [this] { return now; };
        options.alerts = &alerts;
        options.reopenLastProject = reopen;
        options.soundFiles = soundFiles;
        options.panels = panels;
        workspace = std::make_unique<LabWorkspace> (devices, std::move (options));
        host.setSize (width, height);
        host.addAndMakeVisible (*workspace);
        workspace->setBounds (host.getLocalBounds());
        settle();
        return *workspace;
    }

    void destroyWorkspace()
    {
        if (workspace != nullptr)
            host.removeChildComponent (workspace.get());
        workspace.reset();
    }

    // Lets the job thread finish and the message loop run what it posted.
    void settle()
    {
        for (int round = 0; round < 3; ++round)
        {
            qvtest::pumpMessagesUntil ([this] { return workspace == nullptr || workspace->pendingJobs() == 0; }, std::chrono::seconds (20));
            qvtest::pumpMessagesFor (std::chrono::milliseconds (20));
        }
    }

    // Waits until at most `count` jobs are queued or running, without running the message loop:
    // what the finished jobs posted is still waiting to be handled.
    bool waitForJobsWithoutMessages (size_t count, std::chrono::milliseconds timeout = std::chrono::seconds (20))
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (workspace->pendingJobs() > count)
        {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            juce::Thread::sleep (1);
        }
        return true;
    }

    // A saved package: 48 kHz, the named tracks, one half-second tone clip per track, each tone
    // its own media file, the n-th clip starting n quarter seconds in.
    juce::File savePackage (const juce::String& name, const juce::StringArray& tracks, Project* saved = nullptr)
    {
        auto project = newProject (name, 48000);
        auto folder = packageFolder (name);
        DecodedAssetMap media;
        for (int n = 0; n < tracks.size(); ++n)
        {
            addTrack (project, tracks[n]);
            const auto asset = importInto (project, folder, writeTone (name + juce::String (n) + ".wav", 48000, 24000, 220.0 * (n + 1)), media);
            place (project, (size_t) n, asset, 12000 * n, 0, 24000);
        }
        EXPECT_TRUE (saveToPackage (project, folder).wasOk());
        if (saved != nullptr)
            *saved = project;
        return folder;
    }

    // Opens the package through the page and waits until its media are verified.
    void openAndSettle (const juce::File& folder)
    {
        workspace->openProject (folder);
        settle();
    }

    const juce::String& status() const { return workspace->editCycle().status.text(); }

    juce::File labRootFolder = dir / "LAB";
    qvtest::ScopedEnvironment labRootVariable { "MW_LAB_ROOT", labRootFolder.getFullPathName().toRawUTF8() };
    RecordedAlerts alerts;
    std::shared_ptr<RecordedSoundFiles> soundFiles = std::make_shared<RecordedSoundFiles>();
    // The panels the page is made with; plain ones for the members left empty.
    LabPanelFactory panels;
    PageHost host;
    std::unique_ptr<LabWorkspace> workspace;
};
// The page's tests of its job thread (shutdown, cancellation, waiting), named apart so that the
// ThreadSanitizer run picks them out.
class LabJobs : public WorkspaceFixture
{
};
} // namespace labtest
