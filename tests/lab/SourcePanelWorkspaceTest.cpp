// The ADD SOUND panel, the review shelf and a clip's AI run on the page itself: FILES, moving
// and resizing the panel, generating, the candidates' peaks, REPLACE, and a variation that
// replaces its clip with one undo step.
#include "SyntheticMouse.h"
#include "WorkspaceFixture.h"

#include "lab/LabReviewShelf.h"
#include "lab/LabSourcePanel.h"
#include "model/ClipPlacement.h"
#include "model/ProjectFile.h"
#include "model/ProjectQueries.h"

using namespace labtest;

namespace
{
// Puts the real source panel and review shelf on the page and records generation requests instead
// of passing them to an engine. The tests play the engine's part: they set a job status and hand
// over candidate files themselves, so each step of a generation happens when the test wants it.
class SourcePanelWorkspace : public WorkspaceFixture
{
protected:
    SourcePanelWorkspace()
    {
        panels.sourcePanel = [] { return std::make_unique<LabSourcePanel>(); };
        panels.reviewShelf = [] { return std::make_unique<LabReviewShelf>(); };
    }

    // Has to run before a test uses workspace, panel() or sent, since it makes the page and
    // connects the request callback.
    LabWorkspace& page()
    {
        auto& w = makeWorkspace (1920, 1080, false);
        w.handOff.onRequestGeneration = [this] (const juce::String& prompt, double seconds, int variants, const marrowick::GenerationOptions& options) {
            LabGenerationRequest r { prompt, seconds, variants, options };
            sent.push_back (r);
        };
        return w;
    }

    // The cast is to a reference, so a panel of another type throws here and is not used through a
    // null pointer.
    LabSourcePanel& panel() { return dynamic_cast<LabSourcePanel&> (workspace->sourcePanel()); }

    // A connected, ready engine whose job belongs to the LAB. The tests go from a finished j0 to a
    // running j1, so the new job can be told from the one before it by its id.
    static LabGenerationStatus ready (const juce::String& jobId, const juce::String& state, bool active)
    {
        LabGenerationStatus s;
        s.connected = s.engineReady = s.musicAvailable = true;
        s.jobId = jobId;
        s.jobState = state;
        s.jobActive = active;
        s.jobIsLabs = true;
        return s;
    }

    // Writes a real tone, because the peaks, the insert and the replacement all read the file.
    // 24000 frames at 48 kHz match the 0.5 s given as the duration, and the title returns as a
    // track name and in status sentences.
    SourceItem candidateFile (const juce::String& id, double hz)
    {
        SourceItem c;
        c.kind = SourceItem::engineSound;
        c.id = id;
        c.title = "Result " + id;
        c.file = writeTone (id + ".wav", 48000, 24000, hz);
        c.durationSeconds = 0.5;
        return c;
    }

    // A project "Beat" at 48 kHz with one second of tone on the track "Kick" at 0.5 s; the clip's id.
    juce::String adoptKickClip()
    {
        auto project = newProject ("Beat", 48000);
        addTrack (project, "Kick");
        auto f = packageFolder ("Beat");
        DecodedAssetMap media;
        const auto asset = importInto (project, f, writeTone ("kick.wav", 48000, 48000, 110.0), media);
        // Start 24000 is 0.5 s and length 48000 is 1 s at this rate. A clip that replaces this one
        // is expected at the same 24000.
        const auto clipId = place (project, 0, asset, 24000, 0, 48000);
        workspace->editCycle().adoptProject (project, f, media);
        return clipId;
    }

    // Requests in the order they were sent; after a refusal nothing may have been added.
    std::vector<LabGenerationRequest> sent;
};
} // namespace

TEST_F (SourcePanelWorkspace, FilesOpensTheChooserOnEveryPress)
{
    page();
    workspace->addButton().onClick();
    ASSERT_TRUE (panel().isVisible());
    EXPECT_EQ (panel().tab(), LabSourcePanel::create);
    // Pressing a tab that is already selected must open the chooser again, so the count has to
    // rise with each press and not only with the first. onClick is called directly and needs no
    // message loop.
    for (int press = 1; press <= 3; ++press)
    {
        panel().filesTab.onClick();
        EXPECT_EQ (soundFiles->opened, press);
    }
    EXPECT_TRUE (panel().filesTab.getToggleState());
    EXPECT_TRUE (panel().chooseButton.isVisible());
    EXPECT_FALSE (panel().promptField.isVisible());
    panel().chooseButton.onClick();
    EXPECT_EQ (soundFiles->opened, 4);
}

