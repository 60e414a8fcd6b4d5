#pragma once

#include "lab/LabEditCycle.h"
#include "lab/LabJobPool.h"

#include <map>
#include <memory>

namespace marrowick::lab
{
// The LAB page's background pitch/time renders: a clip whose active pitch/time settings have no
// decoded audio (just edited, restored by undo or redo, or opened without it) is rendered on the
// job thread, its file committed into the package's cache there, and the result adopted into the
// clip on the message thread. A result is used only while the project is the same one and the
// clip still asks for what was rendered; anything else is dropped without a word.
class WorkspacePitchTime
{
public:
    struct Hooks
    {
        // A clip's render started or ended: the timeline shows it as pending or not.
        std::function<void()> pendingChanged;
    };

    WorkspacePitchTime (LabEditCycle& cycle, LabJobPool& pool, MessagePoster& poster);
    ~WorkspacePitchTime();

    // Starts the clip's render unless its audio is there or its render is already running.
    void renderClip (const juce::String& clipId);
    // The same for every clip of the project.
    void renderMissing();
    // A render of the clip's current project is queued or running.
    bool isPending (const juce::String& clipId) const;

    Hooks hooks;

private:
    struct Finished;
    struct Running
    {
        int64_t jobId = 0;
        juce::String clipId;
    };

    void startRender (const Clip& clip);
    void finished (const Finished& result);
    void dropStaleRenders();

    LabEditCycle& cycle;
    LabJobPool& pool;
    MessagePoster& poster;
    // By the request's key (clip, source range and settings), for the project of that generation.
    std::map<juce::String, Running> running;
    int64_t runningGeneration = 0;
    int64_t lastJobId = 0;
    std::shared_ptr<WorkspacePitchTime*> self;
};
} // namespace marrowick::lab
