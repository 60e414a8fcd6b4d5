/*
 * Drives the effect inserts, the channel EQs and their windows through the LAB's own actions and
 * checks the project, the windows and the bounces as it goes. EffectChecks is one long sequence:
 * the ids, the plain bounce and the graph fingerprint kept by its early steps are what the later
 * ones act on or compare with, so the steps cannot be reordered freely. The project is edited,
 * rendered, saved, reopened and finally stripped of its effects, which must give the first bounce
 * again. The recovery checks then replace the open project with one of their own, after which the
 * proof project is opened again from disk.
 */
#include "proof/AppearanceRun.h"
#include "proof/LabChainSteps.h"
#include "proof/ProofOperations.h"
#include "proof/ProofStages.h"
#include "proof/RunSnapshots.h"

#include "model/LabRoot.h"
#include "model/ProjectOperations.h"
#include "model/ProjectPackage.h"
#include "model/ProjectQueries.h"
#include "model/RecoveryJournal.h"

#include "lab/RecoveryPrompt.h"

#include <cmath>

namespace marrowick
{
namespace
{
const juce::KeyPress escapeKey { juce::KeyPress::escapeKey };
const juce::KeyPress inspectorKey { 'i' };

// The value of the insert's parameter by its id; NaN for an unknown insert.
double parameterOf (const lab::Project& project, const juce::String& insertId, const juce::String& paramId)
{
    // NaN equals nothing, so a comparison such as parameterOf (...) == 2.0 fails by itself when
    // the insert is gone.
    const auto found = lab::findInsert (project, insertId);
    return found && found->slot != nullptr ? (double) lab::parameterValue (*found->slot, paramId) : std::nan ("");
}

// The default EQ switched on, with the bands' gains (index, dB) and band 2's frequency when given.
lab::ChannelEq switchedOnEq (std::initializer_list<std::pair<int, double>> gains, double band2Hz = 0.0)
{
    lab::ChannelEq eq;
    eq.on = true;
    // The index counts from 0 and is not checked: { 1, 6.0 } sets 6 dB on the second band, the one
    // whose frequency band2Hz sets. Bands not listed keep their default gain.
    for (const auto& [band, dB] : gains)
        eq.bands[(size_t) band].gainDb = dB;
    if (band2Hz > 0.0)
        eq.bands[1].frequencyHz = band2Hz;
    return eq;
}

// Puts the window's top-left at the offset from the user area of the display it is on (from its
// own position when none is found) and answers its bounds there.
juce::Rectangle<int> moveFromUserArea (juce::Component& window, juce::Point<int> offset)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window.getScreenBounds());
    const auto origin = display != nullptr ? display->userArea.getPosition() : window.getScreenPosition();
    window.setTopLeftPosition (origin + offset);
    // Read back after the move, so a later comparison is with where the window really went, even
    // if the position asked for was adjusted.
    return window.getBounds();
}

bool isShownOnDesktop (const juce::Component* window)
{
    return window != nullptr && window->isOnDesktop() && window->isVisible();
}

// G2 and F1: the inserts, the channel EQs and their windows on the proof project's first two tracks
// and MASTER, their renders, their save and reopen, and their removal.
class EffectChecks
{
public:
    explicit EffectChecks (ProofRun& p) : proof (p), lab (p.run.lab), actions (lab.channelActions()) {}

    void run()
    {
        proofStageSetup (proof.run);
        const auto& project = lab.editCycle().project();
        bool noInserts = project.masterInserts.empty();
        for (const auto& track : project.tracks)
            noInserts = noInserts && track.inserts.empty();
        const bool twoTracks = project.tracks.size() >= 2;
        check (twoTracks && noInserts, "G2: the proof project has tracks and no effects yet");
        if (! twoTracks)
            return;
        // Kept as ids, not as references to the tracks: the steps below edit, undo and reopen the
        // project, and the ids are looked up afresh when they are needed.
        trackA = project.tracks[0].trackId;
        trackB = project.tracks[1].trackId;

        inspectorAndBrowser();
        // The OSKEN steps need the insert's id. The Channel Settings step stands between them: it
        // expects the OSKEN window left open by the placement step, and the step after it undoes
        // the insert, which closes that window.
        if (osken.isNotEmpty())
        {
            oskenWindowPlacement();
            channelSettingsPlacement();
            oskenEditsAndHistory();
        }
        else
            channelSettingsPlacement();
        filterAndEqs();
        windowKeysAndViews();
        rendersAndReopen();
        removal();
    }

private:
    void check (bool ok, const juce::String& sentence) { proof.tally.recordCheck (ok, sentence); }
    const lab::Project& project() const { return lab.editCycle().project(); }
    juce::File folder() const { return proof.run.state.labRunFolder; }
    auto& windows() { return lab.effectWindows(); }
    auto& channel() { return lab.channelSettingsWindow(); }

