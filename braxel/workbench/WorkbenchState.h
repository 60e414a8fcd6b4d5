#pragma once

#include "braxel/workbench/WorkbenchMode.h"

namespace marrowick
{
// What the preview holds, as the workspace's rules read it.
struct PreviewStatus
{
    // The selected sound's id, "source:" + a source id, "lab:" + a file path, or empty.
    juce::String key;
    bool showsSource = false;
    // The source shown is the one recorded with the selected result's job, not the draft source.
    bool sourceFromRecord = false;
    bool playing = false;
    bool failed = false;
    double lengthSec = 0.0;
    bool outputDevice = true;  // an audio output is open to play on

    // The preview shows the BRAXEL draft source (the region editor's sound).
    bool showsDraftSource() const { return showsSource && ! sourceFromRecord; }
};

struct LibraryViewState
{
    int filteredCount = 0;
    int page = 0;
    bool listView = false;
    bool recentFilter = false;
    // The search text or the class filter narrows the list.
    bool narrowed = false;
};

struct QuickStartFlags
{
    bool firstRun = false;
    bool pending = false;
    bool completed = false;
    bool requested = false;
};

// The workspace's own state that its control rules read besides the stored session view.
struct WorkbenchState
{
    WorkbenchMode mode = WorkbenchMode::play;
    bool draftsLoaded = false;
    bool sessionExists = true;
    // The current options (in BRAXEL the BRAXEL options; PLAY always works with "text").
    GenerationOptions options;
    // The operation sent to the session and not yet echoed in a view; empty when none.
    juce::String pendingOperation;
    juce::String prompt;
    bool promptUndoAvailable = false;
    // The recipe controls' objection to the current recipe; empty when they accept it.
    juce::String recipeMessage;
    bool advancedVisible = false;
    bool volumeSliderShown = false;
    // The selected result's job has a recorded source.
    bool selectedSourceKnown = false;
    PreviewStatus preview;
    LibraryViewState library;
    int labUndoPosition = 0;
    bool labCanRedo = false;
    bool overlayEnded = false;
    QuickStartFlags quickStart;
};
} // namespace marrowick
