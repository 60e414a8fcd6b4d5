#pragma once

#include "lab/LabGenerationRequest.h"
#include "lab/LabHandOff.h"
#include "lab/LabWorkspaceServices.h"
#include "model/SourceItem.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace marrowick::lab
{
// What the review shelf shows of the running generation.
struct ShelfContent
{
    juce::String prompt;
    LabGenerationStatus status;
    std::vector<SourceItem> candidates;  // the new ones, in the session's order
    juce::String notStarted;             // why the job did not start, or empty
    bool clipAi = false;                 // the candidates can replace their clip
};

// The LAB's own generation: it checks and sends a request, follows the session's states, tells
// the outcome once, fills the review shelf and remembers which candidates replace which clip.
// Plain logic on the message thread; the controller binds its hooks.
class LabGeneration
{
public:
    struct Hooks
    {
        std::function<void (const juce::String&, StatusKind)> setStatus;
        // Sends the request to the session; empty: the LAB has no session.
        std::function<void (const LabGenerationRequest&)> bridge;
        std::function<bool (const juce::String& operation)> canUseEngine;
        // The shelf's content changed; `show`: the shelf is to be made visible.
        std::function<void (bool show)> shelfChanged;
        // A replace-on-arrival candidate is ready to take its clip's place.
        std::function<void (const SourceItem& candidate)> replaceOnArrival;
    };

    Hooks hooks;

    // False (with the reason as a problem) for a prompt outside 1..1000 characters, no session or
    // no engine access; otherwise the state restarts, the shelf opens and the request goes out.
    bool start (const LabGenerationRequest& request, int64_t playhead, const juce::String& projectId, int64_t revision);
    // After a clip AI start: where its results go and whether the first replaces the clip.
    void markClipAi (const juce::String& sourceClipId, bool replaceOnArrival, int64_t clipStart);

    void setStatus (const LabGenerationStatus& status);
    void setCandidates (const std::vector<SourceItem>& candidates);

    // The user closed the shelf: it stays hidden for the rest of this generation.
    void dismissShelf() { dismissed = true; }
    bool shelfDismissed() const { return dismissed; }

    bool active() const { return run.active; }
    int64_t placementFrame() const { return run.placementFrame; }
    const juce::String& sourceClipId() const { return run.sourceClipId; }
    void sourceClipReplaced (const juce::String& newClipId) { run.sourceClipId = newClipId; }
    const ShelfContent& shelf() const { return content; }
    std::vector<SourceItem> newCandidates() const;
    const LabGenerationStatus& latestStatus() const { return latest; }

    // The clip a candidate is to replace: entries of the project generation they were made in.
    static juce::String candidateKey (const SourceItem& item) { return item.id.isNotEmpty() ? item.id : item.file.getFullPathName(); }
    void addReplacement (const SourceItem& item, const juce::String& clipId, int64_t projectGeneration);
    // The clip id, removed from the map; empty when none (or of an earlier project).
    juce::String takeReplacement (const SourceItem& item, int64_t projectGeneration);
    bool hasReplacement (const SourceItem& item, int64_t projectGeneration) const;
    // A project change drops every target.
    void dropReplacements() { replacements.clear(); }

private:
    struct Run
    {
        bool active = false;
        int64_t placementFrame = 0;
        juce::String projectId, prompt, lastState, jobIdAtRequest, sourceClipId, errorTextAtRequest;
        int64_t revision = 0;
        juce::uint64 errorCounterAtRequest = 0;
        std::set<juce::String> knownCandidates;
        // New candidates that arrived before the job of this request began: never a replacement.
        std::set<juce::String> beforeOwnJob;
        bool replaceOnArrival = false, replaced = false, notStartedShown = false;
    };
    void refreshShelf (bool mayShow);
    void say (const juce::String& text, StatusKind kind) const;

    Run run;
    LabGenerationStatus latest;
    std::vector<SourceItem> allCandidates;
    ShelfContent content;
    bool dismissed = false;
    struct Target
    {
        juce::String clipId;
        int64_t projectGeneration = 0;
    };
    std::map<juce::String, Target> replacements;
};
} // namespace marrowick::lab
