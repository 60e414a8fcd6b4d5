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
MenuItem item (int id, const juce::String& text, bool enabled = true, bool ticked = false)
{
    MenuItem entry;
    entry.id = id;
    entry.text = text;
    entry.enabled = enabled;
    entry.ticked = ticked;
    return entry;
}

MenuItem separator()
{
    MenuItem entry;
    entry.kind = MenuItem::Kind::separator;
    return entry;
}

MenuItem header (const juce::String& text)
{
    MenuItem entry;
    entry.kind = MenuItem::Kind::header;
    entry.text = text;
    entry.enabled = false;
    return entry;
}

juce::String percentText (double ratio)
{
    return fixedText (ratio * 100.0, 1) + " %";
}

bool allReversed (const Project& project, const std::vector<juce::String>& ids)
{
    return ! ids.empty() && std::all_of (ids.begin(), ids.end(), [&] (const juce::String& id)
                                         {
                                             const auto* clip = findClip (project, id);
                                             return clip != nullptr && isReversed (*clip);
                                         });
}

void appendLoopItems (MenuModel& menu, const Project& project, bool selection)
{
    const bool range = project.renderRange.has_value();
    const bool loopOn = range && loopEnabled (project);
    menu.push_back (separator());
    menu.push_back (item (10, loopOn ? "Loop off" : "Loop on", range || selection));
    menu.push_back (item (11, "Clear loop range", range));
}
} // namespace

MenuModel clipMenu (const Project& project, const ClipMenuFacts& facts)
{
    const auto& ids = project.uiState.selectedClipIds;
    const bool s = ! ids.empty();
    MenuModel menu;
    if (! facts.onClip)
    {
        menu.push_back (header ("TIMELINE"));
        menu.push_back (item (5, "Paste here", facts.clipboardFilled));
        menu.push_back (item (8, "Select all"));
        menu.push_back (item (9, "Set loop to selection", s));
        appendLoopItems (menu, project, s);
        return menu;
    }

    const bool one = ids.size() == 1;
    const Clip* primary = s ? findClip (project, ids.front()) : nullptr;
    const bool tempo = tempoGrid (project).has_value();

    menu.push_back (header (ids.size() < 2 ? juce::String ("CLIP") : juce::String ((int) ids.size()) + " CLIPS"));
    menu.push_back (item (1, "Split at playhead", s));
    menu.push_back (item (2, "Duplicate", s));
    menu.push_back (item (3, "Copy", s));
    menu.push_back (item (4, "Cut", s));
    menu.push_back (item (5, "Paste here", facts.clipboardFilled));
    menu.push_back (separator());
    menu.push_back (item (6, "Pitch / Time...", one));
    if (one && primary != nullptr)
    {
        MenuItem fit;
        fit.kind = MenuItem::Kind::submenu;
        fit.text = "Fit to bars";
        fit.enabled = tempo;
        fit.submenu = fitToBarsItems (project, primary, 20);
        menu.push_back (std::move (fit));
        const auto settings = pitchTimeSettings (*primary);
        menu.push_back (item (30, "Follow tempo", tempo, settings.has_value() && settings->followTempo));
    }
    menu.push_back (item (31, "Reverse", s, allReversed (project, ids)));
    menu.push_back (item (45, "AI: Variation / Inpaint / Continue...", one));
    menu.push_back (item (9, "Set loop to selection", s));
    menu.push_back (separator());
    menu.push_back (item (40, "Bounce in place  (B)", s && facts.idle));
    menu.push_back (item (41, "Bounce in place, mute source tracks", s && facts.idle));
    menu.push_back (item (42, "Render selection", s && facts.idle));
    menu.push_back (item (43, "Float clip for dragging", one));
    menu.push_back (item (44, "Copy clip as file", one));
    menu.push_back (separator());
    menu.push_back (item (7, "Delete", s));
    appendLoopItems (menu, project, s);
    return menu;
}

MenuModel fitToBarsItems (const Project& project, const Clip* clip, int firstId)
{
    MenuModel menu;
    const bool tempo = tempoGrid (project).has_value() && clip != nullptr;
    if (! tempo)
        menu.push_back (header ("SET A PROJECT TEMPO TO FIT TO BARS"));
    const auto ratios = tempo ? fitRatios (project, *clip) : FitRatios {};
    const auto nearest = nearestFitChoice (ratios);
    if (nearest.has_value())
        menu.push_back (item (firstId, "Nearest: " + fitBarLabel (*nearest) + " (" + percentText (*ratios[*nearest]) + ")"));
    else
        menu.push_back (item (firstId, "Nearest bars", false));
    menu.push_back (separator());
    for (size_t i = 0; i < fitBarChoices.size(); ++i)
    {
        const auto id = firstId + 1 + (int) i;
        if (! tempo)
        {
            menu.push_back (item (id, fitBarLabel (i), false));
            continue;
        }
        const auto ratio = *ratios[i];
        const bool inRange = isFitInRange (ratio);
        menu.push_back (item (id, fitBarLabel (i) + "  (" + percentText (ratio) + (inRange ? "" : ", out of range") + ")", inRange));
    }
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
    menu.push_back (header (track.name.toUpperCase()));
    menu.push_back (item (5, "Channel settings...  (E)"));
    menu.push_back (item (6, "Add effect...", (int) track.inserts.size() < maxInsertChainLength));
    menu.push_back (separator());
    menu.push_back (item (7, "Render stem (then drag the track circle out)", clips));
    menu.push_back (item (10, "Float stem for dragging", clips));
    menu.push_back (item (11, "Copy stem as file", clips));
    menu.push_back (item (8, "Export stem...", clips));
    menu.push_back (item (9, "Bounce track in place", clips && ! renderJobRunning));
    menu.push_back (separator());
    menu.push_back (item (1, "Rename track..."));
    menu.push_back (item (2, "Move up", index > 0));
    menu.push_back (item (3, "Move down", index + 1 < (int) project.tracks.size()));
    menu.push_back (separator());
    menu.push_back (item (4, "Remove track"));
    return menu;
}

MenuModel crossfadeCurveMenu (const Project& project, const juce::String& outgoingId, const juce::String& incomingId)
{
    const auto* outgoing = findClip (project, outgoingId);
    const auto* incoming = findClip (project, incomingId);
    if (outgoing == nullptr || incoming == nullptr)
        return {};
    const auto both = [&] (const char* curve) { return outgoing->fadeCurve == curve && incoming->fadeCurve == curve; };
    return { header ("CROSSFADE CURVE"),
             item (1, "Linear (correlated / similar material)", true, both ("linear")),
             item (2, "Equal power (different material)", true, both ("equal-power")),
             item (3, "S-curve", true, both ("s-curve")),
             separator(),
             item (4, "Remove crossfade (cut at its centre)") };
}

MenuModel overlapChoiceMenu (const juce::String& refusal)
{
    return { header (refusal.upToFirstOccurrenceOf (".", false, false).toUpperCase()),
             item (3, "Replace under (cut what is underneath)"),
             item (1, "Place on new track"),
             item (2, "Cancel") };
}

MenuModel trimMenu()
{
    return { item (1, "Trim start to playhead"), item (2, "Trim end to playhead") };
}

const MenuItem* findMenuItem (const MenuModel& menu, int id)
{
    for (const auto& entry : menu)
    {
        if (entry.kind == MenuItem::Kind::item && entry.id == id)
            return &entry;
        if (entry.kind == MenuItem::Kind::submenu)
            if (const auto* inner = findMenuItem (entry.submenu, id))
                return inner;
    }
    return nullptr;
}
} // namespace marrowick::lab
