/*
 * Turns key presses, dropped files and source menu picks into plain values: actions, menu entries
 * and commands. Nothing here calls the session or a component, so each result follows from the
 * arguments alone. Both key functions share one test for Ctrl+Return, and the prompt's rule passes
 * that press on as workspaceKey instead of deciding it. The ids sourceMenu gives its entries are
 * the results sourceMenuAction switches on, so the two must change together.
 */
#include "braxel/workbench/WorkbenchInput.h"

#include "braxel/workbench/LibraryListing.h"

namespace marrowick
{
namespace
{
bool isCtrlReturn (const juce::KeyPress& key)
{
    return key.getKeyCode() == juce::KeyPress::returnKey && key.getModifiers().isCtrlDown();
}

bool isWavName (const juce::String& file) { return file.endsWithIgnoreCase (".wav"); }
} // namespace

KeyAction workspaceKeyAction (const juce::KeyPress& key, const KeyContext& context)
{
    // The order of these tests is the rule: an open advanced panel holds back even Ctrl+Return and
    // space, and LAB gets its keys before the shortcuts below are tried.
    if (context.advancedVisible)
        return key.getKeyCode() == juce::KeyPress::escapeKey ? KeyAction::closeAdvanced : KeyAction::notConsumed;
    if (context.mode == WorkbenchMode::lab)
        return KeyAction::passToLab;
    if (isCtrlReturn (key))
    {
        // The set-up button wins over GENERATE, with which it shares its bounds in the layout.
        if (context.setupButtonShowing)
            return KeyAction::clickSetup;
        return context.generateEnabled ? KeyAction::clickGenerate : KeyAction::consumed;
    }
    // While a text field has the focus a space must stay unconsumed, or it could not be typed.
    if (key.getKeyCode() == juce::KeyPress::spaceKey && ! context.typingFocus)
        return context.transportEnabled ? KeyAction::clickTransport : KeyAction::consumed;
    return KeyAction::notConsumed;
}

PromptKeyAction promptKeyAction (const juce::KeyPress& key)
{
    if (key.getModifiers().isCtrlDown() && (key.getKeyCode() == 'Z' || key.getKeyCode() == 'z'))
        return PromptKeyAction::undoPrompt;
    return isCtrlReturn (key) ? PromptKeyAction::workspaceKey : PromptKeyAction::notConsumed;
}

bool acceptsFileDrop (WorkbenchMode mode, const juce::StringArray& files)
{
    if (files.isEmpty())
        return false;
    for (const auto& file : files)
        if (! isWavName (file))
            return false;
    return mode == WorkbenchMode::lab || files.size() == 1;
}

WorkbenchCommand droppedSourceCommand (const juce::String& file) { return WorkbenchCommand::chooseSourceFile (juce::File (file)); }

std::vector<MenuEntry> sourceMenu (const SourceMenuContext& c)
{
    std::vector<MenuEntry> entries {
        { 1, "Choose WAV...", true, false, {} },
        { 2, "Use selected sound", c.soundSelected, false, {} },
        { 3, "Remove source", c.sourcePresent, false, {} },
    };
    if (! c.sourcePresent)
        return entries;
    entries.push_back ({});
    if (c.sourceModelKnown)
    {
        const auto model = c.sourceModelId == "small-music" ? "Music" : "Sound";
        entries.push_back ({ 12, juce::String ("Made with ") + model + ": edits run on it", false, true, {} });
        // Entry 12 only informs: sourceMenuAction has no case for it, so its id would end in the
        // default, which does nothing.
        return entries;
    }
    entries.push_back ({ -1, "MODEL (SOURCE MODEL UNKNOWN)", false, false, {} });
    const bool music = c.optionsModelId == "small-music";
    entries.push_back ({ 10, "Sound", true, ! music, {} });
    entries.push_back ({ 11, c.musicAvailable ? "Music" : "Music - not on this engine", c.musicAvailable, music, {} });
    return entries;
}

SourceMenuAction sourceMenuAction (int result, const juce::String& selectedSoundId)
{
    using K = SourceMenuAction::Kind;
    switch (result)
    {
        case 1: return { K::chooseSourceWav, false, {} };
        case 2:
            // Without a selection the action stays Kind::none, so no command with an empty sound
            // id goes out.
            if (selectedSoundId.isEmpty())
                return {};
            return { K::useSelectedSound, false, { WorkbenchCommand::chooseSourceArtifact (selectedSoundId) } };
        case 3: return { K::removeSource, false, { WorkbenchCommand::clearSource() } };
        case 10: return { K::setMusicModel, false, {} };
        case 11: return { K::setMusicModel, true, {} };
        default: return {};
    }
}

int previousLibraryPage (int page) { return std::max (page - 1, 0); }

// A page already past the end is pulled back to the last one.
int nextLibraryPage (int page, int itemCount) { return std::min (page + 1, lastLibraryPage (itemCount)); }
} // namespace marrowick