    void inspectorAndBrowser()
    {
        // Both are taken before the first effect is added. The bounce is what removal() must
        // reproduce byte for byte, and the fingerprint is what three undo steps must lead back to.
        plain = bounceToRenders (lab, "g2-plain.wav");
        f0 = graphFingerprint (project());
        actions.selectTrack (trackA);

        (void) lab.handleWorkspaceKey (inspectorKey);
        auto& inspector = lab.inspectorPanel();
        check (inspector.isVisible() && inspector.getWidth() > 150, "G2: I shows the Channel Inspector beside the timeline");
        // Measured while the Inspector takes up its share; removal() expects a greater width once
        // the Inspector is hidden.
        timelineWidth = lab.timeline().getWidth();
        lab.timeline().zoomToFit();
        captureWorkspaceSnapshots (proof.run.workbench, "g2-edit-inspector", false, false);

        actions.showAddEffect (trackA);
        check (lab.isEffectsBrowserShowing(), "G2: ADD EFFECT opens for the track");
        captureWorkspaceSnapshots (proof.run.workbench, "g2-add-effect", false, false);

        // The choice goes through the panel's own callback. If the panel or the callback is absent
        // nothing is added, osken stays empty and run() skips the steps that need it.
        auto* browser = dynamic_cast<lab::LabEffectsBrowserPanel*> (&lab.effectsBrowserPanel());
        if (browser != nullptr && browser->onChoose)
            browser->onChoose ("osken");
        const auto* chain = lab::insertChain (project(), trackA);
        if (chain != nullptr && ! chain->empty() && chain->front().kind == "osken")
            osken = chain->front().instanceId;
        auto* window = osken.isNotEmpty() ? windows().window (osken) : nullptr;
        auto* editor = osken.isNotEmpty() ? windows().editor (osken) : nullptr;
        check (isShownOnDesktop (window) && editor != nullptr && editor->shownInsertId() == osken && ! lab.isEffectsBrowserShowing(),
               "G2: choosing OSKEN appends it to the track and opens its editor in a window of its own");
    }

    void oskenWindowPlacement()
    {
        auto* window = windows().window (osken);
        if (window == nullptr)
            return;
        // moved is a copy of the bounds, so it outlives the window. After the close window() must
        // answer null, and the pointer from before is not used again; the reopened window is
        // looked up by its id.
        const auto moved = moveFromUserArea (*window, { 61, 47 });
        (void) windows().close (osken);
        check (windows().window (osken) == nullptr, "G2: closing an effect window closes it");
        actions.openEffectEditor (osken);
        const auto* reopened = windows().window (osken);
        check (reopened != nullptr && reopened->getBounds() == moved, "G2: the effect window reopens where it was moved to");
    }

    // The settings panel must sit in the given window and not anywhere inside the LAB workspace; a
    // panel docked in the workspace would fail here even though it is visible.
    bool holdsChannelSettings (juce::Component* window)
    {
        auto& settings = channel().settings();
        return isShownOnDesktop (window) && window->isParentOf (&settings) && ! lab.isParentOf (&settings) &&
               settings.eqEditor().isVisible();
    }

    void channelSettingsPlacement()
    {
        const juce::String ownWindow = "G2: Channel Settings is its own window with the channel EQ in the centre";
        actions.openChannelSettings (trackA, {});
        auto* window = channel().window();
        check (holdsChannelSettings (window), ownWindow);
        if (window == nullptr)
        {
            check (false, ownWindow);
            return;
        }
        const auto moved = moveFromUserArea (*window, { 43, 29 });
        channel().onCloseRequested();
        // The pointer is still read after the close, so closing has to hide this window, not
        // delete it, unlike an effect window, which window() no longer finds once closed. With no
        // OSKEN insert there is no effect window to look for, and that half of the check passes.
        check (! window->isVisible() && (osken.isEmpty() || windows().window (osken) != nullptr),
               "G2: closing Channel Settings leaves the effect windows open");
        actions.openChannelSettings (trackA, {});
        window = channel().window();
        if (window == nullptr)
            check (false, ownWindow);
        else
            check (window->isVisible() && window->getBounds() == moved, "G2: Channel Settings reopens where it was moved to");
    }

