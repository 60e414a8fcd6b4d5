/*
 * Drives the ADD SOUND panel, the review shelf and the timeline with fixture sounds and tallies
 * what they show as named checks. runLibraryDropCheck judges the project an earlier run left and
 * then calls runLabSourcingRun directly. The two share RunContext's state: each builds a
 * ChainChecks from labRunFailures and writes the failure count back when its checks are done. The
 * order of the sourcing steps matters, since later ones build on the status, source entries and
 * layout set before them. It ends with insertions under way and sets labProofAt for what follows.
 */
#include "proof/LabSourcingRun.h"

#include "audio/RenderList.h"
#include "lab/LabSourcePanel.h"
#include "lab/TimelineDrops.h"
#include "model/ProjectQueries.h"
#include "proof/LabChainSteps.h"
#include "proof/LabRunFixtures.h"
#include "proof/RunRecorders.h"
#include "proof/RunSnapshots.h"
#include "proof/SyntheticMouse.h"

namespace marrowick
{
// Four cards share the width left after three 14-pixel gaps (42 in all), and the point lies 78
// pixels in from the card's right edge (144 - 66). A shelf 1242 wide gives cards of 300, so card 1
// spans 314 to 614 and x is 536. The shelf height less 32 counts as at least 56; a height of 232
// gives y = 200 / 2 + 30 = 130.
juce::Point<float> shelfAddPoint (const juce::Component& shelf, int card)
{
    const float width = ((float) shelf.getWidth() - 42.0f) / 4.0f;
    return { (float) card * (width + 14.0f) + width - 144.0f + 66.0f, (float) std::max (shelf.getHeight() - 32, 56) / 2.0f + 30.0f };
}

void runLibraryDropCheck (RunContext& run)
{
    auto& state = run.state;
    const auto& project = run.lab.editCycle().project();
    ChainChecks checks { state.labRunFailures };

    // The track count is tested before front() is reached, which must not be called on an empty
    // list. Each of the two clips must then start at frame 0 or at the frame recorded for the
    // ghost.
    bool landed = project.tracks.size() == 5 && project.tracks.front().clips.size() == 2;
    if (landed)
        for (const auto& clip : project.tracks.front().clips)
            landed = landed && (clip.timelineStartFrame == 0 || clip.timelineStartFrame == state.expectedDrop.startFrame);
    checks.check (landed, "the drop lands exactly where the ghost showed it");

    const lab::Track* air = nullptr;
    for (const auto& track : project.tracks)
        if (track.name == "Air From Library")
            air = &track;
    // A missing track leaves the asset null, and the check below tests for that before it reads a
    // field, so the absence counts as a failure and not as a crash. isBool comes before the cast
    // because a juce::var holding a number or text can also convert to true.
    const auto* asset = air != nullptr ? firstClipAsset (project, *air) : nullptr;
    checks.check (asset != nullptr && asset->kind == "marrowick-artifact" && asset->artifactId == state.expectedDrop.artifactId
                      && provenanceValue (*asset, "kept").isBool() && (bool) provenanceValue (*asset, "kept"),
                  "a Library sound is copied into the project and keeps its Library artifact ID");

    bool retrieved = false;
    for (const auto& track : project.tracks)
        retrieved = retrieved || track.name == "Texture From Library";
    checks.check (retrieved, "the retrieved Library sound is inserted once it arrives");

    run.lab.timeline().zoomToFit();
    (void) writeComponentSnapshot (run.workbench, state.labRunFolder.getChildFile ("lab-inserted-sources-1920x1080.png"));
    // Written back before the hand-over, because runLabSourcingRun starts its own ChainChecks from
    // this value.
    state.labRunFailures = checks.failures;
    state.labRunChecks += 3;
    runLabSourcingRun (run);
}

namespace
{
// textureHere decides only whether the texture item carries its file. Its artifact ID comes from
// the fixture in the folder either way, so the sound keeps one identity before and after it is
// retrieved.
std::vector<lab::SourceItem> librarySounds (const juce::File& inputs, bool textureHere)
{
    using lab::SourceItem;
    return { makeFixtureSound (SourceItem::librarySound, inputs, "metallic_hit.wav", "Metallic impact", "impact", 4.98, true),
             makeFixtureSound (SourceItem::librarySound, inputs, "texture_bed.wav", "Atmospheric texture", "texture", 7.3, textureHere),
             makeFixtureSound (SourceItem::librarySound, inputs, "sub_impact.wav", "Sub bass transient", "sub", 4.3, true),
             makeFixtureSound (SourceItem::librarySound, inputs, "air_layer.wav", "Air layer", "atmosphere", 6.05, true) };
}

std::vector<lab::SourceItem> candidates (const juce::File& inputs)
{
    std::vector<lab::SourceItem> made;
    // The WAV is written before its item is made, because the item's artifact ID is the SHA-256 of
    // the file in the folder. The title counts up from 'A', so k = 2 pairs "C" with the third
    // file; 2.0 seconds is 88200 frames at 44100 Hz.
    for (int k = 0; k < 4; ++k)
    {
        (void) writeCandidateWav (inputs, k);
        made.push_back (makeFixtureSound (lab::SourceItem::engineSound, inputs, candidateFileName (k),
                                          juce::String::charToString ((juce::juce_wchar) ('A' + k)), {}, 2.0, true));
    }
    return made;
}

lab::LabGenerationStatus readyState()
{
    lab::LabGenerationStatus ready;
    ready.connected = true;
    ready.engineReady = true;
    ready.musicAvailable = true;
    return ready;
}

// Compares the record with what createThroughPanel sets in the controls, plus the prompt that
// runLabSourcingRun typed earlier. A change to any of those inputs must be made here too. The
// duration gets a tolerance because it is a floating-point value entered as text.
bool submittedAsChosen (const GenerationRecord& record)
{
    return record.requested && record.prompt == "dusty vinyl crackle with a low sub thump" && std::abs (record.durationSec - 6.5) <= 1e-9
           && record.candidates == 2 && record.options.operation == "text" && record.options.sampleClass == "texture"
           && record.options.modelId == "small-music" && record.options.trackType == "music";
}

// Steps 4 to 6: the CREATE form filled in and GENERATE pressed with the generation recorder in place.
void createThroughPanel (RunContext& run, lab::LabSourcePanel& panel, ChainChecks& checks)
{
    auto& lab = run.lab;
    lab.setGenerationStatus (readyState());
    // Declared outside the inner scope so that it outlives the recorder writing to it and can
    // still be read once the recorder and the callback swap are gone.
    GenerationRecord record;
    {
        auto recorder = recordGeneration (lab, record);
        // The engine stands ready as far as this run is concerned: the state it handed says so.
        CallbackSwap<bool (const juce::String&)> ready (lab.handOff.onCanUseEngine, [] (const juce::String&) { return true; });
        // The selection itself changes at once, while JUCE delivers the asynchronous notification
        // later from the message loop; generatePressed below is called before that. A control not
        // found by its title is skipped and keeps the value it had.
        if (auto* box = childTitled<juce::ComboBox> (panel, "Creation type"))
            box->setSelectedId (3, juce::sendNotificationAsync);
        if (auto* box = childTitled<juce::ComboBox> (panel, "Model"))
            box->setSelectedId (2, juce::sendNotificationAsync);
        if (auto* box = childTitled<juce::ComboBox> (panel, "Sample class"))
            box->setText ("texture", juce::sendNotificationAsync);
        if (auto* box = childTitled<juce::ComboBox> (panel, "Candidates"))
            box->setSelectedId (2, juce::sendNotificationAsync);
        if (auto* field = childTitled<juce::TextEditor> (panel, "Duration in seconds"))
            field->setText ("6.5", true);
        lab.transport().seekTo (132300);
        panel.generatePressed();
    }
    checks.check (submittedAsChosen (record), "CREATE submits the chosen type, model, class, duration and count");
}
} // namespace

// Both ways out add exactly 7 to labRunChecks, and so each must make seven check calls: the early
// return fails all seven by name, and the full path makes six here and one in createThroughPanel.
// A new check needs its sentence in the early list and a higher count in both places.
void runLabSourcingRun (RunContext& run)
{
    auto& state = run.state;
    auto& lab = run.lab;
    auto& timeline = lab.timeline();
    const auto inputs = chainInputs (state);
    ChainChecks checks { state.labRunFailures };
    auto* panel = dynamic_cast<lab::LabSourcePanel*> (&lab.sourcePanel());
    auto* shelf = lab.candidateShelf();
    if (panel == nullptr || shelf == nullptr)
    {
        // A page without the program's panels: every check of this run fails.
        for (const auto* sentence : { "ADD SOUND opens on CREATE; offline it explains why Generate is unavailable",
                                      "CREATE submits the chosen type, model, class, duration and count",
                                      "REVIEW shows the A-D candidates in the shelf", "LIBRARY lists the session's Library sounds",
                                      "LIBRARY search filters immediately", "inserting an undownloaded Library sound retrieves it first",
                                      "RENDERS lists this project's renders" })
            checks.check (false, sentence);
        state.labRunFailures = checks.failures;
        state.labRunChecks += 7;
        state.labProofAt = juce::Time::getMillisecondCounterHiRes() + 6000.0;
        return;
    }

    // 1-3. Offline, the CREATE tab says why it cannot generate.
    auto library = librarySounds (inputs, false);
    // A default status stands for the offline case, and the texture sound is listed without its
    // file, which the retrieval step further down depends on.
    lab.setGenerationStatus ({});
    lab.setSourceEntries (library, {});
    layoutAt (run.workbench, 1920, 1080);
    lab.showSourcePanel();
    panel->promptField.setText ("dusty vinyl crackle with a low sub thump", false);
    panel->refreshGenerate();
    // The panel's offline text is "Generation unavailable. Check the audio engine setup." with
    // GENERATE turned into SETUP; it names no connection, so the explanation is what is looked for.
    const auto offline = panel->generateState();
    checks.check (panel->isVisible() && panel->tab() == lab::LabSourcePanel::create && offline.setupMode
                      && offline.message.contains ("Check the audio engine setup"),
                  "ADD SOUND opens on CREATE; offline it explains why Generate is unavailable");
    captureWorkspaceSnapshots (run.workbench, "lab-add-create", false, false);

    // 4-6.
    createThroughPanel (run, *panel, checks);

    // 7-8. The four candidates in the review shelf.
    const auto results = candidates (inputs);
    // Starts from the same ready state as the CREATE step and adds a finished job, so the shelf
    // gets its candidates together with a status that says they have been made.
    auto finished = readyState();
    finished.jobIsLabs = true;
    finished.jobState = "succeeded";
    lab.setGenerationStatus (finished);
    lab.setSourceEntries (library, results);
    panel->setVisible (false);
    layoutAt (run.workbench, 1920, 1080);
    checks.check (shelf->isVisible() && shelf->shelfContent().candidates.size() == 4, "REVIEW shows the A-D candidates in the shelf");
    captureWorkspaceSnapshots (run.workbench, "lab-review", false, false);

    // 9-10. Candidate B by its ADD AS TRACK, candidate D dropped on the timeline.
    lab.transport().seekTo (0);
    // Counted before the press on candidate B, so the number does not include a track that the
    // press may add.
    state.sourcingTrackCount = (int64_t) lab.editCycle().project().tracks.size();
    const auto press = shelfAddPoint (*shelf, 1);
    shelf->mouseDown (synthesizeMouseEvent (*shelf, press, press, false));
    layoutAt (run.workbench, 1920, 1080);
    // Zooming comes before the drop point is worked out, because the point is a position in the
    // view and would mean another frame after a change of zoom. The expected frame is asked of the
    // same view's dropTarget, so it includes whatever adjustment the timeline makes to a drop.
    timeline.zoomToFit();
    const auto dropPoint = laneMiddlePoint (timeline.view, 529200, 0);
    state.sourcingDropFrame = timeline.view.dropTarget (dropPoint, 1, lab.controller().engine().position()).frame;
    timeline.itemDropped (juce::DragAndDropTarget::SourceDetails (lab::timeline::artifactDragPrefix + results[3].id, nullptr, dropPoint.toInt()));

    // 11-12. LIBRARY and its search.
    lab.showSourcePanel();
    panel->chooseTab (lab::LabSourcePanel::library);
    panel->resized();
    panel->repaint();
    panel->searchField.grabKeyboardFocus();
    layoutAt (run.workbench, 1920, 1080);
    checks.check (panel->libraryList.items().size() == 4, "LIBRARY lists the session's Library sounds");
    // The text is set without a notification and the handler is then called directly, so the
    // filter has run before the next check. A notification from the editor itself would arrive
    // only later, through the message loop.
    panel->searchField.setText ("texture", false);
    if (panel->searchField.onTextChange)
        panel->searchField.onTextChange();
    const auto& listed = panel->libraryList.items();
    // The size test guards front(), which must not be called on an empty list.
    checks.check (listed.size() == 1 && listed.front().title == "Atmospheric texture", "LIBRARY search filters immediately");
    captureWorkspaceSnapshots (run.workbench, "lab-add-library", false, false);

    // 13-14. The undownloaded sound is retrieved first, then arrives.
    state.fetchRequests.clear();
    installFetchRecorder (lab, state);
    if (! listed.empty() && panel->libraryList.onInsertItem)
    {
        // A copy, so the ID checked afterwards is that of the item handed over, even if the
        // callback changes the list.
        const auto first = listed.front();
        panel->libraryList.onInsertItem (first);
        checks.check (state.fetchRequests.contains (first.id), "inserting an undownloaded Library sound retrieves it first");
    }
    else
        checks.check (false, "inserting an undownloaded Library sound retrieves it first");
    // The same four sounds again, now with the texture's file present: this plays the part of the
    // finished download. The candidates are passed along once more because both lists are set in
    // one call.
    library = librarySounds (inputs, true);
    lab.setSourceEntries (library, results);

    // 15-16. RENDERS and FILES.
    panel->chooseTab (lab::LabSourcePanel::renders);
    panel->resized();
    panel->repaint();
    panel->rendersList.grabKeyboardFocus();
    lab.showSourcePanel();
    // Chosen again after showSourcePanel, so the capture shows RENDERS whichever tab that call
    // selects.
    panel->chooseTab (lab::LabSourcePanel::renders);
    // The listing the page asked for reaches it only after this run; the run reads the same folder.
    panel->setRenderItems (lab::listRenders (lab.editCycle().projectFolder()));
    layoutAt (run.workbench, 1920, 1080);
    checks.check (! panel->rendersList.items().empty(), "RENDERS lists this project's renders");
    captureWorkspaceSnapshots (run.workbench, "lab-add-renders", false, false);
    // FILES is only captured and has no check, so it does not count towards the seven.
    panel->chooseTab (lab::LabSourcePanel::files);
    panel->resized();
    panel->repaint();
    captureWorkspaceSnapshots (run.workbench, "lab-add-files", false, false);
    panel->setVisible (false);

    state.labRunFailures = checks.failures;
    state.labRunChecks += 7;
    state.labProofAt = juce::Time::getMillisecondCounterHiRes() + 6000.0;
}
} // namespace marrowick
