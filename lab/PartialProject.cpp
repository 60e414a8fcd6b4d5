/*
 * Copies the whole project, then rebuilds its track list from the tracks that hold a wanted clip.
 * Tracks and clips keep the project's order, whatever the order of the ids, and a repeated id adds
 * nothing.
 */
#include "lab/PartialProject.h"

#include "model/ProjectQueries.h"

#include <algorithm>
#include <limits>

namespace marrowick::lab
{
Project partialProject (const Project& project, const std::vector<juce::String>& clipIds, bool keepMaster)
{
    Project part = project;
    part.tracks.clear();
    // Reversed extremes, so the first kept clip sets both ends: clips at 100-300 and 250-400 give
    // 100-400.
    int64_t start = std::numeric_limits<int64_t>::max(), end = std::numeric_limits<int64_t>::min();
    const auto wanted = [&clipIds] (const Clip& clip) {
        return std::find (clipIds.begin(), clipIds.end(), clip.clipId) != clipIds.end();
    };
    for (const auto& track : project.tracks)
    {
        auto kept = track;
        kept.clips.clear();
        for (const auto& clip : track.clips)
        {
            if (! wanted (clip))
                continue;
            kept.clips.push_back (clip);
            start = std::min (start, clip.timelineStartFrame);
            end = std::max (end, clipEndFrame (clip));
        }
        if (kept.clips.empty())
            continue;
        kept.mute = false;
        kept.solo = false;
        part.tracks.push_back (std::move (kept));
    }
    if (! keepMaster)
    {
        part.masterGainDb = 0.0;
        part.masterInserts.clear();
        part.masterEq = ChannelEq {};
    }
    // With no clip kept, start and end still hold their extremes, and the range copied from the
    // project must go too.
    if (part.tracks.empty())
        part.renderRange.reset();
    else
        part.renderRange = RenderRange { start, end };
    return part;
}
} // namespace marrowick::lab
