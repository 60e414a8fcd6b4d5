/*
 * Puts the composer's three widgets into the views the workbench drives and offers them as default
 * factories. Each constructor makes the widget visible and forwards its callbacks to the view's
 * own, while calls from the workbench go down to the widget. The view's callback is looked up when
 * the gesture happens, so an owner may set or replace it after construction, and a gesture without
 * one does nothing.
 */
#include "braxel/WorkbenchComposerParts.h"

namespace marrowick
{
RecipeBar::RecipeBar()
{
    // The bar never takes a click itself; its child controls still do.
    setInterceptsMouseClicks (false, true);
    addAndMakeVisible (controls);
    controls.onChange = [this] (GenerationOptions options, double seconds, int candidates) {
        if (onChange)
            onChange (options, seconds, candidates);
    };
}

void RecipeBar::syncFrom (const GenerationOptions& options, double durationSec, int candidates)
{
    controls.setRecipe (options, durationSec, candidates);
}

AdvancedCard::AdvancedCard()
{
    setWantsKeyboardFocus (false);
    addAndMakeVisible (panel);
    panel.onApply = [this] (GenerationOptions options) {
        if (onApply)
            onApply (options);
    };
    panel.onClose = [this] {
        if (onClose)
            onClose();
    };
}

void AdvancedCard::showOptions (const GenerationOptions& options, bool adaptersAvailable)
{
    // Shown first, so that the panel can take the keyboard focus as it opens.
    setVisible (true);
    toFront (false);
    panel.showFor (options, adaptersAvailable);
}

QuickStartCard::QuickStartCard()
{
    // The wrapper repeats the widget's title, which is what accessibility clients read.
    setTitle (card.getTitle());
    addAndMakeVisible (card);
    card.onBrowse = [this] {
        if (onBrowse)
            onBrowse();
    };
    card.onReconnect = [this] {
        if (onReconnect)
            onReconnect();
    };
}

void QuickStartCard::setEngineState (bool ready, bool connected)
{
    card.setEngineState (ready, connected);
    // Follows `ready` alone: an engine that is connected but not ready still shows the button.
    card.reconnectButton.setVisible (! ready);
}

WorkbenchParts withComposerParts (WorkbenchParts parts)
{
    // A factory the caller has set is kept, so one part can be replaced while the other two get
    // their defaults.
    if (! parts.makeRecipe)
        parts.makeRecipe = [] { return std::make_unique<RecipeBar>(); };
    if (! parts.makeAdvanced)
        parts.makeAdvanced = [] { return std::make_unique<AdvancedCard>(); };
    if (! parts.makeQuickStart)
        parts.makeQuickStart = [] { return std::make_unique<QuickStartCard>(); };
    return parts;
}
} // namespace marrowick
