#pragma once

#include "braxel/workbench/WorkbenchCommand.h"
#include "braxel/workbench/WorkbenchState.h"

namespace marrowick
{
// What the composer's controls hold: the prompt with its undo list, the length of each mode, the
// candidate count and the current options.
struct Composer
{
    juce::String prompt;
    juce::String lastCommittedPrompt;
    juce::StringArray promptUndo;
    double playDurationSec = 4.0;
    double braxelDurationSec = 4.0;
    int candidates = 4;
    GenerationOptions options;
    // The duration field's text.
    juce::String durationText { "4.0" };

    double durationOf (WorkbenchMode mode) const { return mode == WorkbenchMode::play ? playDurationSec : braxelDurationSec; }
    void setDurationOf (WorkbenchMode mode, double seconds);
};

// The generation side of the workspace: the composer, one draft for PLAY and one for BRAXEL, the
// operation the session has not confirmed yet, and what GENERATE remembered.
struct GenerationFlow
{
    Composer composer;
    ModeDraft playDraft, braxelDraft;
    bool draftsLoaded = false;
    juce::String pendingOperation;
    bool selectFirstNewResult = false;
    juce::StringArray resultIdsAtGenerate;

    ModeDraft& draftOf (WorkbenchMode mode) { return mode == WorkbenchMode::play ? playDraft : braxelDraft; }
};

// What the workspace reads besides its flow.
struct FlowContext
{
    const SessionView& view;
    WorkbenchMode mode = WorkbenchMode::play;
    bool sessionExists = true;
};

// What the workspace must do after a flow step, besides the commands.
struct FlowOutcome
{
    bool result = false;
    bool openConnectionRecovery = false;
    bool refresh = false;
    bool relayout = false;
    // The preview stops showing a source and its key is cleared.
    bool previewLeavesSource = false;
    // The prompt editor takes the composer's prompt without a change notification.
    bool promptReplaced = false;
    WorkbenchCommands commands;
};

// Whether the flow may send: never without a session, before the drafts are loaded or while a
// restart is pending; with blocked storage the controls only refresh.
enum class SendGate
{
    nothing,
    refreshOnly,
    send
};
SendGate sendGate (const GenerationFlow& flow, const FlowContext& context);

// Copies what the control rules read of the flow into their state: drafts loaded, the current
// options, the pending operation, the prompt and whether it can be undone.
void describeFlow (const GenerationFlow& flow, WorkbenchState& state);

// The draft of a mode as the composer holds it.
ModeDraft draftFromComposer (const Composer& composer, WorkbenchMode mode);

// Puts a draft into the composer: in PLAY the operation becomes "text".
void loadDraftIntoControls (Composer& composer, const ModeDraft& draft, WorkbenchMode mode);

// The first view that reports the session restored: both drafts are taken from it and the
// current mode's draft is loaded. Later calls change nothing.
void takeRestoredDrafts (GenerationFlow& flow, const SessionView& view, WorkbenchMode mode);

// Clears the pending operation once a view's BRAXEL draft carries it, taking its amount and
// region into the options it belongs to; true when it did.
bool takeEchoedOperation (GenerationFlow& flow, const SessionView& view, WorkbenchMode mode);

// The composer becomes the current mode's draft and is sent.
FlowOutcome gatherDraft (GenerationFlow& flow, const FlowContext& context);

// The current options are sent, without source fields (the session fills them).
FlowOutcome pushOptions (GenerationFlow& flow, const FlowContext& context);

// Switches the BRAXEL operation; a switch to an audio operation proposes the selected sound as
// the source, a switch to CONTINUE extends the region by 4 s.
FlowOutcome selectOperation (GenerationFlow& flow, const FlowContext& context, const juce::String& operation);

// Whether a source may be chosen or a generation started now; choosing a source moves a text
// generation to AUDIO TO AUDIO.
FlowOutcome canGenerate (GenerationFlow& flow, const FlowContext& context);

// GENERATE's click starts at once unless an earlier submission may still be running.
enum class GenerationStart
{
    now,
    askFirst
};
GenerationStart confirmGeneration (const SessionView& view);

struct QuestionText
{
    juce::String title, body;
    juce::StringArray buttons;
};
// The question before another generation; its answer 1 ("Generate again") starts it.
QuestionText anotherGenerationQuestion();

// The generation itself. `generateIsEnabled` and `setupIsShowing` are the control rules' verdicts.
FlowOutcome startGeneration (GenerationFlow& flow, const FlowContext& context, bool generateIsEnabled, bool setupIsShowing);

// The composer's controls.
FlowOutcome promptEdited (GenerationFlow& flow, const FlowContext& context, const juce::String& text);
FlowOutcome undoPromptEdit (GenerationFlow& flow, const FlowContext& context);
FlowOutcome durationEdited (GenerationFlow& flow, const FlowContext& context, const juce::String& fieldText);
FlowOutcome candidatesChosen (GenerationFlow& flow, const FlowContext& context, int candidates);
FlowOutcome recipeChanged (GenerationFlow& flow, const FlowContext& context, const GenerationOptions& options,
                           double durationSec, int candidates);
FlowOutcome soundClassChosen (GenerationFlow& flow, const FlowContext& context, const juce::String& itemText);
FlowOutcome amountEdited (GenerationFlow& flow, const FlowContext& context, const juce::String& fieldText);
FlowOutcome startEdited (GenerationFlow& flow, const FlowContext& context, const juce::String& fieldText);
// In CONTINUE the field holds the added length; the end is the source's length plus it.
FlowOutcome endEdited (GenerationFlow& flow, const FlowContext& context, const juce::String& fieldText);
// The advanced panel's options; a custom strength uses the first adapter the engine lists.
FlowOutcome advancedApplied (GenerationFlow& flow, const FlowContext& context, const GenerationOptions& options);
FlowOutcome cancelPressed (const GenerationFlow& flow, const FlowContext& context);

// A field's number: its leading decimal number, 0 for an empty or unreadable text.
double fieldNumber (const juce::String& text);
} // namespace marrowick