// The CREATE tab's tempo field follows the project tempo while it is empty or still shows the
// tempo it followed; a tempo the user typed stays through tempo changes, undo included.
TEST_F (SourcePanelWorkspace, TheCreateTempoFieldFollowsTheProjectTempoUntilOneIsTyped)
{
    auto& w = page();
    EXPECT_EQ (panel().tempoField.getText(), "");
    // Each call is an undo step of its own, so the two undos below lead from 97.5 to 128 and then
    // back to the empty field.
    w.transport().setTempoBoxes (128.0, 4, 4);
    EXPECT_EQ (panel().tempoField.getText(), "128") << "without opening the panel";
    w.transport().setTempoBoxes (97.5, 4, 4);
    EXPECT_EQ (panel().tempoField.getText(), "97.5");
    w.editCycle().undo();
    EXPECT_EQ (panel().tempoField.getText(), "128");
    w.editCycle().undo();
    EXPECT_EQ (panel().tempoField.getText(), "") << "no tempo is invented";

    w.transport().setTempoBoxes (128.0, 4, 4);
    // 90 is neither empty nor the 128 the field last followed, so it counts as typed.
    panel().tempoField.setText ("90", true);
    w.transport().setTempoBoxes (100.0, 4, 4);
    EXPECT_EQ (panel().tempoField.getText(), "90");
    w.editCycle().undo();
    EXPECT_EQ (panel().tempoField.getText(), "90");
}

TEST_F (SourcePanelWorkspace, AMovedOrResizedPanelStaysUntilADoubleClickOnItsTitle)
{
    page();
    workspace->addButton().onClick();
    auto& p = panel();
    // Kept as the reference for both the move and the return to the automatic place.
    const auto automatic = p.getBounds();
    qvtest::timeline::SyntheticMouse mouse (p);
    // One step: the synthetic events stay in the panel's first frame.
    mouse.stroke ({ 100, 20 }, { 60, 60 }, {}, 1);
    EXPECT_TRUE (p.placedByUser());
    const auto moved = p.getBounds();
    // From (100, 20) to (60, 60) is 40 to the left and 40 down.
    EXPECT_EQ (moved.getPosition(), automatic.getPosition() + juce::Point<int> (-40, 40));
    // Runs the layout again, which would put a panel the user has not placed back at its automatic
    // bounds.
    workspace->resized();
    EXPECT_EQ (p.getBounds(), moved) << "the layout leaves it where the user put it";

    // A press below the title band moves nothing.
    mouse.stroke ({ 100, 200 }, { 140, 240 }, {}, 1);
    EXPECT_EQ (p.getBounds(), moved);

    mouse.press ({ 100, 20 }, {}, 2);
    // The press only carries the click count; the double click itself is delivered by this direct
    // call. It clears the user's placement and restores the automatic bounds at once.
    p.mouseDoubleClick (mouse.event ({ 100, 20 }, juce::ModifierKeys::leftButtonModifier, false, 2));
    EXPECT_FALSE (p.placedByUser());
    EXPECT_EQ (p.getBounds(), automatic);

    // Resizing by the corner sets the flag too.
    auto* corner = dynamic_cast<juce::ResizableCornerComponent*> (p.getChildComponent (p.getNumChildComponents() - 1));
    // The corner is looked up as the panel's last child, so a child added after it would make this
    // cast fail.
    ASSERT_NE (corner, nullptr);
    qvtest::timeline::SyntheticMouse grip (*corner);
    // The grip moves 30 to the right and 20 down; the width must grow by exactly those 30.
    grip.stroke ({ 9, 9 }, { 39, 29 }, {}, 1);
    EXPECT_TRUE (p.placedByUser());
    EXPECT_EQ (p.getWidth(), automatic.getWidth() + 30);
}

