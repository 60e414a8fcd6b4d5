#pragma once

#include "audio/BounceResult.h"
#include "lab/LabEditCycle.h"
#include "lab/LabHandOff.h"
#include "lab/LabJobPool.h"
#include "lab/RenderNames.h"
#include "model/SourceItem.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace marrowick::lab
{
// The copy of the workspace's current project that renders work on: the render range stays only
// while the loop is switched on, otherwise the whole project renders.
Project copyProjectForRender (const LabEditCycle& workspace);

// Bounces that copy, through an offline mix of it built with the workspace's decoded media, into
// `target` (what the verification runs render). It cannot be cancelled.
BounceResult bounceWorkspaceProject (const LabEditCycle& workspace, const juce::File& target);

// The workspace's renders: RENDER NEW, EXPORT and the selection render into the project's
// "renders" folder, the bounce in place, and what a finished render is handed on to (BRAXEL, the
// Library). At most one render or bounce runs at a time; its files are made on the job thread and
// its completion is posted back to the message thread, where everything here runs.
class WorkspaceRenders
{
public:
    struct Hooks
    {
        // A render finished: the render card shows it with its waveform peaks.
        std::function<void (const BounceResult& result, const std::vector<float>& peaks)> showRenderResult;
        // A committed bounce goes into the project as a render at that frame.
        std::function<void (const SourceItem& render, int64_t frame)> addRender;
        // The same at once, for a bounce that cannot wait: placed before the call returns.
        std::function<void (const SourceItem& render, int64_t frame)> placeRenderNow;
        // A finished render joins the source lists.
        std::function<void()> rendersChanged;
    };

    WorkspaceRenders (LabEditCycle& cycle, LabJobPool& pool, LabWorkspaceServices& services, LabHandOffCallbacks& handOff);
    ~WorkspaceRenders();

    bool inProgress() const { return renderInProgress; }
    const std::optional<BounceResult>& lastResult() const { return last; }

    // "+ ADD AS TRACK": the last render as a new track where its range began.
    void addLastRenderToProject();

    // RENDER NEW (no target) and the export (a target chosen and checked before).
    void renderProject (const juce::File& exportTarget = {}, std::optional<Project> selection = std::nullopt);
    // The clip menu's "Render selection": the selected clips with the master kept.
    void renderSelection();
    // What the export chooser proposes: "<title>_r<revision>.wav" in the documents folder.
    juce::File exportProposal() const;
    // The chooser's answer: a file that exists is refused before anything renders.
    void exportChosen (const juce::File& chosen);

    void sendRenderToBraxel (const juce::File& render);
    void bounceRenderToLibrary (const juce::File& render);
    void libraryBounceFinished (const juce::String& requestId, bool success, const juce::String& name,
                                const juce::String& message);
    const juce::String& pendingLibraryBounce() const { return pendingBounceId; }

    // Bounce in place: the selected clips (else the focused track), one track, or a partial project.
    void bounceSelectionInPlace (bool muteSources, bool synchronous = false);
    void bounceTrackInPlace (const juce::String& trackId, bool muteSources, bool synchronous = false);
    void bounceInPlace (const Project& partial, const juce::String& name, const std::vector<juce::String>& tracksToMute,
                        bool synchronous = false);
    // Just before the bounce with that WAV is placed: mutes its source tracks when it was asked to,
    // so that the placement's undo step holds both; answers the tracks muted now. `restoreMutes`
    // takes them back when the placement failed.
    std::vector<juce::String> muteBounceSources (const juce::File& wav);
    void restoreMutes (const std::vector<juce::String>& trackIds);

    Hooks hooks;

private:
    struct RenderDone;
    struct BounceDone;
    void renderFinished (const RenderDone& done);
    void bounceRendered (const std::shared_ptr<BounceDone>& done);
    void bounceCommitted (const BounceDone& done);
    void setInProgress (bool running);
    void status (const juce::String& text, StatusKind kind) { services.setStatus (text, kind); }

    LabEditCycle& cycle;
    LabJobPool& pool;
    LabWorkspaceServices& services;
    LabHandOffCallbacks& handOff;
    bool renderInProgress = false;
    std::optional<BounceResult> last;
    int64_t lastStartFrame = 0;
    juce::String pendingBounceId;
    std::map<juce::String, std::vector<juce::String>> bounceMutes;  // by the committed WAV's full path
    std::shared_ptr<WorkspaceRenders*> self;
};
} // namespace marrowick::lab
