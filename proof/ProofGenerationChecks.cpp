/*
 * Checks which recipe and model a generation is asked for on the PLAY and BRAXEL pages, for a
 * source edit and from the LAB, and whether the text audit tells readable text from hidden text.
 * Each of the three model parts marks the engine ready in the copy of the session view, drives the
 * controls, compares the composer's options or the request, and puts the noted view and page back.
 * In the comparisons an empty model stands for Sound. The readability part comes last; it adds an
 * OSKEN insert to the first track and keeps its id for the appearance run.
 */
#include "braxel/WorkbenchComposerParts.h"
#include "braxel/workbench/GenerationFlow.h"
#include "model/ProjectQueries.h"
#include "proof/AppearanceRun.h"
#include "proof/ProofOperations.h"
#include "proof/ProofGenerationChecks.h"
#include "proof/ProofStages.h"
#include "proof/Readability.h"
#include "proof/RunRecorders.h"

namespace marrowick
{
namespace
{
using C = WorkbenchControl;

const juce::String music { "small-music" };

// Music is the only model named; anything else (empty, "small-sfx") runs on Sound.
juce::String modelOf (const GenerationOptions& options) { return options.modelId == music ? music : juce::String(); }

// What the composer would use now. The model has been through modelOf(), so two choices compare
// equal whenever both run on Sound, however that is written in the options.
struct ActiveChoice
{
    juce::String mode, sampleClass, model;
};

ActiveChoice activeChoice (Workbench& workbench)
{
    const auto& options = workbench.controller().flow().composer.options;
    return { options.operation, options.sampleClass, modelOf (options) };
}

void closeChannelSettings (lab::LabWorkspace& lab)
{
    if (lab.channelSettingsWindow().isShowing() && lab.channelSettingsWindow().onCloseRequested)
        lab.channelSettingsWindow().onCloseRequested();
}

void hideReviewShelf (lab::LabWorkspace& lab)
{
    if (auto* shelf = lab.candidateShelf(); shelf != nullptr && shelf->isVisible() && shelf->onClose)
        shelf->onClose();
}

// Sets flags in the view copy only; the callers refresh the controls where these have to follow.
// connected is true even for an engine that is not ready, which is how the reload check below
// pictures a reload.
void markEngine (Workbench& workbench, bool ready, bool musicAvailable)
{
    auto& view = workbench.controller().sessionViewCopy();
    view.connected = true;
    view.ready = ready;
    view.musicAvailable = musicAvailable;
}

void showPage (Workbench& workbench, WorkbenchMode page)
{
    workbench.setWorkspaceMode (page);
    workbench.refreshControls();
}

// As the mode buttons do: the operation, then the composer shows it.
void chooseOperation (Workbench& workbench, const juce::String& operation)
{
    const std::pair<const char*, C> buttons[] = { { "text", C::modeText },
                                                  { "variation", C::modeVariation },
                                                  { "inpaint", C::modeInpaint },
                                                  { "continue", C::modeContinue } };
    for (const auto& [name, control] : buttons)
        if (operation == name && workbench.button (control).onClick)
            workbench.button (control).onClick();
}

RecipeView* recipePanel (Workbench& workbench) { return dynamic_cast<RecipeView*> (workbench.control (C::recipe)); }

// The options the recipe panel holds; none when it is not the program's recipe bar.
std::optional<GenerationOptions> recipeStored (Workbench& workbench)
{
    if (auto* bar = dynamic_cast<RecipeBar*> (workbench.control (C::recipe)))
        return bar->controls.options();
    return std::nullopt;
}

void reportFromRecipe (Workbench& workbench, const GenerationOptions& options, double seconds, int variants)
{
    if (auto* panel = recipePanel (workbench); panel != nullptr && panel->onChange)
        panel->onChange (options, seconds, variants);
}

// The session view copy and the page, noted before the checks change them and put back after.
struct NotedWorkspace
{
    explicit NotedWorkspace (Workbench& w) : workbench (w), view (w.controller().view()), page (w.workspaceMode()) {}
    // Has to be called by hand; there is no destructor doing it, so a check must not return
    // between noting and this call. The view goes first because showPage() ends by refreshing the
    // controls. The composer's options are not covered.
    void putBack()
    {
        workbench.controller().sessionViewCopy() = view;
        showPage (workbench, page);
    }

