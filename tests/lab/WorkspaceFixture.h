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

// A request the test answers later: the latest one waits here until answered.
template <typename Value>
struct PendingAnswer
{
    void answer (const Value& value)
    {
        auto waiting = std::move (pending);
        pending = nullptr;
        ASSERT_TRUE (waiting != nullptr) << "nothing waits for an answer";
        waiting (value);
    }
    std::function<void (const Value&)> pending;
};

// The open chooser, answered by the test (none: dismissed); it records where each request started.
struct AnsweredChooser final : ProjectChooser, PendingAnswer<juce::File>
{
    void chooseProject (const juce::File& startFolder, std::function<void (const juce::File&)> chosen) override
    {
        starts.push_back (startFolder);
        pending = std::move (chosen);
    }
    std::vector<juce::File> starts;
};

// The rename and pan dialogs, confirmed by the test with the text it answers.
struct AnsweredTextEntry final : TextEntryDialog, PendingAnswer<juce::String>
{
    void enterText (const TextEntryRequest& request, std::function<void (const juce::String&)> entered) override
    {
        requests.push_back (request);
        pending = std::move (entered);
    }
    std::vector<TextEntryRequest> requests;
};

struct RecordedReveal final : FolderReveal
{
    bool revealFolder (const juce::File& folder) override
    {
        folders.push_back (folder);
        return succeeds;
    }
    std::vector<juce::File> folders;
    bool succeeds = true;
};

// The desktop services sounds leave the page through, answered by the test: choosers give the file
// the test set (none: dismissed), the clipboard and drags are recorded.
struct RecordedOutServices final : LabOutServices
{
    void chooseWavToSave (const juce::String& title, const juce::File& proposal, std::function<void (const juce::File&)> chosen) override
    {
        chooserTitles.add (title);
        proposals.add (proposal.getFullPathName());
        chosen (answer);
    }
    bool copyFilesToClipboard (const juce::StringArray& paths) override
    {
        clipboard = paths;
        return clipboardWorks;
    }
    bool dragFilesOut (const juce::StringArray& paths, juce::Component*, std::function<void()> ended) override
    {
        dragged.add (paths.joinIntoString ("|"));
        dragEnded = std::move (ended);
        return true;
    }
    bool revealFile (const juce::File& file) override
    {
        revealed.add (file.getFullPathName());
        return file.existsAsFile();
    }

    juce::File answer;
    bool clipboardWorks = true;
    juce::StringArray chooserTitles, proposals, clipboard, dragged, revealed;
    std::function<void()> dragEnded;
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
        page.addJob ([flag = held, running = started] (const std::atomic<bool>& cancelled) {
            running->store (true);
            while (flag->load() && ! cancelled.load())
                juce::Thread::sleep (1);
        });
    }
    ~JobGate() { release(); }
    void release() { held->store (false); }
    // Waits until the gate holds the thread: even an urgent job queued after this runs behind it.
    bool holding (std::chrono::milliseconds timeout = std::chrono::seconds (20)) const
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (! started->load())
        {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            juce::Thread::sleep (1);
        }
        return true;
    }

private:
    std::shared_ptr<std::atomic<bool>> held = std::make_shared<std::atomic<bool>> (true);
    std::shared_ptr<std::atomic<bool>> started = std::make_shared<std::atomic<bool>> (false);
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
        options.alerts = alertPresenter;
        options.reopenLastProject = reopen;
        options.soundFiles = soundFiles;
        options.projectChooser = chooser;
        options.textEntry = textEntry;
        options.folderReveal = reveal;
        options.panels = panels;
        options.outServices = out;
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
    // What the page shows its alerts through; a test sets null for the page's own styled alert.
    AlertPresenter* alertPresenter = &alerts;
    std::shared_ptr<RecordedSoundFiles> soundFiles = std::make_shared<RecordedSoundFiles>();
    std::shared_ptr<AnsweredChooser> chooser = std::make_shared<AnsweredChooser>();
    std::shared_ptr<AnsweredTextEntry> textEntry = std::make_shared<AnsweredTextEntry>();
    std::shared_ptr<RecordedReveal> reveal = std::make_shared<RecordedReveal>();
    // The page's panels; a member left empty gets the plain one.
    LabPanelFactory panels;
    std::shared_ptr<RecordedOutServices> out = std::make_shared<RecordedOutServices>();
    PageHost host;
    std::unique_ptr<LabWorkspace> workspace;
};
// The page's tests of its job thread (shutdown, cancellation, waiting), named apart so that the
// ThreadSanitizer run picks them out.
class LabJobs : public WorkspaceFixture
{
};
} // namespace labtest
