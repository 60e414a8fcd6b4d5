/*
 * Computes where the inspector's controls lie and which short texts it shows, from plain values
 * and without touching a component. Painting and hit testing can share one `ContentLayout`, so a
 * click is judged against the same rectangles that were drawn. The layout runs top to bottom, each
 * open section pushing the later ones down, and has to be computed again when the width, the open
 * sections or the insert count change.
 */
#include "lab/channel/InspectorRules.h"

#include "lab/TimelineTexts.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab::inspector
{
const juce::String noTrackText { "Select a track to see its channel." };

ContentLayout layoutContent (int w, bool trackExists, const Sections& open, int insertCount)
{
    ContentLayout l;
    if (! trackExists)
        return l;
    l.placed = true;
    l.header = { 0, 10, w, 52 };
    l.settings = { w - 40, 23, 30, 26 };
    l.mute = { 12, 68, 26, 26 };
    l.solo = { 44, 68, 26, 26 };
    l.eqSwitch = { 80, 68, 52, 26 };
    l.meterStrip = { 12, 106, w - 24, 18 };
    l.level = { 8, 126, w - 16, 22 };
    l.eqHeader = { 0, 158, w, 34 };
    // `y` is the top of the next section. With EQ and inserts open and 3 inserts, the inserts
    // header is at 348, the list at 384 with height 126, the add button at 512 and the pan header
    // at 556.
    int y = 194;
    if (open.eqOpen)
    {
        l.eqPlot = { 12, 194, w - 24, 104 };
        l.openSettings = { 12, 306, w - 24, 30 };
        y = 348;
    }
    l.insertsHeader = { 0, y, w, 34 };
    y += 36;
    if (open.insertsOpen)
    {
        // Rows are 44 apart, less 6 after the last; an empty chain still keeps one row's height,
        // 38.
        l.list = { 12, y, w - 24, std::max (insertCount, 1) * 44 - 6 };
        l.addEffect = { 12, l.list.getBottom() + 2, w - 24, 30 };
        y = l.addEffect.getY() + 44;
    }
    l.panHeader = { 0, y, w, 34 };
    if (open.panOpen)
    {
        l.panRow = { 12, y + 36, w - 24, 44 };
        l.panKnob = { 12, y + 38, 40, 40 };
        l.height = y + 100;
    }
    else
    {
        l.height = y + 46;
    }
    return l;
}

std::optional<Section> sectionAt (const ContentLayout& layout, juce::Point<int> p)
{
    if (! layout.placed)
        return std::nullopt;
    if (layout.eqHeader.contains (p))
        return Section::eq;
    if (layout.insertsHeader.contains (p))
        return Section::inserts;
    if (layout.panHeader.contains (p))
        return Section::pan;
    return std::nullopt;
}

namespace
{
const char* soundWidth (const Project& project, const Track& track)
{
    if (track.clips.empty())
        return "EMPTY";
    // One multichannel sound is enough for STEREO. Clips whose asset is not found are skipped, so
    // a track with only such clips reads MONO.
    for (const auto& clip : track.clips)
        if (const auto* asset = findAsset (project, clip.assetSha256); asset != nullptr && asset->channels > 1)
            return "STEREO";
    return "MONO";
}
} // namespace

juce::String headerSubline (const Project& project, const Track& track)
{
    return timeline::channelName (project, track.trackId, false) + timeline::nameSeparator + soundWidth (project, track);
}

juce::String sectionNote (const Project& project, const Track& track, Section section)
{
    switch (section)
    {
        case Section::eq: return track.channelEq.on ? "ON" : "OFF";
        case Section::inserts:
        {
            const auto n = track.inserts.size();
            if (n == 0)
                return "EMPTY";
            return juce::String ((int) n) + (n == 1 ? " INSERT" : " INSERTS");
        }
        case Section::pan: return soundWidth (project, track);
    }
    return {};
}
} // namespace marrowick::lab::inspector
