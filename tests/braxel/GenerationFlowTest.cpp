/*
 * Exercises the functions that turn edits, operation switches and generate presses into session
 * commands. A test typically builds a SessionView from a fixture, loads the view's drafts into a
 * GenerationFlow, and calls a function with a context of view, mode and session flag. It then
 * checks both results: the FlowOutcome with its ordered commands and flags, and the changes left
 * in the flow. Drafts have to be loaded first, because until then edits and operation switches
 * send nothing. The flow carries state from call to call, so the order of steps within a test
 * matters.
 */
#include "braxel/workbench/ControlRules.h"
#include "braxel/workbench/GenerationFlow.h"

#include "WorkbenchFixtures.h"

#include <gtest/gtest.h>

using namespace marrowick;
using K = WorkbenchCommand::Kind;

namespace
{
// A flow whose drafts came from a restored view.
GenerationFlow loadedFlow (const SessionView& view, WorkbenchMode mode)
{
    GenerationFlow flow;
    // The mode decides which of the two drafts fills the composer; the other is kept in the flow
    // for its own mode.
    takeRestoredDrafts (flow, view, mode);
    return flow;
}

std::vector<K> kinds (const FlowOutcome& o)
{
    // Order and repeats are preserved, so comparing against a list also checks the sequence and
    // the number of commands.
    std::vector<K> k;
    for (const auto& c : o.commands)
        k.push_back (c.kind);
    return k;
}
} // namespace

TEST (GenerationFlow, RestoredViewLoadsBothDraftsOnce)
{
    auto view = qvtest::readyView();
    // A view can arrive before the session has restored its data. Loading then would set
    // draftsLoaded and lock out the real drafts that come later.
    view.sessionRestored = false;
    view.prompt = "braxel prompt";
    GenerationFlow flow;
    takeRestoredDrafts (flow, view, WorkbenchMode::play);
    EXPECT_FALSE (flow.draftsLoaded) << "views before the restore load no draft";
    EXPECT_EQ (flow.composer.prompt, "");

    view.sessionRestored = true;
    // The two drafts get different values throughout (7.5 s and 2 variants against 3.0 s and 1),
    // so a value taken from the wrong draft shows up.
    view.durationSec = 7.5;
    view.variants = 2;
    view.options.operation = "inpaint";
    view.playRecipe = { "play prompt", 3.0, 1, {} };
    // The stored play recipe asks for "variation" on purpose: the composer must still end up on
    // "text".
    view.playRecipe.options.operation = "variation";
    takeRestoredDrafts (flow, view, WorkbenchMode::play);
    ASSERT_TRUE (flow.draftsLoaded);
    EXPECT_EQ (flow.composer.prompt, "play prompt");
    EXPECT_EQ (flow.composer.lastCommittedPrompt, "play prompt");
    EXPECT_EQ (flow.composer.options.operation, "text") << "PLAY always works with text";
    EXPECT_EQ (flow.composer.playDurationSec, 3.0);
    // PLAY writes its duration with two decimals, while BRAXEL uses one, as "5.3" for 5.26 in the
    // SelectOperation test shows.
    EXPECT_EQ (flow.composer.durationText, "3.00");
    EXPECT_EQ (flow.composer.candidates, 1);
    // The draft of the mode not on screen is loaded in the same call. It comes from the view's own
    // fields, not from playRecipe, and keeps its "inpaint" operation.
    EXPECT_EQ (flow.braxelDraft, (ModeDraft { "braxel prompt", 7.5, 2, view.options }));

    // With draftsLoaded set, a further view leaves the drafts alone. Otherwise each new view would
    // overwrite what the user has changed since the restore.
    auto later = view;
    later.playRecipe.prompt = "changed";
    takeRestoredDrafts (flow, later, WorkbenchMode::play);
    EXPECT_EQ (flow.playDraft.prompt, "play prompt");
}

