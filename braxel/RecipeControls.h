#pragma once

#include "session/GenerationOptions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace marrowick
{
// The recipe bar of the text composer: class, free or musical length, tempo, root, candidates,
// model and the prompt-tag row. It holds a copy of the recipe, writes every user change into it
// and reports the whole recipe through onChange; loading a recipe reports nothing.
class RecipeControls : public juce::Component
{
public:
    RecipeControls();

    std::function<void (GenerationOptions, double freeDurationSec, int candidates)> onChange;

    void setRecipe (const GenerationOptions& options, double freeDurationSec, int candidates);
    juce::String durationMessage() const;

    // Set by the workspace layout: the tag row is shown (it decides the painted grid lines).
    void setExtrasRowShown (bool shown);
    // Whether the engine offers the music model (the Music item of the model box).
    void setMusicAvailable (bool available);

    const GenerationOptions& options() const { return recipe; }
    double freeDuration() const { return freeDurationSec; }
    int candidates() const { return candidateCount; }

    void paint (juce::Graphics&) override;
    void resized() override;

    // The children, named for the workspace's layout and for tests.
    juce::ComboBox classBox, musicalLengthBox, rootBox, candidatesBox, modelBox, typeBox;
    juce::TextEditor freeLengthField, tempoField, genresField, instrumentsField, moodField;
    juce::Slider lengthSlider, tempoSlider;
    juce::ToggleButton loopToggle { "Loop" }, duoToggle { "Duo" };

private:
    void report();
    void reapply();
    void updateMusicalLengthItems();
    void connectCallbacks();
    bool loopRecipe() const;

    GenerationOptions recipe;
    double freeDurationSec = 4.0;
    int candidateCount = 4;
    bool updating = false;
    bool extrasRowShown = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecipeControls)
};
} // namespace marrowick
