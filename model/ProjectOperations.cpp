/*
 * Edits a Project in memory: it adds tracks, clips and effects, prepares clips for pasting, and
 * keeps the pitch and time processing stored with a clip in step with its source range. Operations
 * that can be refused do all their checks before the first write, so a refusal leaves the project
 * as it was. Processing lives in a juce::var array whose objects are reference-counted, so copied
 * clips share them. The code therefore builds a new entry and swaps in a new array instead of
 * writing to the old one, and it uses only the first entry.
 */
#include "model/ProjectOperations.h"

#include "model/EffectCatalogue.h"
#include "core/FrameArithmetic.h"
#include "model/ProjectQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace marrowick::lab
{

namespace
{
juce::String freshId()
{
    return juce::Uuid().toDashedString();
}

// A new object holding every property of the given one (an empty object when it is not one).
juce::DynamicObject::Ptr copyOfObject (const juce::var& value)
{
    juce::DynamicObject::Ptr copy = new juce::DynamicObject();
    // Only the top level is new: a nested object or array stays shared with the source, so a
    // caller that will change one must copy it as well.
    if (auto* object = value.getDynamicObject())
        for (const auto& property : object->getProperties())
            copy->setProperty (property.name, property.value);
    return copy;
}

// Gives a void value when there is no array or it is empty. Otherwise the result refers to the
// clip's own object, so copy it before setting properties.
juce::var firstProcessorEntry (const Clip& clip)
{
    if (auto* entries = clip.processors.getArray(); entries != nullptr && ! entries->isEmpty())
        return entries->getReference (0);
    return {};
}

juce::var oneElementArray (juce::DynamicObject::Ptr entry)
{
    juce::Array<juce::var> entries;
    entries.add (juce::var (entry.get()));
    return entries;
}
} // namespace

// The returned reference points into project.tracks, so adding or removing a track afterwards can
// invalidate it.
Track& addTrack (Project& project, const juce::String& requestedName)
{
    Track track;
    track.trackId = freshId();
    track.name = uniqueTrackName (project, requestedName);
    // The size is read before the push, so the first track gets token 0 and the colours start over
    // once every token has been used.
    track.colorToken = trackColourTokens[project.tracks.size() % trackColourTokens.size()];
    project.tracks.push_back (std::move (track));
    return project.tracks.back();
}

// Returns false, with addedClip untouched, when the track or asset is not in this project, the
// asset has no frames, the start is negative or the place is taken. Length and rate come from the
// project's own asset record, not from the one passed in.
bool addClipFromAsset (Project& project, const Asset& asset, const juce::String& trackId,
                       int64_t startFrame, Clip* addedClip)
{
    auto* track = findTrack (project, trackId);
    const auto* owned = findAsset (project, asset.sha256);
    if (track == nullptr || owned == nullptr || owned->frames < 1 || startFrame < 0)
        return false;

    Clip clip;
    clip.clipId = freshId();
    clip.assetSha256 = owned->sha256;
    clip.timelineStartFrame = startFrame;
    clip.sourceInFrame = 0;
    clip.sourceOutFrame = owned->frames;
    // Source positions count frames at the asset's rate, the timeline at the project's: 44100
    // frames at 44100 Hz last 48000 frames in a 48000 Hz project.
    clip.timelineDurationFrames = convertFrames (owned->frames, owned->sampleRate, project.projectSampleRate);

    // Both comparisons are strict, so clips may touch: with another clip ending at 100, a start of
    // 100 passes that test, while 99 overlaps.
    const auto end = clipEndFrame (clip);
    for (const auto& other : track->clips)
        if (startFrame < clipEndFrame (other) && other.timelineStartFrame < end)
            return false;

    track->clips.push_back (clip);
    if (addedClip != nullptr)
        *addedClip = clip;
    return true;
}

// A position outside 0 to the chain's size, such as -1, appends. Inserting can move the existing
// slots, so pointers to them do not survive; addedSlot receives a copy.
juce::Result addInsert (Project& project, const juce::String& channelId, const juce::String& kind,
                        int position, InsertSlot* addedSlot)
{
    auto* chain = insertChain (project, channelId);
    if (chain == nullptr)
        return juce::Result::fail ("That channel no longer exists.");
    if ((int) chain->size() >= maxInsertChainLength)
        return juce::Result::fail ("A channel holds at most " + juce::String (maxInsertChainLength) + " effects.");
    const auto* type = findEffectType (kind);
    if (type == nullptr)
        return juce::Result::fail ("Unknown effect.");

    InsertSlot slot;
    slot.instanceId = freshId();
    slot.kind = type->id;
    slot.version = type->version;
    slot.bypass = false;
    slot.parameters = type->defaultParameters();

    if (position >= 0 && position <= (int) chain->size())
        chain->insert (chain->begin() + position, slot);
    else
        chain->push_back (slot);

    if (addedSlot != nullptr)
        *addedSlot = slot;
    return juce::Result::ok();
}

// Offsets are relative to the topmost track and earliest start among the clips found. Clips on
// track 2 at 1000 and track 4 at 600 give track offsets 0 and 2, start offsets 400 and 0. Unknown
// ids are skipped in both passes, and the result follows the order of clipIds.
std::vector<ClipCopy> copyClips (const Project& project, const std::vector<juce::String>& clipIds)
{
    int topTrack = std::numeric_limits<int>::max();
    int64_t earliestStart = std::numeric_limits<int64_t>::max();
    for (const auto& id : clipIds)
    {
        const Track* track = nullptr;
        if (const auto* clip = findClip (project, id, &track))
        {
            topTrack = std::min (topTrack, trackIndex (project, track->trackId));
            earliestStart = std::min (earliestStart, clip->timelineStartFrame);
        }
    }

    std::vector<ClipCopy> copies;
    for (const auto& id : clipIds)
    {
        const Track* track = nullptr;
        const auto* clip = findClip (project, id, &track);
        if (clip == nullptr)
            continue;

        ClipCopy copy;
        copy.clip = *clip;
        // Copying the clip still shares its processing objects, so this gives the copy its own and
        // keeps the processor id.
        copyProcessing (copy.clip, false);
        copy.trackOffset = trackIndex (project, track->trackId) - topTrack;
        copy.startOffset = clip->timelineStartFrame - earliestStart;
        copy.sourceTrackName = track->name;
        copies.push_back (std::move (copy));
    }
    return copies;
}

void copyProcessing (Clip& clip, bool newProcessorId)
{
    const auto first = firstProcessorEntry (clip);
    if (first.isVoid())
        return;  // nothing to unshare (an empty array stays as it is)

    auto entry = copyOfObject (first);
    // The parameters need their own copy because copyOfObject leaves nested objects shared.
    entry->setProperty ("parameters", juce::var (copyOfObject (first["parameters"]).get()));
    if (newProcessorId)
        entry->setProperty ("processorId", freshId());
    clip.processors = oneElementArray (entry);
}

// Returns the clip's new timeline length in project frames and leaves timelineDurationFrames for
// the caller to set. The before clip is the state prior to the edit, needed to scale a target
// length. Without active or bypassed processing, changed is left alone and the plain source length
// is returned, or 0 if its asset is not found.
int64_t rederiveProcessing (const Project& project, Clip& changed, const Clip& before)
{
    const auto* asset = findAsset (project, changed.assetSha256);
    const auto plainLength = asset == nullptr ? 0
                                              : convertFrames (changed.sourceOutFrame - changed.sourceInFrame,
                                                               asset->sampleRate, project.projectSampleRate);
    const auto current = pitchTimeSettings (changed);
    const bool active = isPitchTimeActive (changed);
    // A bypassed setting is re-derived too: turned back on, it must fit the new source range and
    // must not play the render of the old one.
    const bool bypassed = current.has_value() && current->bypass;
    if (! active && ! bypassed)
        return plainLength;

    auto settings = *current;
    settings.cacheKey = {};
    settings.processedSha256 = {};
    settings.processedFrames = 0;

    const bool hasTarget = settings.targetFrames > 0;
    if (hasTarget)
    {
        // The target keeps its ratio to the source: 48000 over a source of 96000 becomes 24000
        // when the source shrinks to 48000. The minimum of 1 avoids dividing by zero, and the
        // result never drops below 16 frames.
        const auto lengthBefore = (double) std::max<int64_t> (clipSourceLengthInProjectFrames (project, before), 1);
        const auto lengthNow = (double) clipSourceLengthInProjectFrames (project, changed);
        settings.targetFrames = std::max<int64_t> (roundToFrames ((double) settings.targetFrames / lengthBefore * lengthNow), 16);
    }

    const auto previous = firstProcessorEntry (changed);
    // Starting from a copy carries over parameters not touched here. The changes repeat those made
    // to settings, because the clip stores this object while the length below is computed from
    // settings; keep the two in step.
    auto parameters = copyOfObject (previous["parameters"]);
    parameters->setProperty ("cacheKey", juce::String());
    parameters->setProperty ("processedSha256", juce::String());
    parameters->setProperty ("processedFrames", (juce::int64) 0);
    if (hasTarget)
        parameters->setProperty ("targetFrames", (juce::int64) settings.targetFrames);

    juce::DynamicObject::Ptr entry = new juce::DynamicObject();
    // Identity and version pass through as they were; an entry without them gets no null ones.
    if (previous.hasProperty ("processorId"))
        entry->setProperty ("processorId", previous["processorId"]);
    entry->setProperty ("algorithmId", "drovelin-pt-offline");
    if (previous.hasProperty ("version"))
        entry->setProperty ("version", previous["version"]);
    // Past the early return, a setting that is not active is a bypassed one, so this preserves its
    // state.
    entry->setProperty ("bypass", ! active);
    entry->setProperty ("parameters", juce::var (parameters.get()));
    changed.processors = oneElementArray (entry);

    return active ? processedLengthFrames (project, changed, settings) : plainLength;
}

void clearProcessedAudio (PitchTimeSettings& settings)
{
    settings.cacheKey = {};
    settings.processedSha256 = {};
    settings.processedFrames = 0;
    settings.processedChannels = 0;
}

// Works on a copy, so the clip itself is unchanged. A clip without settings yields the defaults,
// and bypass is switched off even if the clip had it on.
PitchTimeSettings pitchTimeEditBase (const Clip& clip)
{
    auto settings = pitchTimeSettings (clip).value_or (PitchTimeSettings {});
    clearProcessedAudio (settings);
    settings.bypass = false;
    return settings;
}

} // namespace marrowick::lab
