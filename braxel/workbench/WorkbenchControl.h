#pragma once

#include <array>
#include <cstddef>

namespace marrowick
{
// The workspace's children whose state the control rules set, each once. The start-up surface and
// the status label are not among them: the overlay and the status line govern those.
enum class WorkbenchControl
{
    // The button row, in its order.
    engine, open, exportIcon, undo, redo, settings,
    navPlay, navBraxel, navLibrary, navLab,
    modeText, modeVariation, modeInpaint, modeContinue,
    generate, cancel,
    transport, stop, keep, exportButton, more, advanced,
    allSounds, recent, favorites, collections, filters, sort, galleryView, listView,
    pagePrevious, pageNext, pageCurrent, pageCount, openInBraxel, volume,
    // The rest of the composer, preview and Library.
    sourceButton, soundButton, classBox, sourceToggle, resultToggle, editSource, review,
    amountField, startField, endField, durationField, candidatesBox,
    promptEditor, promptCounter, recipe, advancedPanel, regionEditor,
    variationSlider, continuationSlider, volumeSlider, seekBar,
    searchEditor, libraryList, emptyLabel, tileCaption,
    setupButton, quickStart, labWorkspace,
    count
};

constexpr int resultTileCount = 4;
constexpr int libraryTileCount = 18;

// An array with one entry per control.
template <typename T>
using PerControl = std::array<T, (size_t) WorkbenchControl::count>;
} // namespace marrowick