TEST_F (SourcePanelWorkspace, GenerateSendsTheRequestAndTheCandidatesFillTheShelf)
{
    page();
    // An earlier job that has finished: the engine is ready and nothing runs, so the empty prompt
    // is what keeps GENERATE disabled.
    workspace->setGenerationStatus (ready ("j0", "succeeded", false));
    workspace->addButton().onClick();
    auto& p = panel();
    EXPECT_EQ (p.generateButton.getButtonText(), "GENERATE");
    EXPECT_FALSE (p.generateButton.isEnabled()) << "no prompt yet";
    p.promptField.setText ("dry kick", true);
    // Leading zeros must not change the number: the request is expected to carry 42, where an
    // octal reading would give 34.
    p.seedField.setText ("00042", true);
    // The editors tell their change through the message loop.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return p.generateButton.isEnabled(); }, std::chrono::seconds (10)))
        << p.generateState().message;
    p.generateButton.onClick();
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].prompt, "dry kick");
    EXPECT_EQ (sent[0].variants, 4);
    EXPECT_EQ (sent[0].options.seed, 42);
    EXPECT_EQ (status(), "Generating 4 candidates for this project...");

    auto* shelf = workspace->candidateShelf();
    ASSERT_NE (shelf, nullptr);
    EXPECT_TRUE (shelf->isVisible());
    // The new id marks this as the job of the request just sent, and an active job has to swap the
    // two buttons: GENERATE off, CANCEL on.
    workspace->setGenerationStatus (ready ("j1", "running", true));
    EXPECT_FALSE (p.generateButton.isEnabled()) << "never while a job runs";
    EXPECT_TRUE (p.cancelButton.isEnabled());
    const auto a = candidateFile ("a", 330.0);
    workspace->setSourceEntries ({}, { a });
    ASSERT_EQ (shelf->shelfContent().candidates.size(), 1u);

    // The peaks come from the job thread: none at first, 32 once it answered, and the same list
    // again reads nothing.
    ASSERT_TRUE (shelf->peaksFor);
    EXPECT_EQ (shelf->peaksFor (a), nullptr);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return shelf->peaksFor (a) != nullptr; }, std::chrono::seconds (20)));
    EXPECT_EQ (shelf->peaksFor (a)->size(), 32u);
    // Entry 16 of 32 lies in the middle of the tone, so a value above 0.3 shows that samples were
    // read and the list is not just zeros.
    EXPECT_GT ((*shelf->peaksFor (a))[16], 0.3f);
    workspace->setSourceEntries ({}, { a });
    EXPECT_NE (shelf->peaksFor (a), nullptr);
    EXPECT_EQ (workspace->pendingJobs(), 0u);

    // + ADD AS TRACK places it on a new track at the playhead of the request.
    const auto tracks = workspace->editCycle().project().tracks.size();
    // The file is brought in off the message thread, so the track appears later; the count taken
    // before the call is what the wait compares with.
    shelf->onInsert (a);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return workspace->editCycle().project().tracks.size() == tracks + 1; }, std::chrono::seconds (20)));
    EXPECT_EQ (workspace->editCycle().project().tracks.back().name, "Result a");

    // Four candidates were asked for, but the sentence counts the one that arrived.
    workspace->setGenerationStatus (ready ("j1", "succeeded", false));
    EXPECT_EQ (status(), "1 new sound ready below: audition, ADD AS TRACK or drag onto a track. Nothing is kept.");
}

TEST_F (SourcePanelWorkspace, ADismissedShelfStaysHidden)
{
    page();
    workspace->setGenerationStatus (ready ("j0", "succeeded", false));
    LabGenerationRequest r;
    r.prompt = "air";
    // Started through the controller, so the shelf must open without the source panel having been
    // used.
    ASSERT_TRUE (workspace->controller().startLabGeneration (r));
    auto* shelf = workspace->candidateShelf();
    ASSERT_TRUE (shelf->isVisible());
    shelf->onClose();
    EXPECT_FALSE (shelf->isVisible());
    // A running job and a new candidate could both bring the shelf back up, so both are sent after
    // it was closed.
    workspace->setGenerationStatus (ready ("j1", "running", true));
    workspace->setSourceEntries ({}, { candidateFile ("b", 220.0) });
    EXPECT_FALSE (shelf->isVisible());
    EXPECT_EQ (shelf->shelfContent().candidates.size(), 1u) << "its content still follows";
}

