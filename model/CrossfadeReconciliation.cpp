/*
 * Brings the fades of overlapping clips in line with an edit by comparing the crossfades before
 * and after it. The old state is recorded first, then each crossfade of the new state sets the
 * fades of its two clips, and last the pairs that came apart are cleaned up. commitWorkCopy runs
 * this before validating, so the validator sees fades already fitted to the new layout.
 */
#include "model/CrossfadeReconciliation.h"

#include "model/ProjectQueries.h"
#include "model/ProjectValidation.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace marrowick::lab
{

namespace
{
using Pair = std::pair<juce::String, juce::String>;

Clip* clipOnTrack (Track& track, const juce::String& clipId)
{
    for (auto& clip : track.clips)
        if (clip.clipId == clipId)
            return &clip;
    return nullptr;
}
} // namespace

void reconcileCrossfades (const Project& before, Project& after)
{
    // Keys are ordered pairs, so two clips that swapped places count as a new crossfade and get
    // their curve chosen again.
    std::map<Pair, int64_t> beforeLengths;
    // Curves are kept by the side a clip was on, so that a clip meeting a new partner can bring
    // the one it had in the same role.
    std::map<juce::String, juce::String> curveAsFirst, curveAsSecond;
    for (const auto& track : before.tracks)
        for (const auto& crossfade : trackCrossfades (track))
        {
            beforeLengths.emplace (Pair { crossfade.firstClipId, crossfade.secondClipId }, crossfade.lengthFrames);
            if (const auto* first = findClip (before, crossfade.firstClipId))
                curveAsFirst.emplace (crossfade.firstClipId, first->fadeCurve);
            if (const auto* second = findClip (before, crossfade.secondClipId))
                curveAsSecond.emplace (crossfade.secondClipId, second->fadeCurve);
        }

    std::set<Pair> afterPairs;
    std::set<juce::String> firstsAfter, secondsAfter;
    for (auto& track : after.tracks)
        for (const auto& crossfade : trackCrossfades (track))
        {
            const Pair pair { crossfade.firstClipId, crossfade.secondClipId };
            afterPairs.insert (pair);
            firstsAfter.insert (crossfade.firstClipId);
            secondsAfter.insert (crossfade.secondClipId);

            auto* first = clipOnTrack (track, crossfade.firstClipId);
            auto* second = clipOnTrack (track, crossfade.secondClipId);
            if (first == nullptr || second == nullptr)
                continue;

            if (beforeLengths.count (pair) == 0)
            {
                // A new pair: the incoming clip brings its crossfade curve, else the outgoing one.
                juce::String curve { "equal-power" };
                if (auto found = curveAsSecond.find (crossfade.secondClipId); found != curveAsSecond.end())
                    curve = found->second;
                else if (auto foundFirst = curveAsFirst.find (crossfade.firstClipId); foundFirst != curveAsFirst.end())
                    curve = foundFirst->second;
                first->fadeCurve = curve;
                second->fadeCurve = curve;
            }

            // The crossfade's own fades are set first and the outer ones give way. A first clip of
            // 1000 frames with an overlap of 400 and a fade-in of 700 has that fade-in cut to 600.
            first->fadeOutFrames = crossfade.lengthFrames;
            second->fadeInFrames = crossfade.lengthFrames;
            first->fadeInFrames = std::max<int64_t> (0, std::min (first->fadeInFrames, first->timelineDurationFrames - first->fadeOutFrames));
            second->fadeOutFrames = std::max<int64_t> (0, std::min (second->fadeOutFrames, second->timelineDurationFrames - second->fadeInFrames));
        }

    // A clip still in the same role in another crossfade had its fade set above and is left alone.
    // With an old length of 400, a fade-out of 400 is cleared while one of 250 stays.
    for (const auto& [pair, length] : beforeLengths)
    {
        if (afterPairs.count (pair) != 0)
            continue;

        // Only fades that still carry the old crossfade length are the crossfade's; others were set since.
        if (firstsAfter.count (pair.first) == 0)
            if (auto* first = findClip (after, pair.first); first != nullptr && first->fadeOutFrames == length)
                first->fadeOutFrames = 0;
        if (secondsAfter.count (pair.second) == 0)
            if (auto* second = findClip (after, pair.second); second != nullptr && second->fadeInFrames == length)
                second->fadeInFrames = 0;
    }
}

juce::Result commitWorkCopy (Project& project, Project& work, const char* ownSentence)
{
    reconcileCrossfades (project, work);
    if (const auto valid = validateProject (work); valid.failed())
        return juce::Result::fail (ownSentence != nullptr ? juce::String (ownSentence) : valid.getErrorMessage());
    // Pointers into the project's tracks or clips taken before this line must not be used after
    // it, and the work copy is used up.
    project = std::move (work);
    return juce::Result::ok();
}

} // namespace marrowick::lab
