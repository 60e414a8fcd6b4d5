/*
 * Builds the menu of one sound and turns the chosen id back into an action, so the ids 1 to 3 must
 * mean the same in both functions.
 */
#include "braxel/workbench/SoundMenu.h"

#include "braxel/workbench/LibraryOrder.h"

namespace marrowick
{
std::vector<MenuEntry> soundMenu (const SoundItem& sound)
{
    const auto checks = sound.qualityFlags.isEmpty() ? juce::String ("no flags") : sound.qualityFlags.joinIntoString (", ");
    return {
        { -1, soundDisplayName (sound), false, false, {} },
        { 1, "Keep", ! sound.kept, false, {} },
        { 2, "Export WAV", true, false, {} },
        { 3, "More like this / Audio to Audio", true, false, {} },
        { -1, "Audio checks: " + checks, false, false, {} },
    };
}

SoundMenuAction soundMenuAction (int result, const SoundItem& sound)
{
    using K = SoundMenuAction::Kind;
    switch (result)
    {
        case 1: return { K::keep, { WorkbenchCommand::keepResult (sound.artifactId) } };
        // No command yet: the destination is known only after the export chooser.
        case 2: return { K::exportWav, {} };
        case 3: return { K::moreLikeThis, { WorkbenchCommand::chooseSourceArtifact (sound.artifactId) } };
        // Headers (-1) and a dismissed menu (0) end here with Kind::none.
        default: return {};
    }
}
} // namespace marrowick
