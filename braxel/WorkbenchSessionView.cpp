// The workbench's side of its controller: the hooks it binds, the 20 Hz timer with the start-up
// cover, and refreshControls, which puts the control rules' record onto the children.
#include "braxel/Workbench.h"

#include "session/PromptInfo.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick
{
using visual::Role;
using C = WorkbenchControl;

void Workbench::bindControllerHooks()
{
    WorkbenchHooks h;
    h.refreshControls = [this] { refreshControls(); };
    h.repaint = [this] { repaintWorkspace(); };
    h.relayout = [this] { resized(); };
    h.loadComposer = [this] { loadComposerIntoControls(); };
    h.syncRecipe = [this] { syncRecipe(); };
    h.showPrompt = [this] { prompt.setText (ctl->flow().composer.prompt, false); };
    h.libraryListed = [this] { libraryList.updateContent(); };
    h.thumbnailsReady = [this] {
        refreshTiles();
        repaintWorkspace();
    };
    // The recovery goes first when the workbench does; a view may still come on the way out.
    h.viewTaken = [this] (const SessionView& view) {
        if (recovery != nullptr)
            recovery->sessionViewChanged (view);
    };
    h.openConnectionRecovery = [this] { recovery->showConnectionRecovery(); };
    h.modeChanged = [this] (bool dropFocus) {
        if (dropFocus)
            if (auto* focused = juce::Component::getCurrentlyFocusedComponent(); focused != nullptr && isParentOf (focused))
                focused->giveAwayKeyboardFocus();
        volumeShown = false;
    };
    ctl->bind (std::move (h));
}

void Workbench::applySessionView (const SessionView& newView) { ctl->applySessionView (newView); }

void Workbench::timerCallback() { runTimerStep(); }

void Workbench::runTimerStep()
{
    // 1: the start-up cover.
    if (overlay.active() && isShowing())
    {
        if (const auto step = overlay.tick (ctl->view(), ctl->now(), true))
        {
            if (! overlayFocusAsked)
            {
                // The cover was shown before the window was on screen; it takes the focus once it is.
                overlayFocusAsked = true;
                startup.grabKeyboardFocus();
            }
            // A window the desktop activates only later misses the first request; the cover then
            // takes the focus once its window is the active one (never activating the window itself).
            if (startup.isVisible() && ! startup.hasKeyboardFocus (false))
                if (auto* peer = getPeer(); peer != nullptr && peer->isFocused())
                    startup.grabKeyboardFocus();
            startup.setStage (step->stage, step->elapsedMs, step->text);
            if (step->stage == StartupSurface::hidden)
            {
                startup.giveAwayKeyboardFocus();
                repaintWorkspace();
            }
        }
    }

    // 2: the verification runs' dispatch (nothing runs unless a run was requested).
    if (services.runs != nullptr)
        services.runs->beforeTransport (*this);

    // 3-4: the preview's position (the transport's text is one of the control rules).
    const auto& preview = ctl->preview();
    const double length = preview.lengthSec();
    seekBar->setProgress (length > 0.0 ? juce::jlimit (0.0, 1.0, preview.positionSec() / length) : 0.0);
    seekBar->setOnDarkStage (ctl->mode() != WorkbenchMode::library);

    // 5: the stage clock, the playhead and the Library footer's clock are painted by the workspace
    // itself and move with the preview; it is repainted when anything it paints differs from what
    // it last painted, and not at all while nothing changes.
    refreshControls();
    if (paintRequested != paintedState())
        repaintWorkspace();

    // 6: the preview run's dispatch.
    if (services.runs != nullptr)
        services.runs->afterRefresh (*this);
}

StatusLine Workbench::statusLine() const { return ctl->statusLine(); }

juce::String Workbench::engineStatusText() const { return ctl->engineStatusText(); }

WorkbenchState Workbench::workbenchState() const
{
    auto s = ctl->state();
    s.recipeMessage = recipe->message();
    s.advancedVisible = advancedShown;
    s.volumeSliderShown = volumeShown;
    s.overlayEnded = ! overlay.active();
    return s;
}

void Workbench::refreshControls()
{
    const auto state = workbenchState();
    const auto controls = marrowick::refreshControls (ctl->view(), state);
    applyControls (controls);

    if (controls.recipeFallsBackToSound)
    {
        auto& flow = ctl->flow();
        auto options = flow.composer.options;
        options.modelId = "small-sfx";
        ctl->apply (recipeChanged (flow, ctl->flowContext(), options, flow.composer.durationOf (ctl->mode()), flow.composer.candidates));
    }
}

void Workbench::applyControls (const WorkbenchControls& c)
{
    for (size_t i = 0; i < c.controls.size(); ++i)
    {
        auto* child = control ((C) i);
        if (child == nullptr)
            continue;
        const auto& s = c.controls[i];
        // The caption shows while it has a text (refreshCards); setting it here as well would
        // hide and show it, and repaint it, on every refresh.
        if ((C) i != C::tileCaption)
            child->setVisible (s.visible);
        child->setEnabled (s.enabled);
        if (s.title.isNotEmpty() && child->getTitle() != s.title)
            child->setTitle (s.title);
        if (auto* tip = dynamic_cast<juce::SettableTooltipClient*> (child);
            tip != nullptr && s.tooltip.isNotEmpty() && tip->getTooltip() != s.tooltip)
            tip->setTooltip (s.tooltip);
        if (auto* b = dynamic_cast<juce::Button*> (child))
        {
            b->setToggleState (s.toggled, juce::dontSendNotification);
            if (s.text.isNotEmpty())
                b->setButtonText (s.text);
            if (s.componentId.isNotEmpty() && b->getName() != s.componentId)
            {
                b->setName (s.componentId);
                b->repaint();
            }
        }
        else if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
        {
            // A field the user is typing in keeps what they type, as long as it means the number to show.
            if (s.text.isNotEmpty() && fieldTakesText (editor->getText(), s.text, editor->hasKeyboardFocus (true)))
                editor->setText (s.text, false);
        }
        else if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && s.text.isNotEmpty())
            label->setText (s.text, juce::dontSendNotification);
    }
    for (size_t i = 0; i < resultTiles.size(); ++i)
        resultTiles[i]->setVisible (c.resultTiles[i].visible);
    for (size_t i = 0; i < libraryTiles.size(); ++i)
        libraryTiles[i]->setVisible (c.libraryTiles[i].visible);

    for (auto [slider, range] : { std::pair (&variationSlider, c.variationSlider), std::pair (&continuationSlider, c.continuationSlider) })
    {
        if (slider->getMinimum() != range.minimum || slider->getMaximum() != range.maximum)
            slider->setRange (range.minimum, range.maximum, 0.01);
        slider->setValue (range.value, juce::dontSendNotification);
    }
    regionEditor->setRegion (c.region);
    recipe->setMusicAvailable (c.musicModelEnabled);

    prompt.setReadOnly (c.promptReadOnly);
    const auto counter = PromptInfo::of (ctl->flow().composer.prompt).statusText();
    promptCounter.setText (counter, juce::dontSendNotification);
    promptCounter.setColour (juce::Label::textColourId, visual::colour (c.promptTooLong ? Role::alert : Role::muted));
    if (prompt.getDescription() != counter)
        prompt.setDescription (counter);

    const auto line = statusLine();
    status.setText (line.text, juce::dontSendNotification);
    status.setColour (juce::Label::textColourId, visual::colour (line.warning ? Role::alert : Role::muted));
    status.setVisible (statusLabelVisible (line, ctl->mode()));
    refreshCards();
    refreshTiles();
}

} // namespace marrowick
