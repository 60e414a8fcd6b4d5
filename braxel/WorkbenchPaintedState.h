#pragma once

#include "braxel/workbench/WorkbenchMode.h"
#include "session/GenerationOptions.h"
#include "session/SoundItem.h"
#include "visual/Theme.h"

#include <array>
#include <optional>

namespace marrowick
{
// Everything the workbench paints itself (backdrop, mode header, composer stage or Library header,
// notice toast) as comparable values. The timer repaints the workspace only when this differs from
// what it last asked to be painted, so an idle workspace paints nothing.
struct WorkbenchPaintedState
{
    visual::Theme theme {};
    bool overlayActive = false;
    WorkbenchMode mode {};
    bool promptExpanded = false;
    bool engineReady = false, engineConnected = false;

    // The Library header.
    juce::String libraryTitle;
    int libraryCount = 0, libraryPage = 0;

    // The composer stage; the selection and the preview's times are the Library footer's as well.
    std::optional<SoundItem> selected;
    double positionSec = 0.0, lengthSec = 0.0;
    GenerationOptions options;
    int tileIndex = -1;
    bool showsSource = false, sourceFromRecord = false, sourceSet = false;
    juce::String sourceTitle;
    double sourceDurationSec = 0.0;
    std::array<float, 256> sourcePeaks {};
    bool regionEditorShowing = false, previewOfSelected = false, previewFailed = false;
    // The waveform cache keeps a thumbnail at one place for its life: the address tells it.
    const std::vector<float>* selectedPeaks = nullptr;
    bool cancelShown = false;

    juce::String notice;

    bool operator== (const WorkbenchPaintedState&) const = default;
};

// What the rows of the Library list's page show.
struct LibraryRowsShown
{
    std::vector<SoundItem> sounds;
    std::vector<const std::vector<float>*> peaks;
    juce::String selectedId;

    bool operator== (const LibraryRowsShown&) const = default;
};
} // namespace marrowick
