#pragma once

#include "braxel/workbench/LibraryListing.h"
#include "braxel/workbench/WorkbenchLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace marrowick
{
// Draws a sound's waveform thumbnail as bars into an area in a colour (the waveform cache's bar
// drawing in the program); none when there are no peaks to draw.
using DrawPeaks = std::function<void (juce::Graphics&, juce::Rectangle<float> area, juce::Colour colour)>;

// What the composer stage shows, read from the workspace's state.
struct ComposerScene
{
    WorkbenchMode mode = WorkbenchMode::braxel;
    GenerationOptions options;
    std::optional<SoundItem> selected;
    // The selected sound's index among the four tile sounds, or -1.
    int tileIndex = -1;
    bool showsSource = false;
    bool sourceFromRecord = false;
    bool sourceSet = false;
    juce::String sourceTitle;
    double sourceDurationSec = 0.0;
    bool regionEditorShowing = false;
    // The preview holds the selected sound (its key is the selected id) and reports no error.
    bool previewOfSelected = false;
    bool previewFailed = false;
    double previewLengthSec = 0.0;
    double positionSec = 0.0;
    DrawPeaks previewPeaks;
};

// The parts of the workspace layout the stage painting uses.
struct ComposerGeometry
{
    juce::Rectangle<float> modeRow, previewArea, recipeArea;
    juce::Rectangle<int> transportButton, stopButton;
    // CANCEL while it shows at the stage's top right (during a generation); empty otherwise.
    juce::Rectangle<int> cancelButton;
};

// Where the stage's title line, the sound's details and its tempo line go: the title band ends
// left of CANCEL while it shows, so that the details stay readable.
struct StageTextBoxes
{
    juce::Rectangle<float> title, details, tempo;
};
StageTextBoxes stageTextBoxes (const ComposerGeometry& geometry, bool titleAfterLetter);

// Texts of the stage.
juce::String stageTitle (const ComposerScene& scene);
juce::String stageDetails (const SoundItem& sound);     // "4.00 s / 44.1 kHz / STEREO"
juce::String stageTempoText (const SoundItem& sound);   // "120.0 BPM requested / 119.7 measured"
juce::String preciseTimeText (double seconds);           // "mm:ss.cc"
juce::String shortTimeText (double seconds);             // "mm:ss"
// The length the stage's waveform spans: the preview, or for an inpaint or continue source the
// region's end when it lies beyond, at least 0.01 s.
double stageSpanSec (const ComposerScene& scene);
// The audio recipe row's headings for "variation", "inpaint" and "continue"; empty for "text".
juce::StringArray audioRecipeHeadings (const juce::String& operation);

void paintBackdrop (juce::Graphics&, juce::Rectangle<int> bounds);

// The stage's waveform rectangle inside the preview area.
juce::Rectangle<float> composerWaveArea (juce::Rectangle<float> previewArea);

// The composer of PLAY and BRAXEL; returns the waveform rectangle, which the preview's mouse seeks in.
juce::Rectangle<float> paintComposer (juce::Graphics&, const ComposerScene&, const ComposerGeometry&);

// The notice toast at the bottom of a workspace of `bounds`.
void paintNoticeToast (juce::Graphics&, juce::Rectangle<int> bounds, const juce::String& notice);

// The header of the workspace modes.
struct ModeHeaderScene
{
    WorkbenchMode mode = WorkbenchMode::play;
    juce::Rectangle<float> navBar;
    juce::Rectangle<int> engineButton, openButton;
    bool engineReady = false, engineConnected = false;
};
void paintModeHeader (juce::Graphics&, juce::Rectangle<int> bounds, const ModeHeaderScene&);

// The Library header of the LIBRARY mode.
struct LibraryHeaderScene
{
    LibraryFilter filter;
    int itemCount = 0, page = 0;
    juce::Rectangle<float> header, grid, footer, titleBand;
    float pagerY = 0.0f;
    juce::Rectangle<int> previousPageButton, transportButton, volumeButton;
    std::optional<SoundItem> selected;
    double positionSec = 0.0, lengthSec = 0.0;
};
void paintLibraryHeader (juce::Graphics&, juce::Rectangle<int> bounds, const LibraryHeaderScene&);
// The header's scene at the places the layout gives it; the selection and the preview's times are
// the caller's to add.
LibraryHeaderScene libraryHeaderScene (const WorkbenchLayout& layout, const LibraryFilter& filter, int itemCount, int page);

// One row of the Library list.
void paintLibraryRow (juce::Graphics&, const SoundItem& sound, int width, int height, bool selected, const DrawPeaks& peaks);

// The tile colour of a Library sound (orange, stone, yellow, sky by its colour index).
juce::Colour soundTileColour (const juce::String& artifactId);
} // namespace marrowick