TEST (GenerationFlow, CommandsAreSentOnlyWhenTheSessionMayTakeThem)
{
    struct Case
    {
        const char* name;
        bool sessionExists, draftsLoaded, restart, blocked;
        SendGate gate;
    };
    // The first row is the working baseline and each other row changes one flag, so a wrong gate
    // points straight at its condition.
    const Case cases[] = {
        { "usable", true, true, false, false, SendGate::send },
        { "no session", false, true, false, false, SendGate::nothing },
        { "drafts not loaded", true, false, false, false, SendGate::nothing },
        { "restart pending", true, true, true, false, SendGate::nothing },
        { "storage blocked", true, true, false, true, SendGate::refreshOnly },
    };
    for (const auto& c : cases)
    {
        auto view = qvtest::readyView();
        view.connection.restartRequired = c.restart;
        // Blocked storage differs from the other stops: the gate is refreshOnly, so the display is
        // still refreshed although no command goes out.
        view.connection.stateWritable = ! c.blocked;
        GenerationFlow flow;
        flow.draftsLoaded = c.draftsLoaded;
        // The third field says whether a session exists. Contexts elsewhere that leave it out
        // behave as if it were true.
        const FlowContext context { view, WorkbenchMode::braxel, c.sessionExists };
        EXPECT_EQ (sendGate (flow, context), c.gate) << c.name;
        const auto gathered = gatherDraft (flow, context);
        const auto pushed = pushOptions (flow, context);
        EXPECT_EQ (gathered.commands.size(), c.gate == SendGate::send ? 1u : 0u) << c.name;
        EXPECT_EQ (pushed.commands.size(), c.gate == SendGate::send ? 1u : 0u) << c.name;
        // Refresh is expected for both send and refreshOnly, which is why this compares against
        // nothing instead of against send.
        EXPECT_EQ (gathered.refresh, c.gate != SendGate::nothing) << c.name;
    }
}

TEST (GenerationFlow, GatherAndPushSendTheDraftOfTheirMode)
{
    const auto view = qvtest::readyView();
    auto flow = loadedFlow (view, WorkbenchMode::braxel);
    flow.composer.prompt = "low drone";
    // The composer keeps one duration per mode but a single candidate count. With 6.0 and 2.0 the
    // commands reveal which duration was read.
    flow.composer.braxelDurationSec = 6.0;
    flow.composer.playDurationSec = 2.0;
    flow.composer.candidates = 3;
    // These three source fields are filled so that the checks below can prove they are blanked in
    // the options sent, while an ordinary setting such as amount passes through.
    flow.composer.options.sourceArtifactId = "x";
    flow.composer.options.sourcePath = "/x.wav";
    flow.composer.options.sourceSha256 = "y";
    flow.composer.options.amount = 0.3;

    auto o = gatherDraft (flow, { view, WorkbenchMode::braxel });
    ASSERT_EQ (o.commands.size(), 1u);
    EXPECT_EQ (o.commands[0], WorkbenchCommand::setPromptDraft ("low drone", 6.0, 3));
    // Gathering also stores the draft in the flow, so the stored copy and the command sent agree.
    EXPECT_EQ (flow.braxelDraft.durationSec, 6.0);

    o = pushOptions (flow, { view, WorkbenchMode::braxel });
    ASSERT_EQ (o.commands.size(), 1u);
    EXPECT_EQ (o.commands[0].kind, K::changeOptions);
    // The text of changeOptions carries the id of a proposed source. A plain options push proposes
    // none, so it is empty.
    EXPECT_EQ (o.commands[0].text, "");
    EXPECT_EQ (o.commands[0].options.sourceArtifactId, "");
    EXPECT_EQ (o.commands[0].options.sourcePath, "");
    EXPECT_EQ (o.commands[0].options.sourceSha256, "");
    EXPECT_EQ (o.commands[0].options.amount, 0.3);

    // In PLAY, prompt, duration, count and options travel together as one draft. That is why
    // gatherDraft and pushOptions both send applyPlayRecipe here, where BRAXEL uses two different
    // commands.
    o = gatherDraft (flow, { view, WorkbenchMode::play });
    ASSERT_EQ (o.commands.size(), 1u);
    EXPECT_EQ (o.commands[0].kind, K::applyPlayRecipe);
    EXPECT_EQ (o.commands[0].draft.durationSec, 2.0);
    EXPECT_EQ (flow.playDraft, o.commands[0].draft);
    o = pushOptions (flow, { view, WorkbenchMode::play });
    EXPECT_EQ (kinds (o), std::vector<K> { K::applyPlayRecipe });
}

