// The generation flow on the workbench: what each control hands the controller's flow, the
// composer's controls loaded from a draft and GENERATE with its question.
#include "braxel/Workbench.h"

#include "visual/StyledAlert.h"

namespace marrowick
{
using C = WorkbenchControl;

namespace
{
// Carries edits between the generation controls and the controller's flow, in both directions. A
// control's callback passes the current flow, a fresh context and the new value to a flow
// function, and apply takes the outcome. The other way, loadComposerIntoControls and syncRecipe
// write the composer's values into the controls without notifications, so that a refresh does not
// come back as an edit. GENERATE passes through confirmGeneration, which may ask first, and ends
// in startGeneration.
const char* const operations[] = { "text", "variation", "inpaint", "continue" };
} // namespace

void Workbench::connectControls()
{
    auto& c = *ctl;
    // A lambda rather than a stored value: the callbacks run long after the wiring, and each needs
    // the context as it is at that moment. They also hold c by reference, so the controller must
    // outlive them.
    const auto ctx = [&c] { return c.flowContext(); };

    prompt.onTextChange = [this, &c, ctx] { c.apply (promptEdited (c.flow(), ctx(), prompt.getText())); };
    prompt.onFocusChanged = [this] (bool hasFocus) {
        promptExpanded = hasFocus;
        resized();
        repaint();
    };
    row[(size_t) C::undo].onClick = [this, &c, ctx] {
        if (c.mode() == WorkbenchMode::lab)
        {
            lab->undo();
            refreshControls();
            return;
        }
        c.apply (undoPromptEdit (c.flow(), ctx()));
    };
    row[(size_t) C::redo].onClick = [this] {
        // Shown only in LAB.
        lab->redo();
        refreshControls();
    };
    durationField.onTextChange = [this, &c, ctx] { c.apply (durationEdited (c.flow(), ctx(), durationField.getText())); };
    candidatesBox.onChange = [this, &c, ctx] { c.apply (candidatesChosen (c.flow(), ctx(), candidatesBox.getSelectedId())); };
    recipe->onChange = [this, &c, ctx] (const GenerationOptions& options, double seconds, int count) {
        // The flow is updated first, then the two fields are filled from it rather than from the
        // arguments, so they show what the flow accepted. Both writes are silent, or they would
        // run their own edit callbacks.
        c.apply (recipeChanged (c.flow(), ctx(), options, seconds, count));
        durationField.setText (c.flow().composer.durationText, false);
        candidatesBox.setSelectedId (c.flow().composer.candidates, juce::dontSendNotification);
    };
    classBox.onChange = [this, &c, ctx] { c.apply (soundClassChosen (c.flow(), ctx(), classBox.getText())); };
    amountField.onTextChange = [this, &c, ctx] { c.apply (amountEdited (c.flow(), ctx(), amountField.getText())); };
    startField.onTextChange = [this, &c, ctx] { c.apply (startEdited (c.flow(), ctx(), startField.getText())); };
    endField.onTextChange = [this, &c, ctx] { c.apply (endEdited (c.flow(), ctx(), endField.getText())); };
    // The slider only writes text, with notification on, so the field's onTextChange does the edit
    // and typing and sliding share one path. A value of 0.456 arrives as "0.46".
    variationSlider.onValueChange = [this] { amountField.setText (juce::String (variationSlider.getValue(), 2), true); };
    continuationSlider.onValueChange = [this] { endField.setText (juce::String (continuationSlider.getValue(), 2), true); };

    advancedPanel->onApply = [this, &c, ctx] (const GenerationOptions& options) {
        c.apply (advancedApplied (c.flow(), ctx(), options));
        syncRecipe();
        advancedShown = false;
        refreshControls();
    };
    advancedPanel->onClose = [this] {
        advancedShown = false;
        refreshControls();
    };
    row[(size_t) C::advanced].onClick = [this, &c] {
        if (advancedShown)
            hideAdvancedPanel();
        else
            showAdvancedPanel (c.flow().composer.options);
    };

    // Must keep the order of operations: k = 1 pairs modeVariation with "variation". The name is
    // copied into each callback because k is gone when the click comes.
    const C modes[] = { C::modeText, C::modeVariation, C::modeInpaint, C::modeContinue };
    for (int k = 0; k < 4; ++k)
        row[(size_t) modes[k]].onClick = [this, &c, ctx, op = juce::String (operations[k])] {
            c.apply (selectOperation (c.flow(), ctx(), op));
            syncRecipe();
            loadComposerIntoControls();
        };

    row[(size_t) C::generate].onClick = [this] { confirmGeneration(); };
    // Goes straight to startGeneration, without the question that GENERATE may ask.
    setupButton.onClick = [this] { startGeneration(); };
    row[(size_t) C::cancel].onClick = [&c, ctx] { c.apply (cancelPressed (c.flow(), ctx())); };

    // The index is cast to WorkbenchMode, so this order has to match the enum's values; reordering
    // either sends buttons to the wrong workspace.
    const C nav[] = { C::navPlay, C::navBraxel, C::navLibrary, C::navLab };
    for (int i = 0; i < 4; ++i)
        row[(size_t) nav[i]].onClick = [&c, i] {
            c.setWorkspaceMode ((WorkbenchMode) i);
            // The Library is asked for again each time it is chosen.
            if ((WorkbenchMode) i == WorkbenchMode::library)
                c.send ({ WorkbenchCommand::requestLibrary() });
        };
    row[(size_t) C::settings].onClick = [this] { showSettingsMenu(); };
    row[(size_t) C::engine].onClick = [&c] { c.connectEngine(); };
    row[(size_t) C::keep].onClick = [&c] { c.keepSelected(); };
    connectPreviewControls();

    // The tiles, the Library's views and pages, and the menus, keys and choosers.
    connectLibrary();
    connectInput();
    row[(size_t) C::volume].onClick = [this] {
        volumeShown = ! volumeShown;
        refreshControls();
    };
}

void Workbench::loadComposerIntoControls()
{
    const auto& c = ctl->flow().composer;
    if (prompt.getText() != c.prompt)
        prompt.setText (c.prompt, false);
    durationField.setText (c.durationText, false);
    candidatesBox.setSelectedId (c.candidates, juce::dontSendNotification);
    const auto& o = c.options;
    // An empty class, or one the box does not list, stays at AUTO. If the class equals the text of
    // an item with id 3, classId becomes 3; the loop does not stop early, so the last of several
    // equal items would win.
    int classId = 1; // AUTO
    for (int i = 0; i < classBox.getNumItems(); ++i)
        if (o.sampleClass.isNotEmpty() && classBox.getItemText (i) == o.sampleClass)
            classId = classBox.getItemId (i);
    classBox.setSelectedId (classId, juce::dontSendNotification);
    syncRecipe();
}

void Workbench::showAdvancedPanel (const GenerationOptions& options)
{
    advancedShown = true;
    advancedPanel->showOptions (options, ! ctl->view().customProfiles.isEmpty());
    // false brings the panel forward without giving it the keyboard focus.
    advancedPanel->toFront (false);
    refreshControls();
}

void Workbench::hideAdvancedPanel()
{
    advancedShown = false;
    refreshControls();
}

void Workbench::syncRecipe()
{
    const auto& composer = ctl->flow().composer;
    const auto& o = composer.options;
    recipe->syncFrom (o, composer.durationOf (ctl->mode()), composer.candidates);
    // The audio recipe row's fields show the same options at once, as every refresh does.
    const auto fields = numericFieldTexts (o, ctl->view().source.duration);
    // The helper decides from the old text, the new text and the focus whether a field is
    // rewritten; hasKeyboardFocus (true) also counts a focused child component. The write is
    // silent, so it does not reach amountEdited, startEdited or endEdited.
    for (auto [field, text] : { std::pair { &amountField, fields.amount }, { &startField, fields.start }, { &endField, fields.end } })
        if (fieldTakesText (field->getText(), text, field->hasKeyboardFocus (true)))
            field->setText (text, false);
}

void Workbench::confirmGeneration()
{
    // The namespace is spelled out because inside the class the plain name finds this member
    // function, which takes no arguments.
    if (marrowick::confirmGeneration (ctl->view()) == GenerationStart::now)
    {
        startGeneration();
        return;
    }
    const auto question = anotherGenerationQuestion();
    auto options = juce::MessageBoxOptions().withTitle (question.title).withMessage (question.body).withAssociatedComponent (this);
    for (const auto& text : question.buttons)
        options = options.withButton (text);
    // The answer comes through a callback, by which time the workbench may have been deleted; the
    // SafePointer is then null and nothing happens. Only result 1 starts a generation.
    juce::Component::SafePointer<Workbench> weak (this);
    visual::showStyledAlert (options, [weak] (int result) {
        if (weak != nullptr && result == 1)
            weak->startGeneration();
    });
}

void Workbench::startGeneration()
{
    const auto state = workbenchState();
    const auto& view = ctl->view();
    // Whether generating is enabled and whether setup shows are worked out here, not when GENERATE
    // was pressed, because the view can change while the question is open.
    ctl->apply (marrowick::startGeneration (ctl->flow(), ctl->flowContext(), generateEnabled (view, state), setupButtonVisible (view, state)));
}
} // namespace marrowick