    Workbench& workbench;
    const SessionView view;
    const WorkbenchMode page;
};

void recipeAndModelChecks (ProofRun& proof)
{
    auto& workbench = proof.run.workbench;
    auto& ctl = workbench.controller();
    auto& tally = proof.tally;
    NotedWorkspace noted (workbench);
    closeChannelSettings (proof.run.lab);

    markEngine (workbench, true, true);
    showPage (workbench, WorkbenchMode::braxel);
    chooseOperation (workbench, "variation");
    // BRAXEL's own recipe in Variation, noted before PLAY gets a different one. The checks below
    // compare with it to see whether PLAY's Music or kick has leaked in.
    const auto b0 = activeChoice (workbench);

    showPage (workbench, WorkbenchMode::play);
    auto o = ctl.flow().composer.options;
    o.modelId = music;
    o.sampleClass = "kick";
    if (auto* panel = recipePanel (workbench))
        panel->syncFrom (o, 3.0, 2);
    reportFromRecipe (workbench, o, 3.0, 2);
    auto now = activeChoice (workbench);
    tally.recordCheck (now.model == music && now.sampleClass == "kick", "W4: PLAY takes Music and a class from its recipe panel");

    showPage (workbench, WorkbenchMode::braxel);
    now = activeChoice (workbench);
    const auto stored = recipeStored (workbench);
    tally.recordCheck (now.mode == "variation" && stored && modelOf (*stored) == b0.model && stored->sampleClass == b0.sampleClass,
                       "W4: in BRAXEL's source modes the hidden recipe panel holds BRAXEL's recipe, not PLAY's");

    markEngine (workbench, false, false);
    workbench.refreshControls();
    now = activeChoice (workbench);
    tally.recordCheck (now.mode == "variation" && now.model == b0.model && now.sampleClass == b0.sampleClass,
                       "W4: an engine reload while BRAXEL is in Variation leaves BRAXEL as it was (no switch to Text to Audio with PLAY's recipe)");

    auto riser = o;
    riser.sampleClass = "riser";
    reportFromRecipe (workbench, riser, 9.0, 1);
    now = activeChoice (workbench);
    tally.recordCheck (now.mode == "variation" && now.sampleClass == b0.sampleClass, "W4: the recipe panel cannot write into BRAXEL's source modes");

    showPage (workbench, WorkbenchMode::play);
    now = activeChoice (workbench);
    const auto playStored = recipeStored (workbench);
    tally.recordCheck (now.model == music && playStored && modelOf (*playStored) == music, "W4: PLAY's Music choice is kept while the engine is not ready");

    // The difference from the reload above is the ready flag: Music was missing from the view
    // there too, but the engine was not ready and the choice had to be kept. Only a ready engine
    // without Music may clear it.
    markEngine (workbench, true, false);
    workbench.refreshControls();
    tally.recordCheck (activeChoice (workbench).model.isEmpty(), "W4: a ready engine without Music resets the choice to Sound");

    showPage (workbench, WorkbenchMode::braxel);
    chooseOperation (workbench, "text");
    workbench.refreshControls();
    now = activeChoice (workbench);
    tally.recordCheck (now.mode == "text" && now.sampleClass == b0.sampleClass && now.model == b0.model,
                       "W4: BRAXEL Text to Audio shows BRAXEL's own recipe");

    chooseOperation (workbench, b0.mode);
    noted.putBack();
}

// The model a source edit's request carries (the source's own when known).
juce::String requestModel (const GenerationOptions& composer, const GenerationSource& source)
{
    // Works on a copy, so the composer keeps its options. effectiveModelId() then decides between
    // the two: with no source model the composer's choice counts, and with small-sfx as the
    // source's model the result is empty even when the composer says Music.
    auto options = composer;
    options.sourceModelId = source.modelId;
    return effectiveModelId (options);
}

void sourceModelChecks (ProofRun& proof)
{
    auto& workbench = proof.run.workbench;
    auto& ctl = workbench.controller();
    auto& tally = proof.tally;
    NotedWorkspace noted (workbench);
    // NotedWorkspace does not hold the composer's options, so they are kept here separately.
    const auto savedOptions = ctl.flow().composer.options;

    markEngine (workbench, true, true);
    showPage (workbench, WorkbenchMode::braxel);
    chooseOperation (workbench, "variation");
    const auto savedOperation = savedOptions.operation;
    // A file source with no model id, as for a sound whose origin is not known. source refers to
    // the controller's copy, so these lines change the session itself.
    auto& source = ctl.sessionSourceCopy();
    source = {};
    source.valid = true;
    source.file = proof.run.state.labRunFolder.getChildFile ("disk.wav");
    source.title = "disk.wav";
    source.duration = 2.0;
    workbench.refreshControls();
    const auto buttonText = [&workbench] { return workbench.button (C::sourceButton).getButtonText(); };
    const juce::String chevron (juce::CharPointer_UTF8 ("\xe2\x96\xbe"));
    tally.recordCheck (ctl.view().source.valid && ctl.view().source.modelId.isEmpty() && buttonText().contains (chevron),
                       "W5: a BRAXEL source with an unknown model shows a model choice on its button");

    const auto options = [&ctl] { return ctl.flow().composer.options; };
    ctl.setMusicModel (true);
    workbench.refreshControls();
    tally.recordCheck (modelOf (options()) == music && requestModel (options(), ctl.view().source) == music && buttonText().contains ("Music"),
                       "W5: choosing Music for an unknown source runs the edit on Music");

    ctl.setMusicModel (false);
    workbench.refreshControls();
    tally.recordCheck (requestModel (options(), ctl.view().source).isEmpty(), "W5: choosing Sound runs it on Sound");

    // Music is chosen while the source's model is still unknown; once small-sfx is set the choice
    // no longer takes effect. That leaves Music in the composer and Sound in the source, the
    // conflict these two checks need.
    ctl.setMusicModel (true);
    ctl.sessionSourceCopy().modelId = "small-sfx";
    workbench.refreshControls();
    tally.recordCheck (requestModel (options(), ctl.view().source).isEmpty() && ! buttonText().contains (chevron),
                       "W5: a source made with Sound edits on Sound, whatever the choice; no choice is offered");

    const auto modelBefore = modelOf (options());
    ctl.setMusicModel (false);
    tally.recordCheck (modelOf (options()) == modelBefore, "W5: a known source model cannot be overridden");

    // Choosing the operation runs the button's callback, which may change the options, so the
    // saved options are written after it and then synced to the recipe controls. putBack() comes
    // last and writes the view once more.
    ctl.sessionViewCopy() = noted.view;
    chooseOperation (workbench, savedOperation);
    ctl.flow().composer.options = savedOptions;
    workbench.syncRecipeControls();
    noted.putBack();
}

juce::String firstClipId (const lab::Project& project)
{
    for (const auto& track : project.tracks)
        if (! track.clips.empty())
            return track.clips.front().clipId;
    return {};
}

void labAiModelChecks (ProofRun& proof)
{
    auto& lab = proof.run.lab;
    auto& tally = proof.tally;
    // Without a clip there is nothing to send, and no check is recorded; this is tested before the
    // workspace is noted, so nothing has to be put back.
    const auto clipId = firstClipId (lab.editCycle().project());
    if (clipId.isEmpty())
        return;
    // The LAB sends only to a ready engine: it stands ready for these sends, as for the edits above.
    auto& workbench = proof.run.workbench;
    NotedWorkspace noted (workbench);
    markEngine (workbench, true, true);
    {
        // record is declared before the recorder that is given it, so it is destroyed after it.
        // The block ends the recording before the workspace is put back.
        GenerationRecord record;
        auto recorder = recordGeneration (lab, record);
        auto panel = lab.createClipAiPanel (clipId, lab.clipAiStartSettings (clipId));
        if (panel != nullptr)
        {
            const auto first = panel->collect();
            // Id 2 is the Music entry. The synchronous notification lets the box's listeners run
            // before collect() reads the panel again.
            panel->modelBox.setSelectedId (2, juce::sendNotificationSync);
            const auto second = panel->collect();
            tally.recordCheck (first.model.isEmpty() && second.model == music, "W5: the LAB AI window offers Sound (default) and Music");

            const bool sent = lab.controller().runClipAiNow (clipId, panel->collect());
            tally.recordCheck (sent && record.requested && record.options.modelId == music && record.options.operation == panel->collect().mode,
                               "W5: LAB AI sends the chosen model with the clip");

            // Cleared so that the first send cannot satisfy the second check.
            record = {};
            auto onSound = panel->collect();
            onSound.model.clear();
            const bool sentOnSound = lab.controller().runClipAiNow (clipId, onSound);
            tally.recordCheck (sentOnSound && record.requested && record.options.modelId.isEmpty(),
                               "W5: LAB AI on Sound sends no model (Sound is the default)");
        }
        else
            tally.recordCheck (false, "W5: the LAB AI window offers Sound (default) and Music");
    }
    noted.putBack();
    // The sends may have opened the review shelf; it is closed and the jobs are waited for before
    // the next part starts.
    hideReviewShelf (lab);
    (void) lab.waitForJobs (30000);
}

// White text on a white field is flagged; once the text follows the theme it passes.
bool auditSelfTest()
{
    juce::Component holder;
    holder.setSize (240, 40);
    juce::TextEditor field;
    holder.addAndMakeVisible (field);
    field.setBounds (0, 0, 240, 40);
    field.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    field.setText ("white on white", false);
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colours::white);
    const auto ink = visual::colour (visual::Role::ink);
    // Changes only the colour for text added from now on. The text already in the field keeps its
    // white, which is why the audit still has to flag it; applyColourToAllText() is what recolours
    // it.
    field.setColour (juce::TextEditor::textColourId, ink);
    // measured and failures are filled by the audit and dropped here: the failure made on purpose
    // does not reach the proof's own results.
    int measured = 0;
    juce::Array<juce::var> failures;
    const int flagged = auditRenderedText (holder, "audit self-test", measured, failures);
    field.applyColourToAllText (ink, true);
    const int afterTheme = auditRenderedText (holder, "audit self-test", measured, failures);
    return flagged == 1 && afterTheme == 0;
}

juce::TextEditor* promptField (juce::Component& panel)
{
    // Looks at direct children only and skips empty editors, so a null answer can also mean that
    // the prompt is empty.
    for (auto* child : panel.getChildren())
        if (auto* field = dynamic_cast<juce::TextEditor*> (child); field != nullptr && field->getText().isNotEmpty())
            return field;
    return nullptr;
}

// The real AI panel reads well; its prompt drawn in the field's own colour does not.
bool auditAiPanel (lab::LabWorkspace& lab)
{
    const auto clipId = firstClipId (lab.editCycle().project());
    auto panel = clipId.isEmpty() ? nullptr : lab.createClipAiPanel (clipId, lab.clipAiStartSettings (clipId));
    auto* prompt = panel != nullptr ? promptField (*panel) : nullptr;
    if (prompt == nullptr)
        return false;
    int measured = 0;
    juce::Array<juce::var> failures;
    const int readable = auditRenderedText (*panel, "audit self-test", measured, failures);
    // The text is painted in the field's background colour to hide it. The panel was made for this
    // test alone and goes away on return, so the colour is not set back.
    prompt->applyColourToAllText (prompt->findColour (juce::TextEditor::backgroundColourId), true);
    const int hidden = auditRenderedText (*panel, "audit self-test", measured, failures);
    return readable == 0 && hidden >= 1;
}

void readabilityAudit (ProofRun& proof)
{
    auto& lab = proof.run.lab;
    closeChannelSettings (lab);
    hideReviewShelf (lab);
    proof.appearance.oskenInsertId = addOskenInsert (lab);
    proof.tally.recordCheck (auditSelfTest(), "W4: the rendered-text audit catches white text on a white field, and passes it once the text follows the theme");
    proof.tally.recordCheck (auditAiPanel (lab),
                             "W4: in the real AI panel the prompt is readable, and the same prompt drawn in the field's own colour is flagged");
}

void generationChecks (ProofRun& proof)
{
    recipeAndModelChecks (proof);
    sourceModelChecks (proof);
    labAiModelChecks (proof);
    readabilityAudit (proof);
}
} // namespace

juce::String addOskenInsert (lab::LabWorkspace& lab)
{
    const auto& project = lab.editCycle().project();
    auto& actions = lab.channelActions();
    if (project.tracks.empty() || ! actions.addInsert)
        return {};
    const auto trackId = project.tracks.front().trackId;
    // The ids from before tell the new insert from an OSKEN the track already had; the kind alone
    // could not.
    juce::StringArray before;
    for (const auto& slot : project.tracks.front().inserts)
        before.add (slot.instanceId);
    actions.addInsert (trackId, "osken");
    // The project is read again after the edit. An editor window that opened with the new insert
    // is closed, so it does not stay over the workspace.
    for (const auto& slot : lab.editCycle().project().tracks.front().inserts)
        if (! before.contains (slot.instanceId))
        {
            (void) lab.effectWindows().close (slot.instanceId);
            return slot.instanceId;
        }
    return {};
}

ProofStage generationStage() { return { "W4 and W5 generation workspace, readability audit", generationChecks, true }; }
} // namespace marrowick
