#pragma once

#include "session/GenerationOptions.h"

namespace marrowick
{
enum CommandKind
{
    connectCommand = 0,
    locateEngineCommand = 1,
    repairConnectionCommand = 2,
    setPromptDraftCommand = 3,
    generateCommand = 4,
    cancelJobCommand = 5,
    selectResultCommand = 6,
    keepResultCommand = 7,
    requestLibraryCommand = 8,
    exportResultCommand = 9,
    changeGenerationOptionsCommand = 10,
    chooseSourceFileCommand = 11,
    chooseSourceArtifactCommand = 12,
    clearGenerationSourceCommand = 13,
    applyPlayRecipeCommand = 14,
    setSelectFirstResultCommand = 15,
    selectForPlayCommand = 16,
    bounceFileToLibraryCommand = 21
};

// The choice made in the connection-recovery dialog; the session only carries it to the repair.
struct RepairChoice
{
    juce::File stateDirectory, libraryRoot, runtimeFile, launcherPath;
    juce::String label, detail;
    bool createsNewWorkspace = false;
    juce::String expectedFingerprint;
    juce::File engineFolder;
};

// One request of the UI to the session thread, copied onto its queue.
struct SessionCommand
{
    int kind = connectCommand;
    juce::String text;
    double durationSec = 4.0;
    int count = 4;
    juce::File file;
    GenerationOptions options;
    bool hasOptions = false;
    bool fromPlay = false;
    bool fromLab = false;
    juce::var payload;
    juce::String extraText;
    RepairChoice repairChoice;
    bool discardConfirmed = false;
};
} // namespace marrowick