    void oskenEditsAndHistory()
    {
        // Each of these calls has to become one undo step. With the insert itself that makes
        // three, the number of undo and redo steps taken below.
        actions.setEffectParam (osken, "mode", 2.0, true);
        actions.setEffectParam (osken, "thresholdDb", -24.0, true);
        const auto* chain = lab::insertChain (project(), trackA);
        check (chain != nullptr && chain->size() == 1 && parameterOf (project(), osken, "mode") == 2.0 &&
                   parameterOf (project(), osken, "thresholdDb") == -24.0,
               "G2: OSKEN mode and threshold edits land in the project");
        captureEffectWindow (lab, folder(), osken, "g2-editor-osken");

        for (int i = 0; i < 3; ++i)
            lab.editCycle().undo();
        check (graphFingerprint (project()) == f0, "G2: undo takes the edits and the insert out again (exact graph)");
        check (windows().window (osken) == nullptr, "G2: undoing the insert closes its editor window");

        for (int i = 0; i < 3; ++i)
            lab.editCycle().redo();
        // Looked up again because undo and redo have changed the project since the first lookup.
        // The instance id must be the old one: a redo that made a new insert would leave the
        // stored id pointing at nothing.
        chain = lab::insertChain (project(), trackA);
        check (chain != nullptr && ! chain->empty() && chain->front().instanceId == osken && parameterOf (project(), osken, "mode") == 2.0,
               "G2: redo brings the same insert back");
    }

    void filterAndEqs()
    {
        actions.addInsert (trackA, "stereo-filter");
        const auto* chain = lab::insertChain (project(), trackA);
        // A new insert goes to the end of the chain, so it is looked for at the back, behind
        // OSKEN. The kind is compared so that OSKEN's id is not taken for the filter's if nothing
        // was added.
        if (chain != nullptr && ! chain->empty() && chain->back().kind == "stereo-filter")
            filter = chain->back().instanceId;
        if (filter.isNotEmpty())
        {
            actions.setEffectParam (filter, "cutoffHz", 1500.0, true);
            actions.moveInsert (filter, 0);
        }
        chain = lab::insertChain (project(), trackA);
        check (filter.isNotEmpty() && chain != nullptr && chain->size() == 2 && chain->front().instanceId == filter &&
                   windows().window (filter) != nullptr,
               "G2: reorder puts the filter first; its editor stays open");
        captureEffectWindow (lab, folder(), filter, "g2-editor-filter");
        captureChannelWindow (lab, folder(), "g2-channel-inserts");

        actions.setChannelEq (trackB, switchedOnEq ({ { 1, 6.0 }, { 3, -4.0 } }, 300.0), true);
        const auto* eqB = lab::channelEq (project(), trackB);
        check (eqB != nullptr && eqB->on && eqB->bands[1].gainDb == 6.0, "G2: the channel EQ stores its bands and on state");

        actions.openChannelSettings (trackB, {});
        auto& settings = channel().settings();
        check (channel().isShowing() && settings.channel() == trackB && settings.eqEditor().isVisible(),
               "G2: Channel Settings follows the channel and shows its EQ");
        captureChannelWindow (lab, folder(), "g2-channel-eq");

        actions.showAddEffect (trackB);
        auto& browser = lab.effectsBrowserPanel();
        // The browser's bounds are turned into the panel's coordinates first; being a child is not
        // enough, as a child may still reach beyond its parent's edges.
        const bool inside = settings.isParentOf (&browser) &&
                            settings.getLocalBounds().contains (settings.getLocalArea (&browser, browser.getLocalBounds()));
        check (lab.isEffectsBrowserShowing() && inside, "G2: ADD EFFECT from the window opens inside the window");
        captureChannelWindow (lab, folder(), "g2-window-add-effect");

        (void) lab.handleWorkspaceKey (escapeKey);
        check (! lab.isEffectsBrowserShowing(), "G2: Esc closes ADD EFFECT");

        actions.addInsert (lab::masterChannelId, "distortion");
        const auto& master = project().masterInserts;
        // MASTER had no inserts at the start, so a single one now can only be the one just added;
        // any other number leaves the id empty and the next check fails.
        if (master.size() == 1)
            masterInsert = master.front().instanceId;
        check (masterInsert.isNotEmpty() && windows().window (masterInsert) != nullptr, "G2: MASTER takes an insert and opens its editor");
        captureEffectWindow (lab, folder(), masterInsert, "g2-editor-distortion");

        actions.openChannelSettings (lab::masterChannelId, {});
        check (channel().isShowing() && settings.channel() == lab::masterChannelId && settings.eqEditor().isVisible(),
               "F1: Channel Settings shows MASTER with its channel EQ in the centre");

        // The 3 dB on the first band is looked for again in removal(), after the project has been
        // saved and reopened.
        actions.setChannelEq (lab::masterChannelId, switchedOnEq ({ { 0, 3.0 }, { 3, -2.0 } }), true);
        const auto& eq = project().masterEq;
        check (eq.on && eq.bands[0].gainDb == 3.0 && settings.eqEditor().isVisible(), "F1: the MASTER channel EQ stores its bands and on state");
        captureChannelWindow (lab, folder(), "g2-channel-master");
    }

