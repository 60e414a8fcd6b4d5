#pragma once

#include "lab/LabEditCycle.h"
#include "lab/LabJobPool.h"
#include "core/Outcome.h"

#include <map>
#include <memory>

namespace marrowick::lab
{
// Replaces the LAB's project by one read from its package folder, then verifies and decodes each
// of its media on the job thread. Each result comes back through a posted message and is used only
// while this opener exists and the project has not been replaced since (the edit cycle's
// generation); a result for an older project is dropped.
class LabProjectOpening
{
public:
    struct Hooks
    {
        // After a successful read, once the project is adopted: "lab-state.json", the lower tab,
        // the saved zoom and scroll.
        std::function<void()> projectAdopted;
    };

    LabProjectOpening (LabEditCycle& cycle, LabJobPool& pool, MessagePoster& poster);
    ~LabProjectOpening();

    // True when the project was read. A failed read leaves a valid current project in place (an
    // empty one becomes "Untitled") and shows the reader's sentence as a problem.
    bool openProject (const juce::File& folder, bool verifyMedia);

    // The same with "project.json" read on the job thread, so the message thread never waits on
    // it; `done` gets openProject's answer. Only the latest request is applied: an earlier one that
    // finishes later is dropped (done(false)).
    void openProjectInBackground (const juce::File& folder, bool verifyMedia, std::function<void (bool opened)> done);

    // Adopts a project already read (a restored recovery journal) and verifies its media as above.
    void adoptAndVerify (Project project, const juce::File& folder);

    // The verification status of each media record (DecodeResult::Status) by its hash.
    const std::map<juce::String, int32_t>& mediaStatus() const { return statusByHash; }
    // A new empty project has no media to verify.
    void forgetMediaStatus() { statusByHash.clear(); }
    // A medium that joined the project after it was opened (an imported sound).
    void recordMediaStatus (const juce::String& sha256, int32_t status) { statusByHash[sha256] = status; }

    Hooks hooks;

private:
    struct Verified;
    void verified (const Verified& result);
    bool adoptRead (Outcome<Project> read, const juce::File& folder, bool verifyMedia);

    LabEditCycle& cycle;
    LabJobPool& pool;
    MessagePoster& poster;
    juce::String folderName;
    std::map<juce::String, int32_t> statusByHash;
    int64_t latestOpenRequest = 0;
    std::shared_ptr<LabProjectOpening*> self;
};
} // namespace marrowick::lab
