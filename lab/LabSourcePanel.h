#pragma once

#include "lab/LabSourceList.h"
#include "lab/SourceRules.h"
#include "lab/WorkspacePanels.h"

namespace marrowick::lab
{
// The floating ADD SOUND card: CREATE (describe a sound and generate candidates), LIBRARY (kept
// sounds, searchable by class), FILES (the chooser) and RENDERS (this project's renders). It is
// moved by its title band and resized by its corner; it reports everything by callback.
class LabSourcePanel final : public LabSoundPanel
{
public:
    enum Tab { create = 0, library = 1, files = 2, renders = 3 };

    LabSourcePanel();
    ~LabSourcePanel() override;

    void showFirstTab() override { chooseTab (create); }
    void chooseTab (int tab);
    int tab() const { return mode; }

    void setGenerationStatus (const LabGenerationStatus& status) override;
    void setLibraryItems (const std::vector<SourceItem>& items) override;
    void setRenderItems (const std::vector<SourceItem>& items) override;
    void setKnownTempo (double bpm) override;
    bool placedByUser() const override { return userPlaced; }
    // As a drag or a resize of the panel sets it, and a double-click on its title band clears it.
    void setPlacedByUser (bool placed) { userPlaced = placed; }

    // The form as the controls hold it, the request it makes, and GENERATE's state.
    SourceForm form() const;
    const GenerateButtonState& generateState() const { return button; }
    void refreshGenerate();
    void generatePressed();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void lookAndFeelChanged() override;

    // The controls, for the page's tests.
    juce::TextButton createTab { "CREATE" }, libraryTab { "LIBRARY" }, filesTab { "FILES" }, rendersTab { "RENDERS" };
    juce::TextButton closeButton { "X" }, generateButton { "GENERATE" }, cancelButton { "CANCEL" };
    juce::TextButton settingsButton { "SETTINGS +" }, chooseButton { "CHOOSE WAV FILES..." };
    juce::Label promptCount;
    juce::TextEditor promptField, durationField, tempoField, seedField, searchField;
    juce::ComboBox typeBox, modelBox, classBox, candidatesBox, rootBox, loopLengthBox, classFilter;
    juce::ToggleButton loopToggle { "Loop" };
    juce::Slider profileSlider;
    LabSourceList libraryList { "No Library sounds match. Keep sounds in BRAXEL or PLAY to build your Library." };
    LabSourceList rendersList { "No renders yet. RENDER NEW bounces the timeline into this project." };

private:
    class Corner;
    bool inTitleBand (juce::Point<int> p) const { return p.x >= 0 && p.x < getWidth() - 70 && p.y >= 0 && p.y < 50; }
    void filterLibrary();
    void bindLists();

    juce::ComponentBoundsConstrainer limits;
    juce::ComponentDragger dragger;
    std::unique_ptr<Corner> corner;
    bool userPlaced = false, settingsOpen = false, dragging = false;
    int mode = create;
    double knownTempo = 0.0;
    bool tempoKnown = false;
    LabGenerationStatus status;
    GenerateButtonState button;
    std::vector<SourceItem> libraryItems;
    juce::StringArray libraryClassList;
};
} // namespace marrowick::lab
