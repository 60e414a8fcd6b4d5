// The generation flow on the workbench: what each control sends, the composer's controls loaded
// from a draft and GENERATE with its question.
#include "braxel/Workbench.h"

#include "visual/StyledAlert.h"

namespace marrowick
{
using C = WorkbenchControl;

namespace
{
const char* const operations[] = { "text", "variation", "inpaint", "continue" };
} // namespace

void Workbench::connectControls()
{
    juce::Component::SafePointer<Workbench> weak (this);
    const auto ctx = [this] { return flowContext(); };

    prompt.onTextChange = [this, ctx] { apply (promptEdited (flow, ctx(), prompt.getText())); };
    prompt.onFocusChanged = [this] (bool hasFocus) {
        promptExpanded = hasFocus;
        resized();
        repaint();
    };
    row[(size_t) C::undo].onClick = [this, ctx] {
        if (mode == WorkbenchMode::lab)
        {
            lab->undo();
            refreshControls();
            return;
        }
        apply (undoPromptEdit (flow, ctx()));
    };
    row[(size_t) C::redo].onClick = [this] {
        // Shown only in LAB.
        lab->redo();
        refreshControls();
    };
    durationField.onTextChange = [this, ctx] { apply (durationEdited (flow, ctx(), durationField.getText())); };
    candidatesBox.onChange = [this, ctx] { apply (candidatesChosen (flow, ctx(), candidatesBox.getSelectedId())); };
    recipe->onChange = [this, ctx] (const GenerationOptions& options, double seconds, int count) {
        apply (recipeChanged (flow, ctx(), options, seconds, count));
        durationField.setText (flow.composer.durationText, false);
        candidatesBox.setSelectedId (flow.composer.candidates, juce::dontSendNotification);
    };
    classBox.onChange = [this, ctx] { apply (soundClassChosen (flow, ctx(), classBox.getText())); };
    amountField.onTextChange = [this, ctx] { apply (amountEdited (flow, ctx(), amountField.getText())); };
    startField.onTextChange = [this, ctx] { apply (startEdited (flow, ctx(), startField.getText())); };
    endField.onTextChange = [this, ctx] { apply (endEdited (flow, ctx(), endField.getText())); };
    variationSlider.onValueChange = [this] { amountField.setText (juce::String (variationSlider.getValue(), 2), true); };
    continuationSlider.onValueChange = [this] { endField.setText (juce::String (continuationSlider.getValue(), 2), true); };

    advancedPanel->onApply = [this, ctx] (const GenerationOptions& options) {
        apply (advancedApplied (flow, ctx(), options));
        syncRecipe();
        advancedShown = false;
        refreshControls();
    };
    advancedPanel->onClose = [this] {
        advancedShown = false;
        refreshControls();
    };
    row[(size_t) C::advanced].onClick = [this] {
        advancedShown = ! advancedShown;
        if (advancedShown)
        {
            advancedPanel->showOptions (flow.composer.options, ! view.customProfiles.isEmpty());
            advancedPanel->toFront (false);
        }
        refreshControls();
    };

    const C modes[] = { C::modeText, C::modeVariation, C::modeInpaint, C::modeContinue };
    for (int k = 0; k < 4; ++k)
        row[(size_t) modes[k]].onClick = [this, ctx, op = juce::String (operations[k])] {
            apply (selectOperation (flow, ctx(), op));
            syncRecipe();
            loadComposerIntoControls();
        };

    row[(size_t) C::generate].onClick = [this] { confirmGeneration(); };
    setupButton.onClick = [this] { startGeneration(); };
    row[(size_t) C::cancel].onClick = [this, ctx] { apply (cancelPressed (flow, ctx())); };

    const C nav[] = { C::navPlay, C::navBraxel, C::navLibrary, C::navLab };
    for (int i = 0; i < 4; ++i)
        row[(size_t) nav[i]].onClick = [this, i] {
            setWorkspaceMode ((WorkbenchMode) i);
            // The Library is asked for again each time it is chosen.
            if ((WorkbenchMode) i == WorkbenchMode::library)
                send ({ WorkbenchCommand::requestLibrary() });
        };
    row[(size_t) C::settings].onClick = [this] { showSettingsMenu(); };
    row[(size_t) C::engine].onClick = [this] {
        if (storageBlocked (view))
            recovery->showConnectionRecovery();
        else if (session != nullptr)
            session->connect();
    };

    row[(size_t) C::keep].onClick = [this] {
        if (const auto selected = selectedSound (view); selected && session != nullptr)
            session->keepResult (selected->artifactId);
    };
    connectPreviewControls();

    // The tiles, the Library's views and pages, and the menus, keys and choosers.
    connectLibrary();
    connectInput();
    row[(size_t) C::volume].onClick = [this] {
        volumeShown = ! volumeShown;
        refreshControls();
    };
}

FlowContext Workbench::flowContext() const { return { view, mode, session != nullptr }; }

void Workbench::send (const WorkbenchCommands& commands)
{
    if (session != nullptr)
        sendToSession (*session, commands);
}

void Workbench::apply (const FlowOutcome& o)
{
    send (o.commands);
    if (o.openConnectionRecovery)
        recovery->showConnectionRecovery();
    if (o.previewLeavesSource)
    {
        previewShowsSource = previewSourceFromRecord = false;
        preview->unload();
    }
    if (o.promptReplaced)
        prompt.setText (flow.composer.prompt, false);
    if (o.relayout)
        resized();
    if (o.refresh)
    {
        refreshControls();
        repaint();
    }
}

void Workbench::loadComposerIntoControls()
{
    const auto& c = flow.composer;
    if (prompt.getText() != c.prompt)
        prompt.setText (c.prompt, false);
    durationField.setText (c.durationText, false);
    candidatesBox.setSelectedId (c.candidates, juce::dontSendNotification);
    const auto& o = c.options;
    int classId = 1; // AUTO
    for (int i = 0; i < classBox.getNumItems(); ++i)
        if (o.sampleClass.isNotEmpty() && classBox.getItemText (i) == o.sampleClass)
            classId = classBox.getItemId (i);
    classBox.setSelectedId (classId, juce::dontSendNotification);
    syncRecipe();
}

void Workbench::syncRecipe()
{
    const auto& o = flow.composer.options;
    recipe->syncFrom (o, flow.composer.durationOf (mode), flow.composer.candidates);
    // The audio recipe row's fields show the same options at once, as every refresh does.
    const auto fields = numericFieldTexts (o, view.source.duration);
    for (auto [field, text] : { std::pair { &amountField, fields.amount }, { &startField, fields.start }, { &endField, fields.end } })
        if (fieldTakesText (field->getText(), text, field->hasKeyboardFocus (true)))
            field->setText (text, false);
}

void Workbench::confirmGeneration()
{
    if (marrowick::confirmGeneration (view) == GenerationStart::now)
    {
        startGeneration();
        return;
    }
    const auto question = anotherGenerationQuestion();
    auto options = juce::MessageBoxOptions().withTitle (question.title).withMessage (question.body).withAssociatedComponent (this);
    for (const auto& text : question.buttons)
        options = options.withButton (text);
    juce::Component::SafePointer<Workbench> weak (this);
    visual::showStyledAlert (options, [weak] (int result) {
        if (weak != nullptr && result == 1)
            weak->startGeneration();
    });
}

void Workbench::startGeneration()
{
    const auto state = workbenchState();
    apply (marrowick::startGeneration (flow, flowContext(), generateEnabled (view, state), setupButtonVisible (view, state)));
}
} // namespace marrowick