TEST_F (SourcePanelWorkspace, AVariationReplacesItsClipWithOneUndoStep)
{
    page();
    const auto clipId = adoptKickClip();
    workspace->setGenerationStatus (ready ("j0", "succeeded", false));

    LabClipAi s = workspace->clipAiStartSettings (clipId);
    EXPECT_EQ (s.prompt, "kick") << "the track's name in lower case";
    // With this set the first result takes the clip's place by itself; the test never calls a
    // replace.
    s.replace = true;
    s.count = 1;
    const auto undoBefore = workspace->editCycle().history.cursorIndex();
    ASSERT_TRUE (workspace->controller().runClipAi (clipId, s));
    // The clip is first rendered to a source file on the job thread, and the request goes out only
    // after that, so it has to be waited for.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! sent.empty(); }, std::chrono::seconds (30)));
    const auto& request = sent[0];
    EXPECT_EQ (request.options.operation, "variation");
    // The whole clip is the source: 48000 frames at 48 kHz are 1.0 s.
    EXPECT_DOUBLE_EQ (request.options.sourceDurationSec, 1.0);
    const juce::File source (request.options.sourcePath);
    EXPECT_TRUE (source.existsAsFile());
    EXPECT_EQ (source.getParentDirectory().getFileName(), "ai-sources");
    EXPECT_EQ (status(), "Making variations of the clip: the first result replaces it.");
    EXPECT_EQ (workspace->controller().clipAiSettings().prompt, "kick");

    // The job is still running when its result arrives and is never reported as finished here, so
    // the replacement may not wait for the end of the job.
    workspace->setGenerationStatus (ready ("j1", "running", true));
    workspace->setSourceEntries ({}, { candidateFile ("v1", 440.0) });
    // One clip with another id means replaced, where an added clip would make two. The clips are
    // fetched anew at each poll, because the edit may move them in memory.
    const auto replaced = [&] {
        const auto& clips = workspace->editCycle().project().tracks[0].clips;
        return clips.size() == 1 && clips[0].clipId != clipId;
    };
    ASSERT_TRUE (qvtest::pumpMessagesUntil (replaced, std::chrono::seconds (30))) << status();
    const auto& now = workspace->editCycle().project().tracks[0].clips[0];
    EXPECT_EQ (now.timelineStartFrame, 24000) << "in the clip's place";
    EXPECT_EQ (status(), "The clip was replaced by Result v1 (Ctrl+Z restores it). Nothing was kept to the Library.");
    // Taking the old clip out and putting the new one in must be a single step; with two, the one
    // undo below would not bring the old clip back.
    EXPECT_EQ (workspace->editCycle().history.cursorIndex(), undoBefore + 1);
    workspace->editCycle().undo();
    ASSERT_EQ (workspace->editCycle().project().tracks[0].clips.size(), 1u);
    EXPECT_EQ (workspace->editCycle().project().tracks[0].clips[0].clipId, clipId);
}

TEST_F (SourcePanelWorkspace, TheSynchronousClipAiAndReplaceFinishBeforeTheyReturn)
{
    page();
    const auto clipId = adoptKickClip();

    LabClipAi s = workspace->clipAiStartSettings (clipId);
    s.replace = true;
    ASSERT_TRUE (workspace->controller().runClipAiNow (clipId, s));
    // Checked without pumping messages first, so a request still on its way through the job thread
    // or the message loop would fail here.
    ASSERT_EQ (sent.size(), 1u) << "sent before the call returned, with no message delivered";
    EXPECT_EQ (workspace->pendingJobs(), 0u);
    EXPECT_TRUE (juce::File (sent[0].options.sourcePath).existsAsFile());
    EXPECT_EQ (status(), "Making variations of the clip: the first result replaces it.");

    const auto undoBefore = workspace->editCycle().history.cursorIndex();
    // The second argument asks for the form that finishes before it returns, so the clips can be
    // read right after it.
    workspace->controller().replaceWithCandidate (candidateFile ("v1", 440.0), true);
    const auto& clips = workspace->editCycle().project().tracks[0].clips;
    ASSERT_EQ (clips.size(), 1u);
    EXPECT_NE (clips[0].clipId, clipId);
    EXPECT_EQ (clips[0].timelineStartFrame, 24000) << "in the clip's place";
    EXPECT_EQ (workspace->editCycle().history.cursorIndex(), undoBefore + 1);
    // Once used, the link between the result and the clip is gone, so the same result cannot
    // replace anything a second time. The item is built anew here with the same id.
    EXPECT_FALSE (workspace->controller().labGeneration().hasReplacement (candidateFile ("v1", 440.0), workspace->editCycle().generation()));

    // Nothing is left to arrive later.
    settle();
    // A late replacement or insert would show as a second clip or a second track.
    EXPECT_EQ (workspace->editCycle().project().tracks[0].clips.size(), 1u);
    EXPECT_EQ (workspace->editCycle().project().tracks.size(), 1u);
}