TEST (GenerationFlow, SelectOperation)
{
    auto view = qvtest::readyView();
    const auto kept = qvtest::sound ("k", true, true);
    view.libraryItems = { kept };
    view.selectedId = kept.artifactId;
    view.durationSec = 5.26;
    auto flow = loadedFlow (view, WorkbenchMode::braxel);
    // Raised beforehand so that the switch has something to clear. The flow drops its flag and
    // also tells the session, which keeps the two in step.
    flow.selectFirstNewResult = true;
    const FlowContext context { view, WorkbenchMode::braxel };

    // Switching to AUDIO TO AUDIO proposes the selected kept sound as the source.
    auto o = selectOperation (flow, context, "variation");
    EXPECT_TRUE (o.result);
    EXPECT_TRUE (o.refresh && o.relayout);
    EXPECT_EQ (kinds (o), (std::vector<K> { K::setSelectFirstResult, K::changeOptions }));
    EXPECT_FALSE (o.commands[0].flag);
    EXPECT_EQ (o.commands[1].text, kept.artifactId);
    EXPECT_EQ (o.commands[1].options.operation, "variation");
    EXPECT_FALSE (flow.selectFirstNewResult);
    // The operation stays pending until the session's view reports it back; takeEchoedOperation
    // does the clearing.
    EXPECT_EQ (flow.pendingOperation, "variation");

    // The same operation again proposes nothing and leaves the select-first flag to the session.
    o = selectOperation (flow, context, "variation");
    EXPECT_EQ (kinds (o), std::vector<K> { K::changeOptions });
    EXPECT_EQ (o.commands[0].text, "");

    // Back to TEXT TO AUDIO: the preview leaves the source and the selection is sent again.
    flow.composer.options.operation = "inpaint";
    o = selectOperation (flow, context, "text");
    EXPECT_TRUE (o.previewLeavesSource);
    // The order is part of the contract: the select-first flag is dropped, the selection is sent
    // again, and the new options go last.
    EXPECT_EQ (kinds (o), (std::vector<K> { K::setSelectFirstResult, K::selectResult, K::changeOptions }));
    EXPECT_EQ (o.commands[1].text, kept.artifactId);
    EXPECT_EQ (o.commands[2].text, "") << "no source is proposed for text";
    // The view's 5.26 s appears with one decimal in BRAXEL, rounded to 5.3.
    EXPECT_EQ (flow.composer.durationText, "5.3");

    // A sound that is not on disk is not proposed.
    view.libraryItems[0].cached = false;
    // The flow stands on "text" after the previous step, so going to "variation" is a real switch
    // and would propose the selected sound if it were cached.
    const FlowContext notLocal { view, WorkbenchMode::braxel };
    o = selectOperation (flow, notLocal, "variation");
    // Reading the last command works whatever precedes it, since changeOptions closes each list
    // checked above.
    EXPECT_EQ (o.commands.back().text, "");
}

TEST (GenerationFlow, ContinueExtendsTheRegionByFourSecondsUpTo120)
{
    // The new end is the source length plus 4, capped at 120: 10 gives 14, 118 would give 122 and
    // is cut to 120, and 116 lands exactly on the cap.
    for (const auto& [length, end] : std::vector<std::pair<double, double>> { { 10.0, 14.0 }, { 118.0, 120.0 }, { 116.0, 120.0 } })
    {
        auto view = qvtest::readyView();
        view.source = qvtest::sourceOf (length);
        auto flow = loadedFlow (view, WorkbenchMode::braxel);
        // An end of 2.0 beforehand shows that the result is counted from the source length, not
        // from the old end (which would give 6.0).
        flow.composer.options.endSec = 2.0;
        selectOperation (flow, { view, WorkbenchMode::braxel }, "continue");
        EXPECT_EQ (flow.composer.options.endSec, end) << length;
    }
    // Without a source the end stays.
    auto view = qvtest::readyView();
    auto flow = loadedFlow (view, WorkbenchMode::braxel);
    flow.composer.options.endSec = 2.0;
    selectOperation (flow, { view, WorkbenchMode::braxel }, "continue");
    EXPECT_EQ (flow.composer.options.endSec, 2.0);
}

