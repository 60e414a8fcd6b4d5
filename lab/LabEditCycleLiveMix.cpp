#include "lab/LabEditCycle.h"

#include "model/ProjectQueries.h"

#include <algorithm>

// A live gain or pan step of one channel changes nothing in the mix but that channel's gains, so
// the playing mix is copied with those replaced instead of being built again. A track's new gains
// come from a dry build of that track alone, so the gain and pan laws stay the mix build's own.
// Whatever the copy could get wrong takes the whole build instead.

namespace marrowick::lab
{
namespace
{
// The track on its own, audible and without effects: its voices carry the gains the whole build
// gives an audible track (per voice in a mix without strips; in one with strips, the strip's law is
// that of any stereo voice, or of any voice when all are mono).
std::shared_ptr<MixSnapshot> trackAlone (const Project& project, const Track& track, const DecodedAssetMap& media)
{
    Project alone;
    alone.projectSampleRate = project.projectSampleRate;
    alone.assets = project.assets;
    auto& copy = alone.tracks.emplace_back (track);
    copy.mute = copy.solo = false;
    copy.inserts.clear();
    copy.channelEq.on = false;
    return buildMixSnapshot (alone, media, nullptr, true);
}

bool isSilent (const Project& project, const Track& track)
{
    const bool anySolo = std::any_of (project.tracks.begin(), project.tracks.end(), [] (const Track& t) { return t.solo; });
    return track.mute || (anySolo && ! track.solo);
}

// The same voices in the same order (the copy only takes their gains).
bool sameVoices (const MixClip* playing, const std::vector<MixClip>& alone)
{
    for (size_t k = 0; k < alone.size(); ++k)
        if (playing[k].asset != alone[k].asset || playing[k].startFrame != alone[k].startFrame)
            return false;
    return true;
}

bool takeTrackGains (MixSnapshot& next, const Project& project, size_t index, const DecodedAssetMap& media)
{
    const auto& track = project.tracks[index];
    if (isSilent (project, track))
        return false;
    const auto alone = trackAlone (project, track, media);
    if (alone->clips.empty() || alone->missingClipIds.size() != 0)
        return false;
    const auto& voices = alone->clips;

    if (next.graph)
    {
        if (next.strips.size() != project.tracks.size())
            return false;
        auto& strip = next.strips[index];
        if (strip.index != (int32_t) index || strip.endClip - strip.firstClip != voices.size() || strip.endClip > next.clips.size()
            || ! sameVoices (next.clips.data() + strip.firstClip, voices))
            return false;
        const auto stereo = std::find_if (voices.begin(), voices.end(), [] (const MixClip& v) { return v.asset->channels != 1; });
        const auto& law = stereo != voices.end() ? *stereo : voices.front();
        strip.gainLeft = law.gainLeft;
        strip.gainRight = law.gainRight;
        return true;
    }

    const auto first = std::find_if (next.clips.begin(), next.clips.end(), [index] (const MixClip& v) { return v.stripIndex == (int32_t) index; });
    if ((size_t) (next.clips.end() - first) < voices.size() || ! sameVoices (&*first, voices))
        return false;
    if (first + (std::ptrdiff_t) voices.size() != next.clips.end() && (first + (std::ptrdiff_t) voices.size())->stripIndex == (int32_t) index)
        return false;
    for (size_t k = 0; k < voices.size(); ++k)
    {
        first[(std::ptrdiff_t) k].gainLeft = voices[k].gainLeft;
        first[(std::ptrdiff_t) k].gainRight = voices[k].gainRight;
    }
    return true;
}
} // namespace

bool LabEditCycle::patchPlayingMix (const juce::String& channelId)
{
    // A recorded edit since the last build may have changed more than gains; media that arrived or
    // went since then (the verification of an opened project's files, say) may bind other voices.
    if (lastMix == nullptr || lastMix->revision != current.revision || media.size() != lastMixMediaCount)
        return false;
    auto next = std::make_shared<MixSnapshot> (*lastMix);
    if (channelId == masterChannelId)
    {
        next->masterGain = gainFromDb (current.masterGainDb);
    }
    else
    {
        const auto track = std::find_if (current.tracks.begin(), current.tracks.end(), [&] (const Track& t) { return t.trackId == channelId; });
        if (track == current.tracks.end() || ! takeTrackGains (*next, current, (size_t) (track - current.tracks.begin()), media))
            return false;
    }
    lastMix = std::move (next);
    engine.setSnapshot (lastMix);
    if (hooks.syncViewSettings)
        hooks.syncViewSettings();
    return true;
}

void LabEditCycle::commitLiveChannelStep (const juce::String& channelId)
{
    if (! patchPlayingMix (channelId))
    {
        commitEdit (false);
        return;
    }
    refreshControls();
    if (hooks.rereadPitchTime)
        hooks.rereadPitchTime (false);
}
} // namespace marrowick::lab