TEST_F (SourcePanelWorkspace, ASynchronousReplaceOfAnUnreadableResultSaysWhyAndForgetsIt)
{
    page();
    adoptStandardProject();
    // adoptStandardProject fills the fixture's own cycle, while the page edits another one, so
    // project, folder and media are handed over here.
    workspace->editCycle().adoptProject (cycle.project(), folder, cycle.media);
    const auto clipId = workspace->editCycle().project().tracks[0].clips[0].clipId;
    LabClipAi s = workspace->clipAiStartSettings (clipId);
    ASSERT_TRUE (workspace->controller().runClipAiNow (clipId, s));
    auto broken = candidateFile ("bad", 330.0);
    // The file stays in place but holds no audio, so the replacement fails on reading it and not
    // on a missing file.
    ASSERT_TRUE (broken.file.replaceWithText ("not a sound"));
    // The whole project is compared as text, so a change to any saved part of it would show, not
    // only one to the clip.
    const auto before = writeProjectText (workspace->editCycle().project(), marrowick::JsonLayout::singleLine);
    workspace->controller().replaceWithCandidate (broken, true);
    EXPECT_EQ (writeProjectText (workspace->editCycle().project(), marrowick::JsonLayout::singleLine), before);
    EXPECT_NE (status(), "");
    // A failed replacement drops the link as well, so the bad result is not tried again.
    EXPECT_FALSE (workspace->controller().labGeneration().hasReplacement (broken, workspace->editCycle().generation()));
}

TEST_F (SourcePanelWorkspace, ReplaceAfterTheSourceClipWasDeletedAddsNothing)
{
    page();
    adoptStandardProject();
    workspace->editCycle().adoptProject (cycle.project(), folder, cycle.media);
    workspace->setGenerationStatus (ready ("j0", "succeeded", false));
    const auto clipId = workspace->editCycle().project().tracks[0].clips[0].clipId;
    LabClipAi s = workspace->clipAiStartSettings (clipId);
    ASSERT_TRUE (workspace->controller().runClipAi (clipId, s));
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! sent.empty(); }, std::chrono::seconds (30)));

    auto& p = workspace->editCycle().project();
    // Removed from the project directly after the request has gone out, so the result comes back
    // to a clip that no longer exists. The text to compare with is taken after this, without the
    // clip.
    ASSERT_TRUE (marrowick::lab::removeClip (p, clipId));
    const auto before = writeProjectText (p, marrowick::JsonLayout::singleLine);
    workspace->controller().replaceWithCandidate (candidateFile ("r1", 330.0));
    EXPECT_EQ (status(), "The clip these results were made from is gone; use + TRACK.");
    // This replace was called without the synchronous flag, so work it may have queued gets time
    // to run before the project is compared.
    settle();
    EXPECT_EQ (writeProjectText (workspace->editCycle().project(), marrowick::JsonLayout::singleLine), before);
}