TEST (GenerationFlow, SelectOperationRefusesWithoutDraftsSessionOrStorage)
{
    auto view = qvtest::readyView();
    GenerationFlow flow;
    // Missing drafts refuse the switch quietly, without opening connection recovery, and the
    // composer keeps its operation.
    auto o = selectOperation (flow, { view, WorkbenchMode::braxel }, "inpaint");
    EXPECT_FALSE (o.result);
    EXPECT_FALSE (o.openConnectionRecovery);
    EXPECT_EQ (flow.composer.options.operation, "text");

    // Set by hand to get past the draft check, so that the next refusal comes from the missing
    // session.
    flow.draftsLoaded = true;
    o = selectOperation (flow, { view, WorkbenchMode::braxel, false }, "inpaint");
    EXPECT_FALSE (o.result);
    EXPECT_TRUE (o.commands.empty());

    // Pointers to members let one loop break either condition. Negating the ready value works for
    // both, whichever way round the flag blocks, and the copy of the view keeps the two breaks
    // apart.
    for (auto blocked : { &ConnectionStatus::restartRequired, &ConnectionStatus::libraryFound })
    {
        auto v = view;
        v.connection.*blocked = ! (v.connection.*blocked);
        o = selectOperation (flow, { v, WorkbenchMode::braxel }, "inpaint");
        EXPECT_FALSE (o.result);
        // A connection problem is something the user can act on, so the refusal also asks for the
        // recovery screen; still no command is sent and the operation is unchanged.
        EXPECT_TRUE (o.openConnectionRecovery);
        EXPECT_TRUE (o.commands.empty());
        EXPECT_EQ (flow.composer.options.operation, "text");
    }
}

TEST (GenerationFlow, CanGenerateMovesTextToAudioToAudio)
{
    auto view = qvtest::readyView();
    auto flow = loadedFlow (view, WorkbenchMode::braxel);
    // Despite its name this call can change the flow: starting on text it switches the operation
    // and returns the commands for that, which the caller has to pass on.
    auto o = canGenerate (flow, { view, WorkbenchMode::braxel });
    EXPECT_TRUE (o.result);
    EXPECT_EQ (flow.composer.options.operation, "variation");
    EXPECT_FALSE (o.commands.empty());

    // The flow is already on "variation", so the second call answers yes with nothing to send.
    // Repeated checks do not repeat the switch.
    o = canGenerate (flow, { view, WorkbenchMode::braxel });
    EXPECT_TRUE (o.result);
    EXPECT_TRUE (o.commands.empty());

    EXPECT_FALSE (canGenerate (flow, { view, WorkbenchMode::braxel, false }).result);
    view.connection.engineVerified = false;
    EXPECT_FALSE (canGenerate (flow, { view, WorkbenchMode::braxel }).result);
}

TEST (GenerationFlow, ConfirmationAsksOnlyAfterAnUncertainSubmission)
{
    auto view = qvtest::readyView();
    EXPECT_EQ (confirmGeneration (view), GenerationStart::now);
    // A failed job has a known end, so a new one may start at once. A lost one may still be
    // running, hence the question first.
    view.jobState = "failed";
    EXPECT_EQ (confirmGeneration (view), GenerationStart::now);
    view.jobState = "lost";
    EXPECT_EQ (confirmGeneration (view), GenerationStart::askFirst);
    // The job state is emptied so that submissionUnknown alone has to trigger the question.
    view.jobState = "";
    view.submissionUnknown = true;
    EXPECT_EQ (confirmGeneration (view), GenerationStart::askFirst);

    const auto q = anotherGenerationQuestion();
    EXPECT_EQ (q.title, "Start another generation?");
    EXPECT_EQ (q.buttons, (juce::StringArray { "Generate again", "Cancel" }));
    EXPECT_TRUE (q.body.contains ("may still be running"));
    EXPECT_TRUE (q.body.contains ("additional sounds"));
}

