#pragma once

#include "braxel/workbench/SettingsMenu.h"
#include "braxel/workbench/WorkbenchCommand.h"

namespace marrowick
{
// The sound menu ("more") of the selected sound. Section headers carry the id -1.
std::vector<MenuEntry> soundMenu (const SoundItem& sound);

// What a sound menu result asks, for the copy of the sound taken when the menu opened.
struct SoundMenuAction
{
    enum class Kind
    {
        none,
        keep,         // commands
        exportWav,    // the export chooser for the sound
        moreLikeThis  // BRAXEL, selectOperation("variation"), then, when accepted, commands
    };

    Kind kind = Kind::none;
    WorkbenchCommands commands;

    bool operator== (const SoundMenuAction&) const = default;
};

SoundMenuAction soundMenuAction (int result, const SoundItem& sound);
} // namespace marrowick
