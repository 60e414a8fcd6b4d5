/*
 * Builds the LAB's menus as plain lists of entries, reading the project and changing nothing. Each
 * entry's number is what the handlers in LabMenuResults.cpp switch on, so a number changed here
 * must change there too. Items that cannot apply are mostly kept but disabled, so a menu holds its
 * shape while the project's state varies. The fit-to-bars entries are made in one place and
 * numbered from a caller's first id, which lets the clip menu embed them as a submenu and the FIT
 * button show them alone.
 */
#include "lab/LabMenus.h"

#include "lab/FitToBars.h"
#include "lab/LabTexts.h"
#include "model/ProjectQueries.h"
#include "model/TempoGrid.h"

#include <algorithm>

namespace marrowick::lab
{
namespace
{
// A ratio is shown as a percentage: 1.25 is passed on as 125, with 1 as the number of decimals.
juce::String percentText (double ratio)
{
    return fixedText (ratio * 100.0, 1) + " %";
}

bool allReversed (const Project& project, const std::vector<juce::String>& ids)
{
    // std::all_of is true for an empty range, so without the first test "Reverse" would be ticked
    // with nothing selected. An id whose clip is not found also leaves it unticked.
    return ! ids.empty() && std::all_of (ids.begin(), ids.end(), [&] (const juce::String& id)
                                         {
                                             const auto* clip = findClip (project, id);
                                             return clip != nullptr && isReversed (*clip);
                                         });
}

// Closes both forms of the clip menu. The loop can be switched when a range exists or a selection
// could supply one, while clearing needs an existing range. Without a range the label is "Loop
// on", whatever loopEnabled would answer.
void appendLoopItems (MenuModel& menu, const Project& project, bool selection)
{
    const bool range = project.renderRange.has_value();
    const bool loopOn = range && loopEnabled (project);
    menu.push_back (menuSeparator());
    menu.push_back (menuItem (10, loopOn ? "Loop off" : "Loop on", range || selection));
    menu.push_back (menuItem (11, "Clear loop range", range));
}
} // namespace

MenuModel clipMenu (const Project& project, const ClipMenuFacts& facts)
{
    const auto& ids = project.uiState.selectedClipIds;
    // The items depend on the selection, not on which clip was clicked; facts.onClip only picks
    // between the two menus.
    const bool s = ! ids.empty();
    MenuModel menu;
    if (! facts.onClip)
    {
        menu.push_back (menuHeader ("TIMELINE"));
        menu.push_back (menuItem (5, "Paste here", facts.clipboardFilled));
        menu.push_back (menuItem (8, "Select all"));
        menu.push_back (menuItem (9, "Set loop to selection", s));
        appendLoopItems (menu, project, s);
        return menu;
    }

    const bool one = ids.size() == 1;
    // Can be null even with one clip selected, when the id matches no clip in the project; the
    // items that read the clip are then left out.
    const Clip* primary = s ? findClip (project, ids.front()) : nullptr;
    const bool tempo = tempoGrid (project).has_value();

    // One clip, or none, gives "CLIP"; three give "3 CLIPS".
    menu.push_back (menuHeader (ids.size() < 2 ? juce::String ("CLIP") : juce::String ((int) ids.size()) + " CLIPS"));
    menu.push_back (menuItem (1, "Split at playhead", s));
    menu.push_back (menuItem (2, "Duplicate", s));
    menu.push_back (menuItem (3, "Copy", s));
    menu.push_back (menuItem (4, "Cut", s));
    menu.push_back (menuItem (5, "Paste here", facts.clipboardFilled));
    menu.push_back (menuSeparator());
    menu.push_back (menuItem (6, "Pitch / Time...", one));
    if (one && primary != nullptr)
    {
        // The submenu takes ids 20 and up, the range that handleClipMenuResult turns back into a
        // choice by subtracting 20.
        menu.push_back (menuSubMenu ("Fit to bars", fitToBarsItems (project, primary, 20), tempo));
        const auto settings = pitchTimeSettings (*primary);
        menu.push_back (menuItem (30, "Follow tempo", tempo, settings.has_value() && settings->followTempo));
    }
    menu.push_back (menuItem (31, "Reverse", s, allReversed (project, ids)));
    menu.push_back (menuItem (45, "AI: Variation / Inpaint / Continue...", one));
    menu.push_back (menuItem (9, "Set loop to selection", s));
    menu.push_back (menuSeparator());
    // Bouncing and rendering wait until no background job runs; floating or copying a single clip
    // below does not depend on that.
    menu.push_back (menuItem (40, "Bounce in place  (B)", s && facts.idle));
    menu.push_back (menuItem (41, "Bounce in place, mute source tracks", s && facts.idle));
    menu.push_back (menuItem (42, "Render selection", s && facts.idle));
    menu.push_back (menuItem (43, "Float clip for dragging", one));
    menu.push_back (menuItem (44, "Copy clip as file", one));
    menu.push_back (menuSeparator());
    menu.push_back (menuItem (7, "Delete", s));
    appendLoopItems (menu, project, s);
    return menu;
}

// The entry for choice i gets firstId + 1 + i, because firstId itself is "Nearest". For i = 2 that
// is 23 in the clip menu (firstId 20) and 4 in the FIT menu (firstId 1); taking off firstId gives
// 3 in both.
MenuModel fitToBarsItems (const Project& project, const Clip* clip, int firstId)
{
    MenuModel menu;
    // Also covers a null clip, so the clip is dereferenced below only when this is true.
    const bool tempo = tempoGrid (project).has_value() && clip != nullptr;
    if (! tempo)
        menu.push_back (menuHeader ("SET A PROJECT TEMPO TO FIT TO BARS"));
    const auto ratios = tempo ? fitRatios (project, *clip) : FitRatios {};
    const auto nearest = nearestFitChoice (ratios);
    if (nearest.has_value())
        menu.push_back (menuItem (firstId, "Nearest: " + fitBarLabel (*nearest) + " (" + percentText (*ratios[*nearest]) + ")"));
    else
        menu.push_back (menuItem (firstId, "Nearest bars", false));
    menu.push_back (menuSeparator());
    for (size_t i = 0; i < fitBarChoices.size(); ++i)
    {
        const auto id = firstId + 1 + (int) i;
        // Without a tempo there is no ratio to show, but the choices stay listed, disabled and
        // under their usual ids.
        if (! tempo)
        {
            menu.push_back (menuItem (id, fitBarLabel (i), false));
            continue;
        }
        const auto ratio = *ratios[i];
        // A choice outside the range still shows its percentage, so the user sees why it cannot be
        // picked.
        const bool inRange = isFitInRange (ratio);
        menu.push_back (menuItem (id, fitBarLabel (i) + "  (" + percentText (ratio) + (inRange ? "" : ", out of range") + ")", inRange));
    }
    return menu;
}

MenuModel fitToBarsMenu (const Project& project, const Clip& clip)
{
    MenuModel menu { menuHeader ("FIT TO BARS (PITCH KEPT)") };
    // The loop keeps the returned list alive until it ends, so its entries can be moved out
    // instead of copied.
    for (auto& entry : fitToBarsItems (project, &clip, 1))
        menu.push_back (std::move (entry));
    return menu;
}

MenuModel trackMenu (const Project& project, const juce::String& trackId, bool renderJobRunning)
{
    const auto index = trackIndex (project, trackId);
    if (index < 0)
        return {};
    const auto& track = project.tracks[(size_t) index];
    const bool clips = ! track.clips.empty();
    MenuModel menu;
    menu.push_back (menuHeader (track.name.toUpperCase()));
    menu.push_back (menuItem (5, "Channel settings...  (E)"));
    // Disabled once the chain has reached maxInsertChainLength.
    menu.push_back (menuItem (6, "Add effect...", (int) track.inserts.size() < maxInsertChainLength));
    menu.push_back (menuSeparator());
    menu.push_back (menuItem (7, "Render stem (then drag the track circle out)", clips));
    menu.push_back (menuItem (10, "Float stem for dragging", clips));
    menu.push_back (menuItem (11, "Copy stem as file", clips));
    menu.push_back (menuItem (8, "Export stem...", clips));
    // Of the items that need clips, this is the one that also waits for a running render job.
    menu.push_back (menuItem (9, "Bounce track in place", clips && ! renderJobRunning));
    menu.push_back (menuSeparator());
    menu.push_back (menuItem (1, "Rename track..."));
    // The same limits as swapTrack checks: the first track cannot go up, and with three tracks
    // index 2 cannot go down, as 2 + 1 is not below 3.
    menu.push_back (menuItem (2, "Move up", index > 0));
    menu.push_back (menuItem (3, "Move down", index + 1 < (int) project.tracks.size()));
    menu.push_back (menuSeparator());
    menu.push_back (menuItem (4, "Remove track"));
    return menu;
}

MenuModel crossfadeCurveMenu (const Project& project, const juce::String& outgoingId, const juce::String& incomingId)
{
    const auto* outgoing = findClip (project, outgoingId);
    const auto* incoming = findClip (project, incomingId);
    if (outgoing == nullptr || incoming == nullptr)
        return {};
    // A curve is ticked only when both clips carry it; if one is "linear" and the other "s-curve",
    // no item is ticked.
    const auto both = [&] (const char* curve) { return outgoing->fadeCurve == curve && incoming->fadeCurve == curve; };
    return { menuHeader ("CROSSFADE CURVE"),
             menuItem (1, "Linear (correlated / similar material)", true, both ("linear")),
             menuItem (2, "Equal power (different material)", true, both ("equal-power")),
             menuItem (3, "S-curve", true, both ("s-curve")),
             menuSeparator(),
             menuItem (4, "Remove crossfade (cut at its centre)") };
}

MenuModel overlapChoiceMenu (const juce::String& refusal)
{
    // A refusal such as "Clips overlap. Try again." becomes "CLIPS OVERLAP"; a text without a dot
    // is used whole.
    return { menuHeader (refusal.upToFirstOccurrenceOf (".", false, false).toUpperCase()),
             menuItem (3, "Replace under (cut what is underneath)"),
             menuItem (1, "Place on new track"),
             menuItem (2, "Cancel") };
}

MenuModel trimMenu()
{
    return { menuItem (1, "Trim start to playhead"), menuItem (2, "Trim end to playhead") };
}

MenuModel projectMenu (const juce::File& projectFolder, const juce::String& audioDeviceLine)
{
    // A default-constructed juce::File stands for a project without a folder, which also leaves
    // nothing to reveal.
    const bool saved = projectFolder != juce::File();
    return { menuHeader (saved ? projectFolder.getFileName() : juce::String ("UNSAVED PROJECT")),
             menuItem (1, "New project"),
             menuItem (2, "Open project..."),
             menuItem (3, "Save project"),
             menuItem (4, "Rename project..."),
             menuItem (5, "Reveal project folder", saved),
             menuSeparator(),
             menuItem (6, "Fit project in view"),
             menuHeader ("AUDIO: " + audioDeviceLine) };
}

MenuModel renderedSoundMenu()
{
    // The ids are those of handleRenderedSoundResult, where 1 and 2 share the offer callback with
    // modes 0 and 1.
    return { menuItem (1, "Float for dragging"), menuItem (2, "Copy as file"), menuItem (3, "Send to BRAXEL"),
             menuItem (4, "Bounce to Library") };
}
} // namespace marrowick::lab
