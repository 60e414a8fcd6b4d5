#include "model/ClipOverlaps.h"
#include "model/ProjectQueries.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

using namespace marrowick::lab;

namespace
{
// The rule as first written, pair by pair with a walk over all clips for each crossfade: the
// reference that the fast check must answer exactly like, sentence for sentence.
bool quadraticOverlaps (const std::vector<Clip>& clips, juce::String& error)
{
    const auto end = [] (const Clip& c) { return clipEndFrame (c); };
    for (size_t i = 0; i < clips.size(); ++i)
        for (size_t j = i + 1; j < clips.size(); ++j)
        {
            const auto& a = clips[i];
            const auto& b = clips[j];
            if (end (a) <= b.timelineStartFrame || end (b) <= a.timelineStartFrame)
                continue;
            const bool aFirst = a.timelineStartFrame <= b.timelineStartFrame;
            const auto& e = aFirst ? a : b;
            const auto& l = aFirst ? b : a;
            if (e.timelineStartFrame == l.timelineStartFrame || end (l) <= end (e))
            {
                error = "A clip lies completely over another clip on one track.";
                return false;
            }
            const int64_t overlap = end (e) - l.timelineStartFrame;
            if (e.fadeOutFrames != overlap || l.fadeInFrames != overlap)
            {
                error = "Overlapping clips on one track must crossfade over exactly their overlap.";
                return false;
            }
            for (size_t k = 0; k < clips.size(); ++k)
                if (k != i && k != j && clips[k].timelineStartFrame < end (e) && end (clips[k]) > l.timelineStartFrame)
                {
                    error = "Three clips overlap at once on one track.";
                    return false;
                }
        }
    return true;
}

struct Random
{
    std::mt19937_64 engine;
    int64_t below (int64_t n) { return (int64_t) (engine() % (uint64_t) n); }
    bool chance (int percent) { return below (100) < percent; }
};

Clip clipAt (int64_t start, int64_t length, int64_t fadeIn = 0, int64_t fadeOut = 0)
{
    Clip c;
    c.timelineStartFrame = start;
    c.timelineDurationFrames = length;
    c.fadeInFrames = fadeIn;
    c.fadeOutFrames = fadeOut;
    return c;
}

// Clips packed into a short stretch: most pairs overlap, touch or share a start; some have no
// length, a few (which the clip checks would refuse) a negative one.
std::vector<Clip> scattered (Random& r)
{
    std::vector<Clip> clips;
    for (auto n = r.below (10); n > 0; --n)
    {
        const auto length = r.chance (10) ? 0 : r.chance (3) ? -r.below (5) : 1 + r.below (12);
        clips.push_back (clipAt (r.below (30), length, r.below (5), r.below (5)));
    }
    return clips;
}

// A row of clips that crossfade with, touch or keep apart from their neighbours, then a few
// changes (a clip moved or stretched, a fade off by one, a clip doubled, a clip without length, a
// long clip over several), in a shuffled order.
std::vector<Clip> crossfadedRow (Random& r, int64_t maxClips)
{
    std::vector<Clip> clips;
    int64_t start = r.below (5);
    for (auto n = 1 + r.below (maxClips); n > 0; --n)
    {
        clips.push_back (clipAt (start, 4 + r.below (12)));
        auto& last = clips.back();
        const auto end = clipEndFrame (last);
        if (r.chance (60))
        {
            const auto shared = 1 + r.below (last.timelineDurationFrames - 1);
            last.fadeOutFrames = shared;
            start = end - shared;
        }
        else
        {
            start = end + (r.chance (50) ? 0 : r.below (4));
        }
        if (clips.size() > 1)
        {
            const auto& before = clips[clips.size() - 2];
            last.fadeInFrames = std::max<int64_t> (0, clipEndFrame (before) - last.timelineStartFrame);
        }
    }
    const auto span = clipEndFrame (clips.back()) + 2;
    for (auto changes = r.below (4); changes > 0; --changes)
    {
        auto& c = clips[(size_t) r.below ((int64_t) clips.size())];
        switch (r.below (7))
        {
            case 0: c.timelineStartFrame += r.below (5) - 2; break;
            case 1: c.timelineDurationFrames += r.below (5) - 2; break;
            case 2: (r.chance (50) ? c.fadeInFrames : c.fadeOutFrames) += r.chance (50) ? 1 : -1; break;
            case 3: clips.push_back (c); break;
            case 4: clips.push_back (clipAt (r.below (span), 0)); break;
            case 5: clips.push_back (clipAt (r.below (span), 1 + r.below (span / 2 + 1), r.below (3), r.below (3))); break;
            default: c.timelineDurationFrames = 0; break;
        }
    }
    std::shuffle (clips.begin(), clips.end(), r.engine);
    return clips;
}

juce::String describe (const std::vector<Clip>& clips)
{
    juce::String text;
    for (const auto& c : clips)
        text << "[" << c.timelineStartFrame << " +" << c.timelineDurationFrames << " in " << c.fadeInFrames << " out " << c.fadeOutFrames << "] ";
    return text;
}
} // namespace

// Many random tracks from fixed seeds: the fast check gives the same answer and the same sentence
// as the reference for every one, and the tracks reach every answer many times.
TEST (ClipOverlaps, AnswersAsThePairByPairRuleOnRandomTracks)
{
    std::map<juce::String, int> answers;
    for (uint64_t seed = 1; seed <= 30000; ++seed)
    {
        Random r { std::mt19937_64 (seed) };
        const auto clips = seed % 3 == 0 ? scattered (r) : crossfadedRow (r, seed % 3 == 1 ? 6 : 40);
        juce::String expected, actual;
        const bool expectedValid = quadraticOverlaps (clips, expected);
        const bool valid = qvtest::succeeded (checkClipOverlaps (clips), actual);
        ASSERT_EQ (valid, expectedValid) << "seed " << seed << ": " << describe (clips);
        ASSERT_EQ (actual, expected) << "seed " << seed << ": " << describe (clips);
        ++answers[valid ? juce::String ("valid") : actual];
    }
    ASSERT_EQ (answers.size(), 4u);
    for (const auto& [answer, count] : answers)
        EXPECT_GT (count, 500) << answer;
}

// Which pair comes first decides the sentence, whatever the clips' places in time.
TEST (ClipOverlaps, TheFirstPairInTrackOrderGivesTheSentence)
{
    const auto inside = clipAt (100, 10);        // lies in the long clip
    const auto longClip = clipAt (90, 40);
    const auto early = clipAt (0, 20, 0, 5);     // overlaps the next one without matching fades
    const auto next = clipAt (15, 20, 3, 0);
    const juce::String cover = "A clip lies completely over another clip on one track.";
    const juce::String fades = "Overlapping clips on one track must crossfade over exactly their overlap.";
    struct Case
    {
        std::vector<Clip> clips;
        juce::String sentence;
    };
    for (const auto& c : { Case { { inside, early, longClip, next }, cover }, Case { { next, longClip, early, inside }, fades },
                           Case { { early, inside, next, longClip }, fades }, Case { { longClip, next, inside, early }, cover } })
    {
        juce::String error, reference;
        EXPECT_FALSE (qvtest::succeeded (checkClipOverlaps (c.clips), error));
        EXPECT_EQ (error, c.sentence) << describe (c.clips);
        quadraticOverlaps (c.clips, reference);
        EXPECT_EQ (reference, c.sentence);
    }
}