    void windowKeysAndViews()
    {
        if (auto* window = windows().window (masterInsert))
            (void) window->keyPressed (escapeKey);
        check (windows().window (masterInsert) == nullptr, "G2: Esc in an effect window closes it");

        auto& settings = channel().settings();
        (void) settings.keyPressed (escapeKey);
        const auto* window = channel().window();
        check (! settings.isVisible() && (window == nullptr || ! window->isVisible()), "G2: Esc in Channel Settings closes the window");

        for (const auto& id : { osken, filter })
            if (id.isNotEmpty())
                (void) windows().close (id);
        auto& workbench = proof.run.workbench;
        captureWorkspaceSnapshots (workbench, "g2-edit-fx-badges", false, false);
        lab.setViewMode (lab::LabViewMode::mix);
        captureWorkspaceSnapshots (workbench, "g2-mix-fx", false, false);
        lab.setViewMode (lab::LabViewMode::edit);
    }

    static juce::String effectsPathOf (const lab::BounceResult& bounce)
    {
        // A missing or broken file parses to an empty value, and looking up names in that gives
        // empty values again, so the answer is an empty string rather than an error.
        const auto provenance = juce::JSON::parse (bounce.provenanceFile);
        return provenance["mix"]["effectsPath"].toString();
    }

    void rendersAndReopen()
    {
        // The hash has to differ from the plain bounce's, or the effects were named in the
        // provenance but made no difference to the file.
        const auto fx = bounceToRenders (lab, "g2-fx.wav");
        check (fx.ok && plain.ok && fx.sha256 != plain.sha256 && effectsPathOf (fx) == "lab-fx-1",
               "G2: the bounce runs the effects and records them");
        const auto again = renderHash (lab, "g2-fx-again.wav");
        check (fx.ok && again == fx.sha256, "G2: a second bounce with effects is identical");

        saveAndWait (lab);
        const auto saved = lab.editCycle().projectFolder();
        const auto f1 = graphFingerprint (project());
        const auto document = juce::JSON::parse (saved.getChildFile ("project.json"));
        check ((int) document["minimumReaderVersion"] == 3,
               "G2: a project with effects and a MASTER EQ is saved for reader 3 (older LAB builds refuse it)");

        // Opening another project in between makes sure that what is compared afterwards was read
        // from disk and not left in memory.
        lab.resetToNewProject ("Other");
        const bool reopened = lab.openAndVerifyProject (saved);
        check (reopened && graphFingerprint (project()) == f1, "G2: effects, order, bypass and EQ survive save and reopen");
    }

