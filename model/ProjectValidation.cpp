/*
 * Checks a whole project in one pass and stops at the first rule that fails. validateProject
 * builds an asset index and two id sets once, then hands them down: tracks and clips share one
 * set, while the inserts of the master and of the tracks share the other. Each track is checked in
 * the order of its own fields, its clips one by one, then their overlaps. The index and the sets
 * hold pointers and views into the project, so it must not change while the check runs.
 */
#include "model/ProjectValidation.h"

#include "model/ClipOverlaps.h"
#include "core/ContentId.h"
#include "model/EffectCatalogue.h"
#include "core/FrameArithmetic.h"
#include "model/ProjectQueries.h"

#include <cmath>
#include <unordered_map>

namespace marrowick::lab
{

namespace
{
// Ranges include their bounds; a NaN is in no range.
bool inRange (double v, double low, double high) { return v >= low && v <= high; }

bool eqInRange (const ChannelEq& eq)
{
    for (const auto& band : eq.bands)
        if (! isEqBandInRange (band))
            return false;
    return true;
}

bool pitchTimeInRange (const PitchTimeSettings& s)
{
    const double total = std::abs (s.pitchCents / 100.0 + s.pitchSemitones);
    return std::isfinite (total) && total <= 24.0 && std::abs (s.pitchCents) <= 100.0
           && inRange (s.timeRatio, 0.5, 2.0) && s.targetFrames >= -1 && s.targetFrames != 0
           && (s.processedSha256.isEmpty() || isContentId (s.processedSha256)) && s.processedFrames >= 0;
}

// The first asset of each content id, so that every clip finds its asset without a walk over all
// of them (validation runs on every structural edit of a large project).
using AssetIndex = std::unordered_map<std::string_view, const Asset*>;

AssetIndex indexAssets (const Project& project)
{
    AssetIndex index;
    index.reserve (project.assets.size());
    // Iterates by reference because the keys and pointers kept refer to the project's own assets;
    // a copy would leave them dangling. emplace leaves an existing key alone, which is what makes
    // the first of two equal ids win.
    for (const auto& asset : project.assets)
        index.emplace (idBytes (asset.sha256), &asset);
    return index;
}

[[nodiscard]] juce::Result checkClip (const Project& project, const AssetIndex& assets, const Clip& clip, IdSet& ids)
{
    // The insert both tests and records the id, so a clip repeating the id of a track or clip
    // checked earlier fails here.
    if (! isUuidText (clip.clipId) || ! ids.insert (idBytes (clip.clipId)).second)
        return juce::Result::fail ("Clip ID is missing or duplicated.");
    const auto found = assets.find (idBytes (clip.assetSha256));
    const Asset* asset = found != assets.end() ? found->second : nullptr;
    if (asset == nullptr)
        return juce::Result::fail ("Clip refers to an asset that is not in the project.");
    // The range is half-open and holds at least one frame: an asset of 1000 frames allows 0 to
    // 1000, but not 1000 to 1000. The length subtraction further down relies on this order and
    // cannot overflow after it.
    if (! (0 <= clip.sourceInFrame && clip.sourceInFrame < clip.sourceOutFrame && clip.sourceOutFrame <= asset->frames))
        return juce::Result::fail ("Clip source range is outside its asset.");

    const auto* entries = clip.processors.getArray();
    const auto settings = pitchTimeSettings (clip);
    // One entry passes only when pitchTimeSettings can read it; two or more fail even if one of
    // them is readable.
    if ((entries != nullptr && entries->size() > 1) || (entries != nullptr && entries->size() == 1 && ! settings))
        return juce::Result::fail ("This clip uses a processor this build does not support; the project was not opened to avoid dropping it.");
    if (settings && ! pitchTimeInRange (*settings))
        return juce::Result::fail ("Clip pitch/time settings are out of range.");

    const bool active = isPitchTimeActive (clip);
    // The stored duration must equal this value exactly, so an edit of the source range, the
    // pitch/time settings or the project rate has to recompute it. Without active pitch/time,
    // 44100 source frames at 44100 Hz are 48000 frames in a 48000 Hz project.
    const int64_t expected = active ? processedLengthFrames (asset, project.projectSampleRate, clip, *settings)
                                    : convertFrames (clip.sourceOutFrame - clip.sourceInFrame, asset->sampleRate, project.projectSampleRate);
    if (clip.timelineStartFrame < 0 || clip.timelineDurationFrames != expected)
        return juce::Result::fail ("Clip timeline duration does not match its source range.");
    // Compared only once a processed file is recorded; a clip whose audio has not been processed
    // yet still passes.
    if (active && settings->processedSha256.isNotEmpty() && clip.timelineDurationFrames != settings->processedFrames)
        return juce::Result::fail ("Processed pitch/time audio does not match the clip length.");
    // Fades may meet but not cross: in a clip of 1000 frames, 600 and 400 pass, 600 and 401 fail.
    // The sum is taken in 128 bits so that two huge fades cannot wrap round to a small one.
    if (clip.fadeInFrames < 0 || clip.fadeOutFrames < 0
        || (__int128) clip.fadeInFrames + clip.fadeOutFrames > (__int128) clip.timelineDurationFrames)
        return juce::Result::fail ("Clip fades exceed the clip.");
    if (! inRange (clip.gainDb, -120.0, 48.0))
        return juce::Result::fail ("Clip gain is out of range.");
    if (! isFadeCurveName (clip.fadeCurve))
        return juce::Result::fail ("Clip fade curve is invalid.");
    return juce::Result::ok();
}
} // namespace

bool isEqBandInRange (const EqBand& band)
{
    return inRange (band.frequencyHz, 20.0, 20000.0) && inRange (band.gainDb, -24.0, 24.0) && inRange (band.q, 0.1, 18.0);
}

// seenIds carries over from one chain to the next, so an instance id used on two tracks fails at
// the second. Ids read before a failure stay in the set.
bool isInsertChainValid (const std::vector<InsertSlot>& chain, IdSet& seenIds)
{
    if (chain.size() > (size_t) maxInsertChainLength)
        return false;
    for (const auto& slot : chain)
    {
        const auto* type = findEffectType (slot.kind);
        if (type == nullptr || ! isUuidText (slot.instanceId) || ! seenIds.insert (idBytes (slot.instanceId)).second)
            return false;
        // Must come before the loop below, which uses one index for both lists.
        if (slot.parameters.size() != type->params.size())
            return false;
        // The comparison is exact: a value that normalise would change at all fails the chain, and
        // so does a NaN, which equals nothing.
        for (size_t i = 0; i < slot.parameters.size(); ++i)
            if (type->params[i].normalise (slot.parameters[i]) != slot.parameters[i])
                return false;
    }
    return true;
}

juce::Result validateProject (const Project& project)
{
    if (! inRange (project.masterGainDb, -120.0, 12.0))
        return juce::Result::fail ("Master gain is out of range.");

    // Counted first so that both sets are reserved at full size and need not rehash while they
    // fill.
    size_t clips = 0, inserts = project.masterInserts.size();
    for (const auto& track : project.tracks)
    {
        clips += track.clips.size();
        inserts += track.inserts.size();
    }
    IdSet trackAndClipIds, insertIds;
    trackAndClipIds.reserve (project.tracks.size() + clips);
    insertIds.reserve (inserts);
    const auto assets = indexAssets (project);
    if (! isInsertChainValid (project.masterInserts, insertIds))
        return juce::Result::fail ("The master insert chain is invalid.");
    if (! eqInRange (project.masterEq))
        return juce::Result::fail ("A channel EQ band is out of range.");

    for (const auto& track : project.tracks)
    {
        if (! isUuidText (track.trackId) || ! trackAndClipIds.insert (idBytes (track.trackId)).second)
            return juce::Result::fail ("Track ID is missing or duplicated.");
        if (! isInsertChainValid (track.inserts, insertIds))
            return juce::Result::fail ("A track insert chain is invalid (at most " + juce::String (maxInsertChainLength)
                                       + " effects, each with a unique ID).");
        if (! eqInRange (track.channelEq))
            return juce::Result::fail ("A channel EQ band is out of range.");
        // length() counts characters, not UTF-8 bytes, so a name in any script gets the same 160.
        if (track.name.length() < 1 || track.name.length() > 160)
            return juce::Result::fail ("Track name must be 1 to 160 characters.");
        if (! isTrackColourToken (track.colorToken))
            return juce::Result::fail ("Track colour token is invalid.");
        if (! inRange (track.gainDb, -120.0, 48.0) || ! inRange (track.pan, -1.0, 1.0))
            return juce::Result::fail ("Track mix values are out of range.");
        for (const auto& clip : track.clips)
            if (auto checked = checkClip (project, assets, clip, trackAndClipIds); checked.failed())
                return checked;
        // Runs after every clip of the track has passed, so the starts and durations it compares
        // are already known to be valid.
        if (auto overlaps = checkClipOverlaps (track.clips); overlaps.failed())
            return overlaps;
    }
    return juce::Result::ok();
}

} // namespace marrowick::lab
