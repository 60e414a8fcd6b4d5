/*
 * Implements the workspace services in memory: requests are appended to lists a test can read
 * back, and work handed over does not run by itself. Posted work and background jobs wait in two
 * queues until runPosted or runBackground drains them, so the test decides which goes first.
 * Opening a folder uses the real package reader, and the project and folder it leaves are what
 * later queries answer with.
 */
#pragma once

#include "lab/LabWorkspaceServices.h"
#include "model/ProjectPackage.h"

#include <memory>
#include <vector>

namespace qvtest
{
// A LAB workspace stand-in that records what the package and recovery steps ask of it.
class FakeLabWorkspace : public marrowick::lab::LabWorkspaceServices
{
public:
    using Project = marrowick::lab::Project;

    struct Status
    {
        juce::String sentence;
        marrowick::lab::StatusKind kind;
    };

    void setStatus (const juce::String& sentence, marrowick::lab::StatusKind kind) override { statuses.push_back ({ sentence, kind }); }
    void showAlert (const marrowick::lab::AlertRequest& request, std::function<void (int)> onResult) override
    {
        alerts.push_back (request);
        alertCallbacks.push_back (std::move (onResult));
    }
    void post (std::function<void()> work) override { posted.push_back (std::move (work)); }
    void runInBackground (std::function<void()> job) override { background.push_back (std::move (job)); }
    // Shares the queue of runInBackground, so both kinds of job run in the order they arrived.
    void runFileKeepingInBackground (std::function<void()> job) override { background.push_back (std::move (job)); }

    const Project& project() const override { return current; }
    juce::File packageFolder() const override { return folder; }
    void setPackageFolder (const juce::File& f) override { folder = f; }
    bool openProjectFolder (const juce::File& f) override
    {
        opened.push_back (f);
        auto read = marrowick::lab::openPackage (f);
        // A failed read returns before anything is assigned: the previous project and folder stay,
        // though the attempt is already in `opened`.
        if (read.failed())
            return false;
        current = std::move (read).value();
        folder = f;
        return true;
    }
    void startNewProject (const Project& p) override
    {
        current = p;
        folder = juce::File();
        ++newProjects;
    }
    void adoptUnsavedProject (const Project& p, const juce::File& f) override
    {
        current = p;
        folder = f;
        unsaved = true;
    }

    // Runs what was posted, as the message loop would.
    void runPosted()
    {
        // The queue is emptied before the loop, so work that posts more fills a fresh queue for
        // the next call instead of growing the vector being walked.
        auto work = std::move (posted);
        posted.clear();
        for (auto& w : work)
            w();
    }

    // Runs the background jobs, as the job thread would.
    void runBackground()
    {
        auto jobs = std::move (background);
        background.clear();
        for (auto& job : jobs)
            job();
    }

    // A weak reference that empties when `alive` is reset.
    marrowick::lab::WorkspaceReference reference()
    {
        std::weak_ptr<FakeLabWorkspace*> weak = alive;
        return [weak]() -> marrowick::lab::LabWorkspaceServices* { auto strong = weak.lock(); return strong ? *strong : nullptr; };
    }

    Project current;
    juce::File folder;
    bool unsaved = false;
    int newProjects = 0;
    std::vector<Status> statuses;
    std::vector<marrowick::lab::AlertRequest> alerts;
    std::vector<std::function<void (int)>> alertCallbacks;
    std::vector<std::function<void()>> posted;
    std::vector<std::function<void()>> background;
    std::vector<juce::File> opened;
    // Holds a pointer to this object without owning it; resetting it makes references already
    // handed out return null while the fake itself lives on.
    std::shared_ptr<FakeLabWorkspace*> alive = std::make_shared<FakeLabWorkspace*> (this);
};
} // namespace qvtest
