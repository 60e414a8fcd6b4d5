#pragma once

#include "braxel/AdvancedPanel.h"
#include "braxel/P0QuickStart.h"
#include "braxel/RecipeControls.h"
#include "braxel/WorkbenchParts.h"

namespace marrowick
{
// The composer's real widgets in the places the workbench drives: each holds its widget as its
// only child, over its whole bounds, and passes calls and gestures straight through.

// The recipe bar of TEXT TO AUDIO.
class RecipeBar : public RecipeView
{
public:
    RecipeBar();
    void syncFrom (const GenerationOptions& options, double durationSec, int candidates) override;
    juce::String message() const override { return controls.durationMessage(); }
    void setExtrasShown (bool shown) override { controls.setExtrasRowShown (shown); }
    void setMusicAvailable (bool available) override { controls.setMusicAvailable (available); }
    void resized() override { controls.setBounds (getLocalBounds()); }

    RecipeControls controls;
};

// The Advanced card over the whole workspace.
class AdvancedCard : public AdvancedView
{
public:
    AdvancedCard();
    void showOptions (const GenerationOptions& options, bool adaptersAvailable) override;
    void resized() override { panel.setBounds (getLocalBounds()); }

    AdvancedPanel panel;
};

// The first-run card of PLAY.
class QuickStartCard : public QuickStartView
{
public:
    QuickStartCard();
    void setEngineState (bool ready, bool connected) override;
    void resized() override { card.setBounds (getLocalBounds()); }

    P0QuickStart card;
};

// `parts` with the recipe bar, the Advanced card and the quick-start card for every factory of
// those that is not set.
WorkbenchParts withComposerParts (WorkbenchParts parts);
} // namespace marrowick