    void removal()
    {
        // The ids are gathered first: removing an insert while walking over the same list would
        // invalidate the loop.
        juce::StringArray inserts;
        for (const auto& slot : project().masterInserts)
            inserts.add (slot.instanceId);
        for (const auto& track : project().tracks)
            for (const auto& slot : track.inserts)
                inserts.add (slot.instanceId);
        for (const auto& id : inserts)
            actions.removeInsert (id);
        actions.setChannelEq (trackB, lab::ChannelEq {}, true);
        // Read before the next call sets the MASTER EQ back to its default; after that the gain
        // that came through the reopen would be lost.
        const auto& masterEq = project().masterEq;
        check (masterEq.on && masterEq.bands[0].gainDb == 3.0, "F1: the MASTER EQ survives save and reopen");
        actions.setChannelEq (lab::masterChannelId, lab::ChannelEq {}, true);

        bool noneLeft = project().masterInserts.empty();
        for (const auto& track : project().tracks)
            noneLeft = noneLeft && track.inserts.empty();
        const auto removed = renderHash (lab, "g2-removed.wav");
        check (noneLeft && plain.ok && removed == plain.sha256,
               "G2: with every effect removed the bounce is byte-identical to before (lab-mix-1)");

        (void) lab.handleWorkspaceKey (inspectorKey);
        check (! lab.inspectorPanel().isVisible() && lab.timeline().getWidth() > timelineWidth,
               "G2: I hides the Inspector and the timeline gets its width back");
        // The stripped project is saved here, and this saved state is what effectsChecks() opens
        // again after the recovery checks.
        lab.editCycle().commitEdit (true);
        saveAndWait (lab);
    }

    ProofRun& proof;
    lab::LabWorkspace& lab;
    lab::ChannelActions& actions;
    juce::String trackA, trackB, osken, filter, masterInsert, f0;
    lab::BounceResult plain;
    int timelineWidth = 0;
};

// G2 recovery: a project that was never saved comes back from its journal into its own folder.
void recoveryChecks (ProofRun& proof)
{
    auto& lab = proof.run.lab;
    const auto check = [&proof] (bool ok, const juce::String& sentence) { proof.tally.recordCheck (ok, sentence); };
    const auto root = lab::labRoot();

    // No project.json is written: the folder only exists, and its path goes into the journal so
    // that Restore can come back to it.
    const auto folder = lab::createPackageFolder (root, "Never saved");
    auto project = lab::newProject ("Never saved", 44100);
    const auto trackId = lab::addTrack (project, "Drums").trackId;
    lab::InsertSlot added;
    const bool inserted = lab::addInsert (project, trackId, "osken", -1, &added).wasOk();
    // The journal is written last in this chain, so it is not written at all when the folder, the
    // absence of project.json or the insert is not as expected.
    const bool journalled = folder.isDirectory() && ! folder.getChildFile ("project.json").exists() && inserted &&
                            lab::writeRecoveryJournal (root, project, folder.getFullPathName()).wasOk();
    check (journalled, "G2 recovery: a never-saved project is journalled");

    // Stands in for a restart: the open project is replaced, so for the LAB the journal is the way
    // back to the never-saved one.
    lab.resetToNewProject ("After restart");
    std::vector<lab::RecoveryEntry> offered;
    // Journals of other projects may be found as well; only those with this project's id are kept
    // and counted, so a second journal for the same project fails the check.
    for (auto& entry : lab::scanRecoveryJournals (root))
        if (entry.project.projectId == project.projectId)
            offered.push_back (std::move (entry));
    check (offered.size() == 1, "G2 recovery: it is offered at the next start");
    if (offered.empty())
        return;
    lab::applyRestoredRecovery (lab.controller(), offered.front());

    const auto& restored = lab.editCycle().project();
    const bool sameInsert = restored.tracks.size() == 1 && restored.tracks.front().inserts.size() == 1 &&
                            restored.tracks.front().inserts.front().instanceId == added.instanceId;
    check (restored.projectId == project.projectId && sameInsert && lab.editCycle().projectFolder() == folder,
           "G2 recovery: Restore brings back a never-saved project with its effects, in its own folder");

    saveAndWait (lab);
    // Here the whole root has to be empty of journals, not just of this project's.
    check (folder.getChildFile ("project.json").existsAsFile() && lab::scanRecoveryJournals (root).empty(),
           "G2 recovery: saving it writes the project and clears the backup");
}

void effectsChecks (ProofRun& proof)
{
    EffectChecks (proof).run();
    // The stages after this one work on the proof project, not on the recovery's one-track project.
    const auto proofProject = proof.run.lab.editCycle().projectFolder();
    recoveryChecks (proof);
    if (proofProject.getChildFile ("project.json").existsAsFile())
        (void) proof.run.lab.openAndVerifyProject (proofProject);
}
} // namespace

ProofStage effectsStage()
{
    return {"G2 and F1 effects and Channel Settings, G2 recovery", effectsChecks, true};
}
} // namespace marrowick
