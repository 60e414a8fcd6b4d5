#pragma once

#include "lab/LabEditCycle.h"
#include "lab/LabJobPool.h"
#include "lab/PitchTimePanelRules.h"

#include <map>
#include <memory>

namespace marrowick::lab
{
// The LAB page's pitch/time: the PITCH / TIME panel's state and operations, and the renders behind
// them on the job thread. A preview is rendered and played without touching the clip, the original
// through the same processor for the A / B comparison, an apply render is stored on the clip as
// one undo step, and a clip whose active settings have no decoded audio (just edited, restored by
// undo or redo, or opened without it) is rendered again. Render files are committed into the
// package's cache and decoded on the job thread; the message thread only takes the result, and only
// while the project is the same one and the clip still asks for what was rendered.
class WorkspacePitchTime
{
public:
    struct Hooks
    {
        // A clip's render started or ended: the timeline shows it as pending or not.
        std::function<void()> pendingChanged;
        // The panel's state changed: the page updates the panel's controls and repaints it.
        std::function<void()> panelChanged;
        // Plays a file through the preview from `startSec` seconds, the LAB transport stopped first.
        std::function<void (const juce::File&, double startSec)> playAudition;
        // The preview plays now.
        std::function<bool()> isAuditionPlaying;
        // Where the preview plays the file now, in seconds; none when it does not play it.
        std::function<std::optional<double> (const juce::File&)> auditionPosition;
    };

    enum class Kind
    {
        preview,
        apply,
        original,
        reproduction
    };

    // The last render of a kind with its request and decoded audio.
    struct Staged
    {
        PitchTimeClipRequest request;
        PitchTimeRender render;
        std::shared_ptr<const DecodedAsset> decoded;
    };

    struct Panel
    {
        juce::String clipId { "-" };   // "-": the next sync reads the clip again
        PitchTimeSettings edited;
        double lastLength = 1.0;       // the LENGTH slider's value at the last sync or move
        PitchTimeSliderValues sliders; // where the last sync put the sliders
        int64_t slidersSynced = 0;     // counts the syncs that set the sliders
        juce::String info;
        bool infoError = false;
        bool busy = false;
        AuditionSide side = AuditionSide::processed;
        juce::File auditionFile;
        bool abRenderPending = false;  // the preview render under way was asked for by A / B
        std::optional<Staged> preview, original;
        juce::String summary;          // of the clip and settings last synchronised
        int64_t generation = -1;       // of the project the panel shows
    };

    WorkspacePitchTime (LabEditCycle& cycle, LabJobPool& pool, MessagePoster& poster);
    ~WorkspacePitchTime();

    const Panel& panel() const { return state; }

    // The edit cycle's re-read after an edit, an undo or redo, or a new project: the panel reads
    // its clip (dropping the one it shows when asked) and missing renders start.
    void reread (bool dropShownClip);
    // Reads the first selected clip into the panel; unless forced, only when it or its settings changed.
    void syncPanel (bool force);
    // The sliders moved.
    void slidersMoved (const PitchTimeSliderValues& sliders);
    // The SOURCE TEMPO box changed.
    void setSourceTempo (const juce::String& text);
    // PREVIEW, A / B, APPLY, BYPASS and REVERT.
    void preview();
    void toggleAudition();
    void applyPitchTime();
    void toggleBypass();
    void revert();

    // The file the NEW side plays for the edited settings; none when there is none yet.
    juce::File previewFile() const;
    // Plays the side; when `continuing` (A / B), from where the audition of the other side had reached.
    void playAuditionSide (AuditionSide side, bool continuing = false);
    // What the panel's enable rules read now.
    PitchTimePanelFacts facts() const;
    // The clip's settings equal the edited ones (tempo following included) and APPLY has nothing to do.
    bool panelMatchesClip() const;

    // Starts a render; the request is the one for the settings and the selected clip unless given.
    // Synchronous (the verification runs, which never return to the message loop in between): the
    // jobs queued before it finish, then it renders on this thread and is taken at once.
    void startRender (Kind kind, const PitchTimeSettings& settings, std::optional<PitchTimeClipRequest> request = {},
                      bool synchronous = false);
    // Starts the clip's render unless its audio is there or its render is already running.
    void renderClip (const juce::String& clipId);
    // The same for every clip of the project.
    void renderMissing();
    // For the verification runs: every clip whose active pitch/time has no decoded audio is
    // rendered on this thread and taken as its background render would be; how many were rendered.
    int renderMissingNow();
    // The verification runs' apply of settings to a clip, rendered synchronously and stored as
    // APPLY stores it (a stretch into the next clip crossfades or is refused); true when the clip
    // then holds the settings.
    bool applyNow (const juce::String& clipId, const PitchTimeSettings& settings);
    // A render the clip waits for (an apply or a rebuild) is queued or running.
    bool isPending (const juce::String& clipId) const;

    Hooks hooks;

private:
    struct Finished;
    struct Running
    {
        int64_t jobId = 0;
        juce::String clipId;
        Kind kind = Kind::reproduction;
    };

    void reproduce (const Clip& clip);
    void queue (Kind kind, const PitchTimeClipRequest& request, const juce::String& key, bool synchronous);
    // The job's work wherever it runs: the render, its decoding and the file committed into the cache.
    static void renderAndCommit (const PitchTimeJob& job, Finished& result);
    void finished (const Finished& result);
    void renderFinished (Kind kind, const PitchTimeClipRequest& request, PitchTimeRender render,
                         const std::shared_ptr<const DecodedAsset>& decoded);
    void storeRender (Kind kind, const PitchTimeClipRequest& request, const PitchTimeRender& render,
                      const std::shared_ptr<const DecodedAsset>& decoded);
    void resetForProject();
    double continueFrom (const juce::File& next, AuditionSide nextSide) const;
    int64_t renderedFrames (const juce::File& file) const;
    void setInfo (const juce::String& text, bool error);
    void changed();

    LabEditCycle& cycle;
    LabJobPool& pool;
    MessagePoster& poster;
    Panel state;
    // By the request's key, for the project of that generation.
    std::map<juce::String, Running> running;
    int64_t runningGeneration = 0;
    int64_t lastJobId = 0;
    std::shared_ptr<WorkspacePitchTime*> self;
};
} // namespace marrowick::lab