// The verification runs' form renders the clip before it returns: the request has gone out, with
// the same source as the job thread's form makes, and the same refusals hold.
TEST_F (SourcePanelWorkspace, AClipAiRunRenderedAtOnceHasSentItsRequestWhenItReturns)
{
    page();
    adoptStandardProject();
    workspace->editCycle().adoptProject (cycle.project(), folder, cycle.media);
    workspace->setGenerationStatus (ready ("j0", "succeeded", false));
    const auto clipId = workspace->editCycle().project().tracks[0].clips[0].clipId;
    auto s = workspace->clipAiStartSettings (clipId);
    // Set on the clip's settings and expected unchanged as the model id of the request.
    s.model = "small-music";
    ASSERT_TRUE (workspace->controller().runClipAiNow (clipId, s)) << status();
    ASSERT_EQ (sent.size(), 1u) << "sent before the message loop ran";
    EXPECT_EQ (sent[0].options.operation, "variation");
    EXPECT_EQ (sent[0].options.modelId, "small-music");
    EXPECT_TRUE (juce::File (sent[0].options.sourcePath).existsAsFile());
    EXPECT_EQ (juce::File (sent[0].options.sourcePath).getParentDirectory().getFileName(), "ai-sources");

    // The first request stays in the list, so a count still at 1 shows that the refused run sent
    // nothing.
    s.prompt.clear();
    EXPECT_FALSE (workspace->controller().runClipAiNow (clipId, s));
    EXPECT_EQ (status(), "Enter a prompt.");
    EXPECT_EQ (sent.size(), 1u);
}

TEST_F (SourcePanelWorkspace, ClipAiRefusalsSayWhy)
{
    page();
    adoptStandardProject();
    workspace->editCycle().adoptProject (cycle.project(), folder, cycle.media);
    const auto clipId = workspace->editCycle().project().tracks[0].clips[0].clipId;
    // Default settings have no prompt, so this is the first refusal to be met; with a prompt set,
    // the run gets as far as the question about engine access.
    LabClipAi s;
    EXPECT_FALSE (workspace->controller().runClipAi (clipId, s));
    EXPECT_EQ (status(), "Enter a prompt.");
    s.prompt = "ok";
    workspace->handOff.onCanUseEngine = [] (const juce::String&) { return false; };
    EXPECT_FALSE (workspace->controller().runClipAi (clipId, s));
    EXPECT_EQ (status(), "Generation access is not available for this operation.");
    EXPECT_TRUE (sent.empty());

    // The panel for a clip that is gone is not made; the heading names the track.
    EXPECT_EQ (workspace->createClipAiPanel ("gone", s), nullptr);
    auto panel = workspace->createClipAiPanel (clipId, s);
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->heading(), "AI ON DRUMS CLIP - 0.50 S");
    // Without a request callback there is nowhere to send a run, so opening the panel has to end
    // in a sentence instead.
    workspace->handOff.onRequestGeneration = nullptr;
    workspace->openClipAi (clipId, { 10, 10 });
    EXPECT_EQ (status(), "AI needs the sound engine session (BRAXEL connection).");
}

TEST_F (SourcePanelWorkspace, LibraryRowsTakeTheirWaveformFromTheCache)
{
    page();
    int asked = 0;
    // Plays the waveform cache: 24 values for one id, an empty list for any other. The counter
    // shows how often the page had to ask.
    workspace->handOff.onWaveformFor = [&] (const juce::String& id) {
        ++asked;
        return id == "known" ? std::vector<float> (24, 0.5f) : std::vector<float> {};
    };
    SourceItem known;
    known.kind = SourceItem::librarySound;
    known.id = "known";
    auto& p = panel();
    ASSERT_TRUE (p.getItemPeaks);
    const auto* peaks = p.getItemPeaks (known);
    ASSERT_NE (peaks, nullptr);
    EXPECT_EQ (peaks->size(), 24u);
    // The same pointer, not just equal values: the page keeps the list it got and hands it out
    // again.
    EXPECT_EQ (p.getItemPeaks (known), peaks);
    EXPECT_EQ (asked, 1) << "kept once the cache had it";
    // The copy has no file either, so there is nothing to read peaks from: the answer is null and
    // no job may be queued.
    SourceItem unknown = known;
    unknown.id = "unknown";
    EXPECT_EQ (p.getItemPeaks (unknown), nullptr) << "no file and nothing cached yet";
    EXPECT_EQ (workspace->pendingJobs(), 0u);
}
