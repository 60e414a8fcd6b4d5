#pragma once

#include "audio/LabEngine.h"
#include "audio/MixSnapshot.h"
#include "audio/effects/NodeCache.h"
#include "lab/EditHistory.h"
#include "lab/StatusLine.h"
#include "model/Project.h"

#include <functional>
#include <memory>

namespace marrowick::lab
{
// The LAB's one project and the cycle every edit runs through on the message thread: the model
// applies one operation (or refuses it, and nothing is recorded), `commitEdit` records it, the
// engine gets a new mix and the controls refresh. The LAB controller owns one and the page binds
// the hooks to its own views; without them the cycle still edits, plays and records.
class LabEditCycle
{
public:
    // What the cycle asks of the views around it; each is skipped when empty.
    struct Hooks
    {
        std::function<void()> refreshControls;
        // The timeline's and the source panel's share of the view settings after a rebuild.
        std::function<void()> syncViewSettings;
        // The pitch/time panel re-reads its clip (dropping it first when asked) and starts the
        // renders of active pitch/time clips whose audio is missing.
        std::function<void (bool dropShownClip)> rereadPitchTime;
        // A clip's pitch/time settings changed: its background render starts.
        std::function<void (const juce::String& clipId)> renderPitchTime;
        // Only the inspector redraws (a live EQ change that reached the running processor).
        std::function<void()> refreshInspector;
        // A live effect parameter step reached the running effect: the effect windows re-read it.
        std::function<void()> refreshEffectEditors;
        // Makes sure the project has a package folder, reporting a failure in the status line.
        std::function<bool()> ensureProjectFolder;
        // The timeline scrolls so that the track at this index is visible.
        std::function<void (int trackIndex)> scrollToTrack;
    };

    LabEditCycle (LabEngine& engine, MillisecondClock clock);

    Project& project() { return current; }
    const Project& project() const { return current; }
    const juce::File& projectFolder() const { return folder; }
    void setProjectFolder (const juce::File& f) { folder = f; }

    // Makes the project (with its folder and decoded media) the current one: a new generation, a
    // fresh history, nothing unsaved, an empty status, a new mix.
    void adoptProject (Project project, const juce::File& projectFolder, DecodedAssetMap decodedMedia);

    // Ends an edit: with `record` the undo history takes it; in both cases the engine's mix is
    // rebuilt, the controls refresh and the pitch/time panel re-reads its clip.
    void commitEdit (bool record);
    // A live (unrecorded) gain or pan step of one channel ("MASTER" or a track id): as
    // commitEdit (false), except that the playing mix is copied with the channel's new gains
    // when nothing else can have changed, instead of being built again.
    void commitLiveChannelStep (const juce::String& channelId);
    void resetUndoHistory() { history.reset (current); }
    void undo();
    void redo();
    void rebuildEngineGraph();
    void refreshControls();

    void setStatus (const juce::String& text, StatusKind kind) { status.set (text, kind); }
    // Shows a refusal as a problem; the result passes through.
    juce::Result refused (const juce::Result& result);
    // The end of a model edit: a refusal is shown, a success recorded.
    juce::Result commitOrRefuse (const juce::Result& result);

    // The primary selected clip (the first selected id) and its track; nullptr when none.
    const Clip* selectedClip (const Track** trackOut = nullptr) const;
    // The focused track, else the primary selected clip's track; nullptr when none.
    const Track* focusedTrack() const;
    juce::String focusedTrackIdText() const;
    juce::String focusedTrackId;

    // Kept by the LAB timer from the engine.
    int64_t playheadFrame = 0;

    // Counted up whenever the project is replaced, so late job results can tell.
    int64_t generation() const { return projectGeneration; }

    EditHistory history;
    StatusLine status;
    DecodedAssetMap media;
    NodeCache nodeCache { true };
    Hooks hooks;
    LabEngine& engine;

    // The mix last handed to the engine.
    const std::shared_ptr<const MixSnapshot>& playingMix() const { return lastMix; }

private:
    bool patchPlayingMix (const juce::String& channelId);
    void afterHistoryStep (bool moved, const juce::String& done, const juce::String& nothing);

    MillisecondClock clock;
    Project current;
    juce::File folder;
    int64_t projectGeneration = 0;
    std::shared_ptr<const MixSnapshot> lastMix;
    size_t lastMixMediaCount = 0;  // decoded media when lastMix was built whole
};
} // namespace marrowick::lab
