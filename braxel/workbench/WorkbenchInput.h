#pragma once

#include "braxel/workbench/SettingsMenu.h"
#include "braxel/workbench/WorkbenchCommand.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick
{
// Where the keyboard focus is, as the workspace's key rule reads it.
struct KeyContext
{
    WorkbenchMode mode = WorkbenchMode::play;
    bool advancedVisible = false;
    // The prompt editor, the duration field, the candidates box or the search editor has the focus.
    bool typingFocus = false;
    bool setupButtonShowing = false;
    bool generateEnabled = false;
    bool transportEnabled = false;
};

// What a key press makes the workspace do.
enum class KeyAction
{
    notConsumed,   // left to others
    closeAdvanced, // the advanced panel's close callback
    passToLab,     // the LAB workspace decides whether it used the key
    clickSetup,
    clickGenerate,
    clickTransport,
    consumed       // taken, nothing happens (Ctrl+Return with GENERATE disabled)
};

KeyAction workspaceKeyAction (const juce::KeyPress& key, const KeyContext& context);

// Keys of the prompt editor, for which the workspace listens: Ctrl+Z the prompt undo, Ctrl+Return
// as on the workspace; every other key is the editor's (notConsumed).
enum class PromptKeyAction { notConsumed, undoPrompt, workspaceKey };
PromptKeyAction promptKeyAction (const juce::KeyPress& key);

// File drops: in LAB one or more files all ending in ".wav", elsewhere exactly one (letter case
// ignored).
bool acceptsFileDrop (WorkbenchMode mode, const juce::StringArray& files);

// What a dropped file outside LAB asks, once the workspace is in BRAXEL and the operation is an
// audio one: the file becomes the source.
WorkbenchCommand droppedSourceCommand (const juce::String& file);

// The source menu ("CHOOSE WAV...").
struct SourceMenuContext
{
    bool soundSelected = false;
    bool sourcePresent = false;
    // The source's model: "small-music", another known id, or empty when unknown.
    juce::String sourceModelId;
    bool sourceModelKnown = false;
    // The options' model id and whether the engine has the music model.
    juce::String optionsModelId;
    bool musicAvailable = false;
};

// Its entries; the section header carries the id -1.
std::vector<MenuEntry> sourceMenu (const SourceMenuContext& context);

// A source menu result as the workspace carries it out.
struct SourceMenuAction
{
    enum class Kind
    {
        none,
        chooseSourceWav,    // the "Choose source WAV" chooser
        useSelectedSound,   // when canGenerate holds: commands (choose the selected sound)
        removeSource,       // commands; the preview stops showing the source, rewinds and loses its key
        setMusicModel       // setMusicModel(flag)
    };

    Kind kind = Kind::none;
    bool flag = false;
    WorkbenchCommands commands;

    bool operator== (const SourceMenuAction&) const = default;
};

SourceMenuAction sourceMenuAction (int result, const juce::String& selectedSoundId);

// The Library's page buttons: "<", ">" and the page-count button.
int previousLibraryPage (int page);
int nextLibraryPage (int page, int itemCount);
} // namespace marrowick
