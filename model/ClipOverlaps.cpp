#include "model/ClipOverlaps.h"

#include "model/ProjectQueries.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

namespace marrowick::lab
{
namespace
{
const char* const coverSentence = "A clip lies completely over another clip on one track.";
const char* const fadeSentence = "Overlapping clips on one track must crossfade over exactly their overlap.";
const char* const threeSentence = "Three clips overlap at once on one track.";

// Up to three clip indices; three are enough to tell "another one" apart from a given pair.
struct FewClips
{
    std::array<size_t, 3> index {};
    size_t count = 0;
};

// The clips of a track in order of start with the largest end of each stretch of that order, so
// the clips that overlap a range are found in O(log n) each instead of by a walk over the track.
// Clips take part once added.
class StartOrder
{
public:
    explicit StartOrder (const std::vector<Clip>& trackClips) : clips (trackClips), order (clips.size()), place (clips.size())
    {
        std::iota (order.begin(), order.end(), size_t { 0 });
        std::stable_sort (order.begin(), order.end(), [this] (size_t a, size_t b)
                          { return clips[a].timelineStartFrame < clips[b].timelineStartFrame; });
        starts.reserve (order.size());
        for (size_t p = 0; p < order.size(); ++p)
        {
            place[order[p]] = p;
            starts.push_back (clips[order[p]].timelineStartFrame);
        }
        while (leaves < order.size())
            leaves *= 2;
        maxEnd.assign (2 * leaves, absent);
    }

    void add (size_t clip)
    {
        auto node = leaves + place[clip];
        maxEnd[node] = clipEndFrame (clips[clip]);
        for (node /= 2; node >= 1; node /= 2)
            maxEnd[node] = std::max (maxEnd[2 * node], maxEnd[2 * node + 1]);
    }

    void addAll()
    {
        for (size_t i = 0; i < clips.size(); ++i)
            add (i);
    }

    // Up to three added clips that start before `to` and end after `from`.
    FewClips overlapping (int64_t from, int64_t to) const
    {
        FewClips found;
        const auto before = (size_t) (std::lower_bound (starts.begin(), starts.end(), to) - starts.begin());
        collect (1, 0, leaves, before, from, found);
        return found;
    }

private:
    static constexpr int64_t absent = std::numeric_limits<int64_t>::min();

    // Every stretch whose largest end is after `from` holds a clip that qualifies, so the walk only
    // goes down where it finds one (or along the edge of the `before` places).
    void collect (size_t node, size_t low, size_t high, size_t before, int64_t from, FewClips& found) const
    {
        if (low >= before || maxEnd[node] <= from || found.count == found.index.size())
            return;
        if (high - low == 1)
        {
            found.index[found.count++] = order[low];
            return;
        }
        const auto middle = low + (high - low) / 2;
        collect (2 * node, low, middle, before, from, found);
        collect (2 * node + 1, middle, high, before, from, found);
    }

    const std::vector<Clip>& clips;
    std::vector<size_t> order;   // clip indices by start
    std::vector<size_t> place;   // each clip's place in `order`
    std::vector<int64_t> starts; // the starts in that order
    size_t leaves = 1;
    std::vector<int64_t> maxEnd; // a tree over `order`: node 1 is the root, leaves from `leaves` on
};

bool overlap (const Clip& a, const Clip& b)
{
    return clipEndFrame (a) > b.timelineStartFrame && clipEndFrame (b) > a.timelineStartFrame;
}

// The sentence for two overlapping clips (i before j in the track), or nullptr when they form a
// proper crossfade that no third clip enters.
const char* pairFault (const std::vector<Clip>& clips, const StartOrder& everyClip, size_t i, size_t j)
{
    const auto& a = clips[i];
    const auto& b = clips[j];
    const bool aFirst = a.timelineStartFrame <= b.timelineStartFrame;
    const auto& e = aFirst ? a : b;
    const auto& l = aFirst ? b : a;
    if (e.timelineStartFrame == l.timelineStartFrame || clipEndFrame (l) <= clipEndFrame (e))
        return coverSentence;
    const int64_t shared = clipEndFrame (e) - l.timelineStartFrame;
    if (e.fadeOutFrames != shared || l.fadeInFrames != shared)
        return fadeSentence;
    const auto inside = everyClip.overlapping (l.timelineStartFrame, clipEndFrame (e));
    for (size_t k = 0; k < inside.count; ++k)
        if (inside.index[k] != i && inside.index[k] != j)
            return threeSentence;
    return nullptr;
}
} // namespace

juce::Result checkClipOverlaps (const std::vector<Clip>& clips)
{
    // The sentence is that of the first offending pair (i, j), i < j, by i and then by j. A clip
    // makes a proper crossfade with at most two others, one starting before it and one after it (a
    // second one on the same side would lie in the first one's crossfade). So whether a clip has an
    // offending later partner shows among any three of its later partners. Walking the track
    // backwards lets "later" mean "already added".
    StartOrder everyClip (clips), laterClips (clips);
    everyClip.addAll();
    size_t first = clips.size();
    for (size_t i = clips.size(); i-- > 0;)
    {
        const auto partners = laterClips.overlapping (clips[i].timelineStartFrame, clipEndFrame (clips[i]));
        bool offends = false;
        for (size_t k = 0; k < partners.count && ! offends; ++k)
            offends = pairFault (clips, everyClip, i, partners.index[k]) != nullptr;
        if (offends)
            first = i;
        laterClips.add (i);
    }
    if (first == clips.size())
        return juce::Result::ok();
    // At most two partners of `first` pass, so this stops after a few checks of a pair.
    for (size_t j = first + 1; j < clips.size(); ++j)
        if (overlap (clips[first], clips[j]))
            if (const auto* sentence = pairFault (clips, everyClip, first, j))
                return juce::Result::fail (sentence);
    jassertfalse; // cannot happen: `first` was found with an offending partner
    return juce::Result::ok();
}

} // namespace marrowick::lab
