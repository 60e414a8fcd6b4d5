#pragma once

#include "model/Project.h"
#include "model/RecoveryEntry.h"

#include <functional>

namespace marrowick::lab
{
// What the project package and recovery steps need of the LAB workspace, which owns the live
// project, its status line and its alerts. The LAB controller implements these; the steps
// themselves stay free of any user interface and are tested without a window.

enum class StatusKind
{
    information = 0,
    error = 1
};

// The workspace's status line: one sentence with its kind.
class StatusSink
{
public:
    virtual ~StatusSink() = default;
    virtual void setStatus (const juce::String& sentence, StatusKind kind) = 0;
};

// An alert shown asynchronously and attached to the workspace. Button n (from 1) answers n, except
// the last button, which answers 0 (as does closing the alert otherwise).
struct AlertRequest
{
    enum class Icon
    {
        information,
        warning,
        question
    };

    Icon icon = Icon::information;
    juce::String title;
    juce::String message;
    juce::StringArray buttons;
};

class AlertPresenter
{
public:
    virtual ~AlertPresenter() = default;
    virtual void showAlert (const AlertRequest& request, std::function<void (int result)> onResult) = 0;
};

// Runs a function later on the message thread.
class MessagePoster
{
public:
    virtual ~MessagePoster() = default;
    virtual void post (std::function<void()> work) = 0;
};

// Runs a job on the workspace's background job thread, after the jobs queued before it.
class BackgroundRunner
{
public:
    virtual ~BackgroundRunner() = default;
    virtual void runInBackground (std::function<void()> job) = 0;
};

class LabWorkspaceServices : public StatusSink, public AlertPresenter, public MessagePoster, public BackgroundRunner
{
public:
    virtual const Project& project() const = 0;
    // The current project's package folder; empty until the project has one.
    virtual juce::File packageFolder() const = 0;
    virtual void setPackageFolder (const juce::File& folder) = 0;
    // Reads a package and makes it the current project, reporting the outcome itself.
    virtual bool openProjectFolder (const juce::File& folder) = 0;
    // Makes `project` the current project without a package, with a fresh history, mix and controls.
    virtual void startNewProject (const Project& project) = 0;
    // Makes `project` with its package the current project, marked as having unsaved changes.
    virtual void adoptUnsavedProject (const Project& project, const juce::File& folder) = 0;
    // Runs a write that keeps the user's files in step (a recovery journal removed, say) on the job
    // thread as saves and journal writes run: ahead of the ordinary jobs waiting, and still when the
    // workspace closes.
    virtual void runFileKeepingInBackground (std::function<void()> job) = 0;
};

// A weak reference to the workspace: null once the workspace is gone. Asynchronous steps hold
// only this, never the workspace itself.
using WorkspaceReference = std::function<LabWorkspaceServices*()>;
} // namespace marrowick::lab
