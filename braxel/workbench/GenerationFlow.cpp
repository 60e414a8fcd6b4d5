/*
 * Turns each composer action into a change of the flow plus a FlowOutcome: the commands to send
 * and what the workspace must redraw. Nothing is sent from here; the caller carries the outcome
 * out. Most edits write the composer first and then pass through sendGate, by way of gatherDraft
 * for the prompt, length and count or pushOptions for the options. Until takeRestoredDrafts has
 * set draftsLoaded, that gate lets no edit out. PLAY sends its whole recipe as one command, while
 * the other modes share the BRAXEL draft and length.
 */
#include "braxel/workbench/GenerationFlow.h"

#include <algorithm>

namespace marrowick
{
namespace
{
void clearSourceFields (GenerationOptions& options)
{
    options.sourceArtifactId.clear();
    options.sourcePath.clear();
    options.sourceSha256.clear();
}

FlowOutcome refreshed()
{
    FlowOutcome o;
    o.refresh = true;
    return o;
}

// The result, recovery, preview and prompt flags of `from` are not carried over; `into` keeps its
// own.
void append (FlowOutcome& into, const FlowOutcome& from)
{
    into.commands.insert (into.commands.end(), from.commands.begin(), from.commands.end());
    into.refresh = into.refresh || from.refresh;
    into.relayout = into.relayout || from.relayout;
}

bool usable (const GenerationFlow& flow, const FlowContext& context) { return sendGate (flow, context) == SendGate::send; }

// Runs `send` only when the flow may send; with blocked storage the controls only refresh.
template <typename Send>
FlowOutcome whenSending (GenerationFlow& flow, const FlowContext& context, Send send)
{
    const auto gate = sendGate (flow, context);
    if (gate == SendGate::nothing)
        return {};
    // With blocked storage the outcome still asks for a refresh, but `send` does not run, so the
    // drafts it would write stay as they were.
    auto o = refreshed();
    if (gate == SendGate::send)
        send (o);
    return o;
}
} // namespace

void Composer::setDurationOf (WorkbenchMode mode, double seconds)
{
    (mode == WorkbenchMode::play ? playDurationSec : braxelDurationSec) = seconds;
}

SendGate sendGate (const GenerationFlow& flow, const FlowContext& context)
{
    // These conditions come before storage: without a session or drafts not even a refresh is
    // asked for.
    if (! context.sessionExists || ! flow.draftsLoaded || context.view.connection.restartRequired)
        return SendGate::nothing;
    return storageBlocked (context.view) ? SendGate::refreshOnly : SendGate::send;
}

void describeFlow (const GenerationFlow& flow, WorkbenchState& state)
{
    state.draftsLoaded = flow.draftsLoaded;
    state.options = flow.composer.options;
    state.pendingOperation = flow.pendingOperation;
    state.prompt = flow.composer.prompt;
    state.promptUndoAvailable = ! flow.composer.promptUndo.isEmpty();
}

ModeDraft draftFromComposer (const Composer& composer, WorkbenchMode mode)
{
    return { composer.prompt, composer.durationOf (mode), composer.candidates, composer.options };
}

void loadDraftIntoControls (Composer& composer, const ModeDraft& draft, WorkbenchMode mode)
{
    composer.options = draft.options;
    composer.prompt = draft.prompt;
    // With the loaded prompt counted as committed, promptEdited takes the same text coming back
    // from the editor as no edit.
    composer.lastCommittedPrompt = draft.prompt;
    composer.promptUndo.clear();
    composer.durationText = juce::String (draft.durationSec, 2);
    composer.candidates = draft.variants;
    if (mode == WorkbenchMode::play)
        composer.options.operation = "text";
    composer.setDurationOf (mode, draft.durationSec);
}

void takeRestoredDrafts (GenerationFlow& flow, const SessionView& view, WorkbenchMode mode)
{
    // Runs once: later views must not overwrite what the user has changed since.
    if (flow.draftsLoaded || ! view.sessionRestored)
        return;
    flow.playDraft = view.playRecipe;
    flow.braxelDraft = { view.prompt, view.durationSec, view.variants, view.options };
    flow.draftsLoaded = true;
    if (mode == WorkbenchMode::play || mode == WorkbenchMode::braxel)
        loadDraftIntoControls (flow.composer, flow.draftOf (mode), mode);
}

bool takeEchoedOperation (GenerationFlow& flow, const SessionView& view, WorkbenchMode mode)
{
    // Until the view shows the operation chosen last, its amount and region may still belong to
    // the previous one, so they are not taken.
    if (flow.pendingOperation.isEmpty() || view.options.operation != flow.pendingOperation)
        return false;
    // In PLAY the composer holds PLAY's options, so the values go to the stored BRAXEL draft
    // instead.
    auto& target = mode == WorkbenchMode::braxel ? flow.composer.options : flow.braxelDraft.options;
    target.amount = view.options.amount;
    target.startSec = view.options.startSec;
    target.endSec = view.options.endSec;
    flow.pendingOperation.clear();
    return true;
}

FlowOutcome gatherDraft (GenerationFlow& flow, const FlowContext& context)
{
    return whenSending (flow, context, [&] (FlowOutcome& o) {
        // LIBRARY and LAB have no composer of their own; what they change belongs to BRAXEL.
        const bool play = context.mode == WorkbenchMode::play;
        const auto mode = play ? WorkbenchMode::play : WorkbenchMode::braxel;
        auto& draft = flow.draftOf (mode);
        draft = draftFromComposer (flow.composer, mode);
        // The BRAXEL command carries no options; those travel through pushOptions.
        o.commands.push_back (play ? WorkbenchCommand::applyPlayRecipe (draft)
                                   : WorkbenchCommand::setPromptDraft (draft.prompt, draft.durationSec, draft.variants));
    });
}

FlowOutcome pushOptions (GenerationFlow& flow, const FlowContext& context)
{
    return whenSending (flow, context, [&] (FlowOutcome& o) {
        // Leaves no source from an earlier view in the options that are stored and sent.
        clearSourceFields (flow.composer.options);
        if (context.mode == WorkbenchMode::play)
        {
            flow.playDraft = draftFromComposer (flow.composer, WorkbenchMode::play);
            o.commands.push_back (WorkbenchCommand::applyPlayRecipe (flow.playDraft));
        }
        else
            o.commands.push_back (WorkbenchCommand::changeOptions (flow.composer.options, {}));
    });
}

FlowOutcome selectOperation (GenerationFlow& flow, const FlowContext& context, const juce::String& op)
{
    FlowOutcome o;
    const auto& view = context.view;
    if (! flow.draftsLoaded)
        return o;
    if (storageBlocked (view))
    {
        // Asked for even without a session, as this check comes before the session's.
        o.openConnectionRecovery = true;
        return o;
    }
    if (! context.sessionExists)
        return o;

    auto& options = flow.composer.options;
    // Must be read before the new operation is stored below; afterwards the two would always be
    // equal.
    const bool changed = op != options.operation;
    if (changed)
    {
        // Takes back the request startGeneration made to select the first new result, here and in
        // the session.
        flow.selectFirstNewResult = false;
        o.commands.push_back (WorkbenchCommand::setSelectFirstResult (false));
    }
    const auto selected = selectedSound (view);
    // Empty means no proposal: the operation is unchanged or "text", nothing is selected, or the
    // selected sound is not on disk.
    const juce::String proposedSource = changed && op != "text" && selected && isOnDisk (*selected) ? selected->artifactId : juce::String();

    options.operation = op;
    flow.pendingOperation = op;
    // A 10 s source gives an end of 14 s; a 118 s source stops at 120 s. Choosing CONTINUE again
    // keeps the end the user has set.
    if (changed && op == "continue" && view.source.valid)
        options.endSec = std::min (view.source.duration + 4.0, 120.0);
    if (op == "text")
    {
        o.previewLeavesSource = true;
        if (selected)
            o.commands.push_back (WorkbenchCommand::selectResult (selected->artifactId));
        flow.composer.durationText = juce::String (view.durationSec, 1);
    }
    // The source goes along as the separate proposal, not in these fields.
    clearSourceFields (options);
    o.commands.push_back (WorkbenchCommand::changeOptions (options, proposedSource));
    o.refresh = o.relayout = true;
    o.result = true;
    return o;
}

FlowOutcome canGenerate (GenerationFlow& flow, const FlowContext& context)
{
    if (! context.sessionExists || storageBlocked (context.view))
        return {};
    // Not a plain query: it changes the operation and returns the commands for that, so the caller
    // must carry the outcome out. Its result is false while the drafts are not loaded.
    if (flow.composer.options.operation == "text")
        return selectOperation (flow, context, "variation");
    FlowOutcome o;
    o.result = true;
    return o;
}

GenerationStart confirmGeneration (const SessionView& view)
{
    // In both cases the fate of the earlier request is unknown, so a second one could run beside
    // it.
    return view.submissionUnknown || view.jobState == "lost" ? GenerationStart::askFirst : GenerationStart::now;
}

QuestionText anotherGenerationQuestion()
{
    return { "Start another generation?",
             "The previous request may still be running. Starting another generation may create additional sounds.",
             { "Generate again", "Cancel" } };
}

FlowOutcome startGeneration (GenerationFlow& flow, const FlowContext& context, bool generateIsEnabled, bool setupIsShowing)
{
    FlowOutcome o;
    const auto& view = context.view;
    // While the setup button is showing, the click never generates. Blocked storage opens the
    // recovery; otherwise pending results are fetched by connecting again, but not during an
    // active job.
    if (setupIsShowing)
    {
        if (storageBlocked (view))
            o.openConnectionRecovery = true;
        else if (view.resultsRecoveryPending && context.sessionExists && ! view.jobActive)
            o.commands.push_back (WorkbenchCommand::connect());
        return o;
    }
    auto& c = flow.composer;
    // Leaves the result false, which tells the caller that nothing was started.
    if (! context.sessionExists || view.verifying || ! flow.draftsLoaded || ! generateIsEnabled || ! isSendablePrompt (c.prompt))
        return o;

    // Taken before the request is queued, so that a result whose id is not in this list can be
    // told as new.
    flow.resultIdsAtGenerate.clear();
    for (const auto& item : view.braxelResults)
        flow.resultIdsAtGenerate.add (item.artifactId);
    flow.selectFirstNewResult = true;
    o.commands.push_back (WorkbenchCommand::setSelectFirstResult (true));
    clearSourceFields (c.options);
    if (context.mode == WorkbenchMode::play)
        o.commands.push_back (WorkbenchCommand::generatePlayRecipe (draftFromComposer (c, WorkbenchMode::play)));
    else
        o.commands.push_back (WorkbenchCommand::generate (c.prompt, c.braxelDurationSec, c.candidates, c.options));
    o.refresh = true;
    o.result = true;
    return o;
}

FlowOutcome promptEdited (GenerationFlow& flow, const FlowContext& context, const juce::String& text)
{
    auto& c = flow.composer;
    c.prompt = text;
    // Before the drafts are loaded the text is kept, but makes no undo step and is not sent.
    if (! flow.draftsLoaded || text == c.lastCommittedPrompt)
        return {};
    // The undo list takes the text being replaced: going from "a" to "ab" adds "a", and one undo
    // brings it back.
    c.promptUndo.add (c.lastCommittedPrompt);
    c.lastCommittedPrompt = text;
    return gatherDraft (flow, context);
}

FlowOutcome undoPromptEdit (GenerationFlow& flow, const FlowContext& context)
{
    auto& c = flow.composer;
    if (storageBlocked (context.view) || c.promptUndo.isEmpty())
        return {};
    // Moves the committed prompt along, so the restored text does not become a new undo step when
    // the editor reports it.
    c.lastCommittedPrompt = c.promptUndo[c.promptUndo.size() - 1];
    c.prompt = c.lastCommittedPrompt;
    c.promptUndo.remove (c.promptUndo.size() - 1);
    auto o = gatherDraft (flow, context);
    // Set even if the gate let nothing through, because the composer's prompt has changed already.
    o.promptReplaced = true;
    return o;
}

FlowOutcome durationEdited (GenerationFlow& flow, const FlowContext& context, const juce::String& fieldText)
{
    // Keeps the text as typed: "3." stays in the field while the length becomes 3.
    flow.composer.durationText = fieldText;
    flow.composer.setDurationOf (context.mode, fieldNumber (fieldText));
    return gatherDraft (flow, context);
}

FlowOutcome candidatesChosen (GenerationFlow& flow, const FlowContext& context, int candidates)
{
    flow.composer.candidates = candidates;
    return gatherDraft (flow, context);
}

FlowOutcome recipeChanged (GenerationFlow& flow, const FlowContext& context, const GenerationOptions& options,
                           double durationSec, int candidates)
{
    auto& c = flow.composer;
    const bool surface = context.mode == WorkbenchMode::play || (context.mode == WorkbenchMode::braxel && c.options.operation == "text");
    // Checked before the composer is touched, so a refused recipe leaves it unchanged, unlike the
    // single-field edits.
    if (! usable (flow, context) || ! surface)
        return {};
    c.options = options;
    c.setDurationOf (context.mode, durationSec);
    c.durationText = juce::String (durationSec, 2);
    c.candidates = candidates;
    // Both steps are needed in BRAXEL: the first sends the options, the second the prompt, length
    // and count.
    auto o = pushOptions (flow, context);
    append (o, gatherDraft (flow, context));
    return o;
}

FlowOutcome soundClassChosen (GenerationFlow& flow, const FlowContext& context, const juce::String& itemText)
{
    // An empty class stands for AUTO.
    flow.composer.options.sampleClass = itemText == "AUTO" ? juce::String() : itemText;
    return pushOptions (flow, context);
}

FlowOutcome amountEdited (GenerationFlow& flow, const FlowContext& context, const juce::String& fieldText)
{
    flow.composer.options.amount = fieldNumber (fieldText);
    return pushOptions (flow, context);
}

FlowOutcome startEdited (GenerationFlow& flow, const FlowContext& context, const juce::String& fieldText)
{
    flow.composer.options.startSec = fieldNumber (fieldText);
    return pushOptions (flow, context);
}

FlowOutcome endEdited (GenerationFlow& flow, const FlowContext& context, const juce::String& fieldText)
{
    auto& options = flow.composer.options;
    // With a 10 s source, 4 in the field gives an end of 14 s in CONTINUE and 4 s in the other
    // operations.
    options.endSec = fieldNumber (fieldText) + (options.operation == "continue" ? context.view.source.duration : 0.0);
    return pushOptions (flow, context);
}

FlowOutcome advancedApplied (GenerationFlow& flow, const FlowContext& context, const GenerationOptions& options)
{
    auto applied = options;
    const auto& profiles = context.view.customProfiles;
    // Replaces any adapter passed in; with a strength of 0 or no profiles it is cleared.
    applied.adapterId = applied.strength > 0.0 && ! profiles.isEmpty() ? profiles[0] : juce::String();
    flow.composer.options = applied;
    auto o = pushOptions (flow, context);
    o.refresh = true;
    return o;
}

FlowOutcome cancelPressed (const GenerationFlow&, const FlowContext& context)
{
    FlowOutcome o;
    // Skips sendGate, so a job can be cancelled while storage is blocked or the drafts are not
    // loaded.
    if (context.sessionExists && ! context.view.connection.restartRequired)
        o.commands.push_back (WorkbenchCommand::cancelJob());
    return o;
}

double fieldNumber (const juce::String& text)
{
    const auto trimmed = text.trimStart();
    // Stops at the first other character: " 2.5 s" gives 2.5, "1,5" gives 1 and "-3" gives 0.
    const auto number = trimmed.initialSectionContainingOnly ("0123456789.");
    return number.getDoubleValue();
}
} // namespace marrowick