TEST (GenerationFlow, StartGenerationSendsTheModesRequest)
{
    auto view = qvtest::readyView();
    view.braxelResults = { qvtest::sound ("a"), qvtest::sound ("b") };
    auto flow = loadedFlow (view, WorkbenchMode::braxel);
    flow.composer.prompt = "glass shards";
    flow.composer.braxelDurationSec = 5.0;
    flow.composer.playDurationSec = 1.5;
    flow.composer.candidates = 2;
    flow.composer.options.sourcePath = "/x.wav";

    // The last two arguments say whether GENERATE is enabled and whether the setup button is
    // showing in its place.
    auto o = startGeneration (flow, { view, WorkbenchMode::braxel }, true, false);
    EXPECT_TRUE (o.result);
    ASSERT_EQ (kinds (o), (std::vector<K> { K::setSelectFirstResult, K::generate }));
    // Select-first is sent ahead of the request, so the session already knows it when results
    // arrive.
    EXPECT_TRUE (o.commands[0].flag);
    EXPECT_EQ (o.commands[1].text, "glass shards");
    EXPECT_EQ (o.commands[1].durationSec, 5.0);
    EXPECT_EQ (o.commands[1].count, 2);
    EXPECT_EQ (o.commands[1].options.sourcePath, "");
    EXPECT_TRUE (flow.selectFirstNewResult);
    // The ids present at the press are remembered, so that results arriving later can be told
    // apart from the ones already listed.
    EXPECT_EQ (flow.resultIdsAtGenerate, (juce::StringArray { view.braxelResults[0].artifactId, view.braxelResults[1].artifactId }));

    o = startGeneration (flow, { view, WorkbenchMode::play }, true, false);
    ASSERT_EQ (kinds (o), (std::vector<K> { K::setSelectFirstResult, K::generatePlayRecipe }));
    // The same composer now yields 1.5 s instead of 5.0 s, because PLAY reads its own duration;
    // prompt and count are shared.
    EXPECT_EQ (o.commands[1].draft, (ModeDraft { "glass shards", 1.5, 2, flow.composer.options }));

    // Silent stops: GENERATE disabled, a prompt too long, verifying, no session.
    EXPECT_TRUE (startGeneration (flow, { view, WorkbenchMode::braxel }, false, false).commands.empty());
    // The limit is 1000 characters inclusive: 1001 is stopped and 1000 goes through.
    flow.composer.prompt = juce::String::repeatedString ("p", 1001);
    EXPECT_TRUE (startGeneration (flow, { view, WorkbenchMode::braxel }, true, false).commands.empty());
    // Going back to a valid prompt matters for the checks below, which would otherwise stop on the
    // length and prove nothing about session or verifying.
    flow.composer.prompt = juce::String::repeatedString ("p", 1000);
    EXPECT_FALSE (startGeneration (flow, { view, WorkbenchMode::braxel }, true, false).commands.empty());
    EXPECT_TRUE (startGeneration (flow, { view, WorkbenchMode::braxel, false }, true, false).commands.empty());
    auto verifying = view;
    verifying.verifying = true;
    EXPECT_TRUE (startGeneration (flow, { verifying, WorkbenchMode::braxel }, true, false).commands.empty());
}

TEST (GenerationFlow, StartGenerationWithTheSetupButtonShowingGeneratesNothing)
{
    auto view = qvtest::readyView();
    auto flow = loadedFlow (view, WorkbenchMode::braxel);
    // A usable prompt is present, so an empty one cannot be the reason that nothing is generated.
    flow.composer.prompt = "x";

    view.resultsRecoveryPending = true;
    auto o = startGeneration (flow, { view, WorkbenchMode::braxel }, false, true);
    // With results waiting to be recovered the press means connect. The result stays false because
    // no generation was started.
    EXPECT_EQ (kinds (o), std::vector<K> { K::connect });
    EXPECT_FALSE (o.result);

    // While a job is active the same press does not reconnect.
    view.jobActive = true;
    EXPECT_TRUE (startGeneration (flow, { view, WorkbenchMode::braxel }, false, true).commands.empty());

    // The earlier two flags are still set, so this also shows that missing state comes first:
    // recovery opens even with a job active.
    view.connection.stateFound = false;
    o = startGeneration (flow, { view, WorkbenchMode::braxel }, false, true);
    EXPECT_TRUE (o.openConnectionRecovery);
    EXPECT_TRUE (o.commands.empty());
}

