/*
 * Answers questions about a project held in memory: where a track, clip, asset or insert sits,
 * where clips end, which of them overlap and what a clip's processing descriptor says. The lookups
 * are linear scans that return pointers into the project's own vectors; small templates give the
 * const and mutable versions one body. Nothing here changes the project, but the mutable lookups
 * hand out pointers a caller can write through. Clip processing is stored as JSON, so the
 * questions about it go through pitchTimeSettings, which parses the descriptor anew on each call.
 * No result is cached, so an answer holds only until the project is next edited.
 */
#include "model/ProjectQueries.h"

#include "model/EffectCatalogue.h"
#include "core/FrameArithmetic.h"
#include "core/JsonValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace marrowick::lab
{

namespace
{
// ProjectT deduces as const or non-const Project, and the returned pointer takes the same
// constness. With duplicate ids the first track wins.
template <typename ProjectT>
auto* findTrackIn (ProjectT& project, const juce::String& trackId)
{
    for (auto& t : project.tracks)
        if (t.trackId == trackId)
            return &t;
    // A deduced return type needs both returns to agree, so the null is cast to the type of &t.
    // The decltype operand is never evaluated, so front() is not called on an empty list.
    return static_cast<decltype (&project.tracks.front())> (nullptr);
}

template <typename ProjectT, typename TrackPtr>
auto* findClipIn (ProjectT& project, const juce::String& clipId, TrackPtr* trackOut)
{
    for (auto& t : project.tracks)
        for (auto& c : t.clips)
            if (c.clipId == clipId)
            {
                if (trackOut != nullptr)
                    *trackOut = &t;
                return &c;
            }
    // A miss clears the caller's pointer too, so a holder left from an earlier search cannot be
    // mistaken for this clip's track.
    if (trackOut != nullptr)
        *trackOut = nullptr;
    return static_cast<decltype (&project.tracks.front().clips.front())> (nullptr);
}

// One part of a channel: the master's own member for the master id, else that track's.
template <auto masterPart, auto trackPart, typename ProjectT>
auto* channelPartIn (ProjectT& project, const juce::String& channelId)
{
    // The master id is tested before the tracks, so it resolves without a scan and never yields a
    // track's part.
    if (channelId == masterChannelId)
        return &(project.*masterPart);
    auto* t = findTrackIn (project, channelId);
    return t != nullptr ? &(t->*trackPart) : nullptr;
}

int indexIn (const std::vector<InsertSlot>& chain, const juce::String& instanceId)
{
    // Returns the first match; -1 serves as "not in this chain", which lets findInsert go on to
    // the next one.
    for (size_t i = 0; i < chain.size(); ++i)
        if (chain[i].instanceId == instanceId)
            return (int) i;
    return -1;
}

bool isNumberChar (juce::juce_wchar c) { return (c >= '0' && c <= '9') || c == '.'; }

// A plain decimal number: digits with at most one point and at least one digit.
std::optional<double> decimalValue (const juce::String& text)
{
    int points = 0, digits = 0;
    for (auto c : text)
    {
        // Whatever is not a point counts as a digit, so the text must hold only characters
        // isNumberChar accepts, as bpmFromName ensures. "12.5" has one point and three digits and
        // passes; "1.2.3" and "." are refused.
        if (c == '.')
            ++points;
        else
            ++digits;
    }
    if (points > 1 || digits == 0)
        return std::nullopt;
    return text.getDoubleValue();
}
} // namespace

const Track* findTrack (const Project& project, const juce::String& trackId) { return findTrackIn (project, trackId); }
Track* findTrack (Project& project, const juce::String& trackId) { return findTrackIn (project, trackId); }

int trackIndex (const Project& project, const juce::String& trackId)
{
    for (size_t i = 0; i < project.tracks.size(); ++i)
        if (project.tracks[i].trackId == trackId)
            return (int) i;
    return -1;
}

const Clip* findClip (const Project& project, const juce::String& clipId, const Track** trackOut)
{
    return findClipIn (project, clipId, trackOut);
}

Clip* findClip (Project& project, const juce::String& clipId, Track** trackOut)
{
    return findClipIn (project, clipId, trackOut);
}

const Asset* findAsset (const Project& project, const juce::String& sha256)
{
    for (auto& a : project.assets)
        if (a.sha256 == sha256)
            return &a;
    return nullptr;
}

const ChannelEq* channelEq (const Project& project, const juce::String& channelId)
{
    return channelPartIn<&Project::masterEq, &Track::channelEq> (project, channelId);
}

ChannelEq* channelEq (Project& project, const juce::String& channelId)
{
    return channelPartIn<&Project::masterEq, &Track::channelEq> (project, channelId);
}

const std::vector<InsertSlot>* insertChain (const Project& project, const juce::String& channelId)
{
    return channelPartIn<&Project::masterInserts, &Track::inserts> (project, channelId);
}

std::vector<InsertSlot>* insertChain (Project& project, const juce::String& channelId)
{
    return channelPartIn<&Project::masterInserts, &Track::inserts> (project, channelId);
}

std::optional<InsertLocation> findInsert (const Project& project, const juce::String& instanceId)
{
    if (auto i = indexIn (project.masterInserts, instanceId); i >= 0)
        return InsertLocation { &project.masterInserts[(size_t) i], masterChannelId, i };
    for (auto& t : project.tracks)
        if (auto i = indexIn (t.inserts, instanceId); i >= 0)
            return InsertLocation { &t.inserts[(size_t) i], t.trackId, i };
    return std::nullopt;
}

InsertSlot* findInsert (Project& project, const juce::String& instanceId, std::vector<InsertSlot>** chainOut)
{
    // Writes chainOut only on a hit, so the chains searched without success leave it alone. The
    // miss in all chains is handled once, at the end.
    auto found = [&] (std::vector<InsertSlot>& chain) -> InsertSlot*
    {
        const int i = indexIn (chain, instanceId);
        if (i < 0)
            return nullptr;
        if (chainOut != nullptr)
            *chainOut = &chain;
        return &chain[(size_t) i];
    };
    if (auto* s = found (project.masterInserts))
        return s;
    for (auto& t : project.tracks)
        if (auto* s = found (t.inserts))
            return s;
    if (chainOut != nullptr)
        *chainOut = nullptr;
    return nullptr;
}

float parameterValue (const InsertSlot& slot, const juce::String& parameterId)
{
    const auto* type = findEffectType (slot.kind);
    if (type == nullptr)
        return 0.0f;
    // Values are stored by position, in the order of the catalogue's parameters, so the id is
    // first turned into an index. The bounds test covers a slot that holds fewer values than its
    // effect type has parameters.
    const int index = type->paramIndex (parameterId);
    if (index < 0 || (size_t) index >= slot.parameters.size())
        return 0.0f;
    return slot.parameters[(size_t) index];
}

int64_t clipEndFrame (const Clip& clip) { return saturatingAdd (clip.timelineStartFrame, clip.timelineDurationFrames); }

int64_t projectEndFrame (const Project& project)
{
    // Starting at 0 makes an empty project end at frame 0 and keeps the result from ever being
    // negative.
    int64_t end = 0;
    for (auto& t : project.tracks)
        for (auto& c : t.clips)
            end = std::max (end, clipEndFrame (c));
    return end;
}

// The length of the clip's source range at the project's rate, before any pitch/time change: 44100
// source frames of a 44100 Hz asset are 48000 frames in a 48000 Hz project. A missing asset gives
// 0.
int64_t clipSourceLengthInProjectFrames (const Project& project, const Clip& clip)
{
    const auto* asset = findAsset (project, clip.assetSha256);
    if (asset == nullptr)
        return 0;
    return convertFrames (clip.sourceOutFrame - clip.sourceInFrame, asset->sampleRate, project.projectSampleRate);
}

bool hasMixerProcessing (const Project& project)
{
    // An insert counts by its presence alone; its settings are not looked at.
    if (! project.masterInserts.empty() || ! project.masterEq.isDefault())
        return true;
    return std::any_of (project.tracks.begin(), project.tracks.end(),
                        [] (const Track& t) { return ! t.inserts.empty() || ! t.channelEq.isDefault(); });
}

bool loopEnabled (const Project& project)
{
    if (! project.renderRange.has_value())
        return false;
    // The flag counts only as a JSON boolean; a number or a text such as "true" leaves the loop
    // off. Without a render range it is not even read.
    const auto flag = jsonMember (project.uiState.keptKeys, "loopEnabled");
    return flag.isBool() && (bool) flag;
}

juce::String uniqueTrackName (const Project& project, const juce::String& requested)
{
    // The cut to 150 characters comes before the number is added, so a numbered name can be
    // slightly longer than that.
    auto base = requested.trim().substring (0, 150);
    if (base.isEmpty())
        base = "Sound";
    auto taken = [&project] (const juce::String& name)
    {
        return std::any_of (project.tracks.begin(), project.tracks.end(), [&name] (const Track& t) { return t.name == name; });
    };
    if (! taken (base))
        return base;
    // Counts from 2 to the first free number: with "Kick" and "Kick 2" taken, the result is "Kick
    // 3". The loop ends because the tracks are finite in number.
    for (int n = 2;; ++n)
    {
        auto candidate = base + " " + juce::String (n);
        if (! taken (candidate))
            return candidate;
    }
}

std::vector<Crossfade> trackCrossfades (const Track& track)
{
    std::vector<Crossfade> result;
    const auto& clips = track.clips;
    for (size_t i = 0; i < clips.size(); ++i)
        for (size_t j = i + 1; j < clips.size(); ++j)
        {
            // The clip list need not be sorted by time: each pair is put in order here, e being
            // the earlier and l the later clip.
            const bool iFirst = clips[i].timelineStartFrame <= clips[j].timelineStartFrame;
            const auto& e = iFirst ? clips[i] : clips[j];
            const auto& l = iFirst ? clips[j] : clips[i];
            const auto eEnd = clipEndFrame (e);
            const auto lEnd = clipEndFrame (l);
            // Only a partial overlap counts. Clips at 0..1000 and 800..1500 give a crossfade at
            // 800 lasting 200 frames. Clips that merely touch, start together, or where the later
            // one ends within or level with the earlier give none.
            if (l.timelineStartFrame < eEnd && l.timelineStartFrame != e.timelineStartFrame && eEnd < lEnd)
                result.push_back ({ e.clipId, l.clipId, track.trackId, l.timelineStartFrame, eEnd - l.timelineStartFrame });
        }
    std::stable_sort (result.begin(), result.end(),
                      [] (const Crossfade& a, const Crossfade& b) { return a.startFrame < b.startFrame; });
    return result;
}

std::optional<PitchTimeSettings> pitchTimeSettings (const Clip& clip)
{
    // Exactly one processor entry is understood; none, several or a value that is not an array
    // means no settings.
    const auto* entries = clip.processors.getArray();
    if (entries == nullptr || entries->size() != 1)
        return std::nullopt;
    const auto& entry = entries->getReference (0);
    const auto params = jsonMember (entry, "parameters");
    if (jsonText (jsonMember (entry, "algorithmId")) != "drovelin-pt-offline" || params.getDynamicObject() == nullptr)
        return std::nullopt;

    PitchTimeSettings s;
    s.processorId = jsonText (jsonMember (entry, "processorId"));
    s.bypass = jsonTruth (jsonMember (entry, "bypass"));
    // Absent numbers fall back to neutral values, 0 for pitch and 1 for the time ratio, so a
    // sparse descriptor reads as no change.
    s.pitchSemitones = jsonNumber (jsonMember (params, "pitchSemitones"), 0.0);
    s.pitchCents = jsonNumber (jsonMember (params, "pitchCents"), 0.0);
    s.timeRatio = jsonNumber (jsonMember (params, "timeRatio"), 1.0);
    // A present but non-integer target is kept as 0, which validation refuses.
    s.targetFrames = hasJsonMember (params, "targetFrames") ? jsonInteger (jsonMember (params, "targetFrames"), 0) : -1;
    s.cacheKey = jsonText (jsonMember (params, "cacheKey"));
    s.processedSha256 = jsonText (jsonMember (params, "processedSha256"));
    s.processedFrames = jsonInteger (jsonMember (params, "processedFrames"), 0);
    // Clamped before narrowing, because a plain cast could wrap to a believable count: 4294967298
    // would become 2, whereas here it becomes 2147483647.
    s.processedChannels = (int32_t) juce::jlimit<int64_t> (std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                                                           jsonInteger (jsonMember (params, "processedChannels"), 0));
    s.sourceBpm = jsonNumber (jsonMember (params, "sourceBpm"), 0.0);
    s.followTempo = jsonTruth (jsonMember (params, "followTempo"));
    s.reverse = jsonTruth (jsonMember (params, "reverse"));
    return s;
}

bool isPitchTimeActive (const Clip& clip)
{
    const auto s = pitchTimeSettings (clip);
    if (! s || s->bypass)
        return false;
    // A target counts from 0 upwards because -1 stands for an absent one. The source tempo and
    // followTempo alone do not make a clip active.
    return s->pitchSemitones != 0.0 || s->pitchCents != 0.0 || s->timeRatio != 1.0 || s->targetFrames >= 0 || s->reverse;
}

bool isReversed (const Clip& clip)
{
    const auto s = pitchTimeSettings (clip);
    return s && ! s->bypass && s->reverse;
}

juce::String clipAudioSha256 (const Clip& clip)
{
    // An active clip gives its render's hash even when that is empty; there is no fallback to the
    // unprocessed asset. Being active implies the settings exist, so the dereference below holds.
    if (isPitchTimeActive (clip))
        return pitchTimeSettings (clip)->processedSha256;
    return clip.assetSha256;
}

int64_t processedLengthFrames (const Project& project, const Clip& clip, const PitchTimeSettings& settings)
{
    return processedLengthFrames (findAsset (project, clip.assetSha256), project.projectSampleRate, clip, settings);
}

int64_t processedLengthFrames (const Asset* asset, int32_t projectSampleRate, const Clip& clip, const PitchTimeSettings& settings)
{
    if (asset == nullptr)
        return 0;
    // An explicit target wins over the time ratio; 0 and -1 fall through to the computed length.
    if (settings.targetFrames > 0)
        return settings.targetFrames;
    if (asset->sampleRate <= 0)
        return 0;
    // For example, 44100 source frames at 44100 Hz with ratio 1.5 in a 48000 Hz project give 72000
    // frames. The rate check above keeps the divisor from being zero.
    const double length = (double) (clip.sourceOutFrame - clip.sourceInFrame) * settings.timeRatio
                          * (double) projectSampleRate / (double) asset->sampleRate;
    return roundToFrames (length);
}

bool isUuidText (const juce::String& text)
{
    // A UUID is ASCII, so its 36 characters are 36 bytes: no more than 37 bytes are looked at.
    const char* bytes = text.toRawUTF8();
    for (int i = 0; i < 36; ++i)
    {
        const char c = bytes[i];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (i == 8 || i == 13 || i == 18 || i == 23)
        {
            if (c != '-')
                return false;
        }
        else if (! hex && c != '-') // the text's end, a NUL, is neither
        {
            return false;
        }
    }
    // Reached only after 36 bytes that were not NUL, so this read stays within the text; anything
    // but the terminator means the text is too long.
    return bytes[36] == 0;
}

std::optional<double> bpmFromName (const juce::String& name)
{
    const auto lower = name.toLowerCase();
    // Tries each "bpm" in turn, reading backwards from it. In "Loop_128 BPM" the space is skipped,
    // "128" is collected and the underscore ends the number, giving 128. A number that follows
    // "bpm" is not considered.
    for (int at = lower.indexOf ("bpm"); at >= 0; at = lower.indexOf (at + 3, "bpm"))
    {
        int i = at - 1;
        while (i >= 0 && (lower[i] == ' ' || lower[i] == '_' || lower[i] == '-'))
            --i;
        const int numberEnd = i + 1;
        while (i >= 0 && isNumberChar (lower[i]))
            --i;
        const auto number = lower.substring (i + 1, numberEnd);
        // A letter directly before the number, as in "v128bpm", makes it part of a word, so the
        // search moves on to the next "bpm".
        if (number.isEmpty() || (i >= 0 && juce::CharacterFunctions::isLetterOrDigit (lower[i])))
            continue;
        // A value outside 40 to 300 does not end the search either; a later "bpm" may still supply
        // one.
        if (const auto value = decimalValue (number); value && *value >= 40.0 && *value <= 300.0)
            return value;
    }
    return std::nullopt;
}

int64_t roundToFrames (double value)
{
    if (std::isnan (value))
        return 0;
    const double r = std::round (value);
    // Converting a double outside the 64-bit range is undefined behaviour, so the limits are
    // tested first. The largest int64_t has no exact double; the bound is the next one up, 2^63,
    // hence >= rather than >. Infinities are caught here and below as well.
    if (r >= 9.2233720368547758e18)
        return std::numeric_limits<int64_t>::max();
    if (r <= -9.2233720368547758e18)
        return std::numeric_limits<int64_t>::min();
    return (int64_t) r;
}

} // namespace marrowick::lab