TEST (GenerationFlow, PromptEditsAndUndo)
{
    const auto view = qvtest::readyView();
    auto flow = loadedFlow (view, WorkbenchMode::braxel);
    const FlowContext context { view, WorkbenchMode::braxel };
    EXPECT_EQ (promptEdited (flow, context, "a").commands.size(), 1u);
    EXPECT_EQ (promptEdited (flow, context, "ab").commands.size(), 1u);
    EXPECT_TRUE (promptEdited (flow, context, "ab").commands.empty()) << "unchanged text";
    // Each real edit stores the text it replaced: "" before "a", then "a" before "ab". The
    // repeated "ab" adds no entry, so one undo always makes a visible change.
    EXPECT_EQ (flow.composer.promptUndo, (juce::StringArray { "", "a" }));

    auto o = undoPromptEdit (flow, context);
    // Undo alters the prompt from the flow's side, so the flag reports that the text was replaced.
    EXPECT_TRUE (o.promptReplaced);
    EXPECT_EQ (flow.composer.prompt, "a");
    // The 4.0 s and the 4 candidates come from the ready view, loaded with the drafts; undo sends
    // them along unchanged.
    EXPECT_EQ (o.commands[0], WorkbenchCommand::setPromptDraft ("a", 4.0, 4));
    undoPromptEdit (flow, context);
    EXPECT_EQ (flow.composer.prompt, "");
    // With the history empty, undo is a harmless no-op: no command and no replaced flag, however
    // often it is pressed.
    EXPECT_TRUE (undoPromptEdit (flow, context).commands.empty());
    EXPECT_FALSE (undoPromptEdit (flow, context).promptReplaced);

    // Before the drafts are loaded an edit is taken but not remembered or sent.
    GenerationFlow early;
    EXPECT_TRUE (promptEdited (early, context, "typed").commands.empty());
    EXPECT_TRUE (early.composer.promptUndo.isEmpty());
}

TEST (GenerationFlow, FieldsAndBoxesEditTheOptions)
{
    auto view = qvtest::readyView();
    view.source = qvtest::sourceOf (6.0);
    view.customProfiles = { "warm", "bright" };
    auto flow = loadedFlow (view, WorkbenchMode::braxel);
    const FlowContext context { view, WorkbenchMode::braxel };

    flow.composer.options.operation = "continue";
    auto o = endEdited (flow, context, "2.5");
    // For "continue" the field holds the added length, so the stored end is the 6.0 s source plus
    // 2.5. For "inpaint" below, the same text is the end itself.
    EXPECT_EQ (flow.composer.options.endSec, 8.5);
    EXPECT_EQ (o.commands[0].options.endSec, 8.5);
    flow.composer.options.operation = "inpaint";
    endEdited (flow, context, "2.5");
    EXPECT_EQ (flow.composer.options.endSec, 2.5);
    // Text without a number reads as 0.0 instead of being refused.
    startEdited (flow, context, "oops");
    EXPECT_EQ (flow.composer.options.startSec, 0.0);
    amountEdited (flow, context, "0.75");
    EXPECT_EQ (flow.composer.options.amount, 0.75);
    soundClassChosen (flow, context, "kick");
    EXPECT_EQ (flow.composer.options.sampleClass, "kick");
    // AUTO is a label of the box; the options store it as an empty class.
    soundClassChosen (flow, context, "AUTO");
    EXPECT_EQ (flow.composer.options.sampleClass, "");

    o = durationEdited (flow, context, "7.25");
    EXPECT_EQ (o.commands[0], WorkbenchCommand::setPromptDraft ("", 7.25, 4));
    o = candidatesChosen (flow, context, 2);
    EXPECT_EQ (o.commands[0].count, 2);

    GenerationOptions advanced;
    advanced.strength = 0.4;
    advanced.adapterId = "mine";
    advancedApplied (flow, context, advanced);
    // "mine" is not among the view's custom profiles, so the first listed one replaces it. At
    // strength 0.0 no profile is used and the id is emptied.
    EXPECT_EQ (flow.composer.options.adapterId, "warm");
    advanced.strength = 0.0;
    advancedApplied (flow, context, advanced);
    EXPECT_EQ (flow.composer.options.adapterId, "");

    EXPECT_EQ (kinds (cancelPressed (flow, context)), std::vector<K> { K::cancelJob });
    EXPECT_TRUE (cancelPressed (flow, { view, WorkbenchMode::braxel, false }).commands.empty());

    // Reading skips leading spaces and stops at the first character that no longer fits a number:
    // "4.5s" gives 4.5, and "1.2.3" gives 1.2 because of the second point.
    const std::pair<const char*, double> numbers[] = { { "", 0.0 }, { "abc", 0.0 }, { "2.5", 2.5 }, { " 3", 3.0 }, { "4.5s", 4.5 }, { "1.2.3", 1.2 } };
    for (const auto& [text, number] : numbers)
        EXPECT_EQ (fieldNumber (text), number) << text;
}

TEST (GenerationFlow, RecipeChangesApplyOnlyToTextSurfaces)
{
    const auto view = qvtest::readyView();
    auto flow = loadedFlow (view, WorkbenchMode::play);
    GenerationOptions recipe;
    recipe.bpm = 120.0;
    recipe.loop = true;
    auto o = recipeChanged (flow, { view, WorkbenchMode::play }, recipe, 2.0, 1);
    // Options and draft are sent as two steps. In PLAY each carries the whole recipe, so the kind
    // repeats; in BRAXEL they are changeOptions and setPromptDraft.
    EXPECT_EQ (kinds (o), (std::vector<K> { K::applyPlayRecipe, K::applyPlayRecipe }));
    EXPECT_EQ (flow.composer.playDurationSec, 2.0);
    EXPECT_EQ (flow.composer.durationText, "2.00");
    EXPECT_EQ (flow.playDraft.options.bpm, 120.0);
    EXPECT_EQ (flow.playDraft.variants, 1);

    o = recipeChanged (flow, { view, WorkbenchMode::braxel }, recipe, 3.0, 2);
    EXPECT_EQ (kinds (o), (std::vector<K> { K::changeOptions, K::setPromptDraft }));

    // A recipe belongs to text generation, so on a source-based operation it is dropped without
    // any command.
    flow.composer.options.operation = "variation";
    EXPECT_TRUE (recipeChanged (flow, { view, WorkbenchMode::braxel }, recipe, 3.0, 2).commands.empty());
    auto blocked = view;
    blocked.connection.engineVerified = false;
    EXPECT_TRUE (recipeChanged (flow, { blocked, WorkbenchMode::play }, recipe, 3.0, 2).commands.empty());
}

TEST (GenerationFlow, EchoedOperationClearsThePendingOneIntoItsOptions)
{
    auto view = qvtest::readyView();
    auto flow = loadedFlow (view, WorkbenchMode::braxel);
    flow.pendingOperation = "inpaint";
    // A view still showing another operation does not answer the pending one, so it must neither
    // clear it nor bring in its options.
    view.options.operation = "variation";
    EXPECT_FALSE (takeEchoedOperation (flow, view, WorkbenchMode::braxel));

    view.options.operation = "inpaint";
    view.options.amount = 0.2;
    view.options.startSec = 1.5;
    view.options.endSec = 2.5;
    EXPECT_TRUE (takeEchoedOperation (flow, view, WorkbenchMode::braxel));
    EXPECT_EQ (flow.pendingOperation, "");
    EXPECT_EQ (flow.composer.options.startSec, 1.5);
    EXPECT_EQ (flow.composer.options.endSec, 2.5);
    EXPECT_EQ (flow.composer.options.amount, 0.2);

    // Outside BRAXEL the BRAXEL draft takes them.
    flow.pendingOperation = "inpaint";
    view.options.endSec = 3.0;
    EXPECT_TRUE (takeEchoedOperation (flow, view, WorkbenchMode::play));
    EXPECT_EQ (flow.braxelDraft.options.endSec, 3.0);
    // Still 2.5 from the echo before: the composer shows PLAY now and must not take on BRAXEL
    // values.
    EXPECT_EQ (flow.composer.options.endSec, 2.5);
}

// The control rules see the flow as it stands: a switched operation holds GENERATE until the
// session echoes it, and a prompt edit makes undo available.
TEST (GenerationFlow, ControlRulesFollowTheFlow)
{
    auto view = qvtest::readyView();
    auto flow = loadedFlow (view, WorkbenchMode::braxel);
    const FlowContext context { view, WorkbenchMode::braxel };
    promptEdited (flow, context, "rain on tin");
    // The state is a snapshot. describeFlow has to run again after each change to the flow, or
    // generateEnabled judges old values.
    WorkbenchState state = qvtest::loadedState (WorkbenchMode::braxel);
    describeFlow (flow, state);
    EXPECT_TRUE (generateEnabled (view, state));
    EXPECT_TRUE (state.promptUndoAvailable);

    selectOperation (flow, context, "text");
    describeFlow (flow, state);
    EXPECT_FALSE (generateEnabled (view, state));
    // Setting the view's operation plays the part of the session's echo. takeEchoedOperation then
    // clears the pending one, and the next describeFlow lets GENERATE through.
    view.options.operation = "text";
    EXPECT_TRUE (takeEchoedOperation (flow, view, WorkbenchMode::braxel));
    describeFlow (flow, state);
    EXPECT_TRUE (generateEnabled (view, state));
}
