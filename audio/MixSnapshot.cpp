/*
 * Turns a project and its decoded media into a flat list of voices with gains, then renders that
 * list in blocks. A build takes one of two shapes. Without effects, silent tracks are dropped and
 * pan and track gain are baked into each voice. With effects, every track becomes a strip whose
 * clips, inserts, EQ and gain run in that order before the master bus. Effect nodes and strip
 * states come from the node cache and change while rendering, although the render methods are
 * const, so a fresh render has to start with reset().
 */
#include "audio/MixSnapshot.h"

#include "audio/effects/NodeCache.h"
#include "model/EffectCatalogue.h"
#include "core/FrameArithmetic.h"
#include "model/ProjectQueries.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{

namespace
{
struct ChannelGains
{
    float left = 1.0f;
    float right = 1.0f;
};

// Constant-power pan scaled so that the centre is unity and a hard side reaches about 1.414. With
// g = 1, pan 0.5 gives a = 3π/8, so left is about 0.541 and right about 1.307.
ChannelGains equalPower (double pan, float g)
{
    pan = juce::jlimit (-1.0, 1.0, pan);
    // Returns g itself at the centre, where the trigonometry could be off by a rounding error and
    // defeat later comparisons with exactly 1.
    if (pan == 0.0)
        return { g, g };
    const double a = (pan + 1.0) * juce::MathConstants<double>::pi / 4.0;
    return { (float) (std::cos (a) * std::sqrt (2.0)) * g, (float) (std::sin (a) * std::sqrt (2.0)) * g };
}

// Only turns down the side panned away from and never boosts: pan 0.25 gives 0.75 g on the left
// and g on the right.
ChannelGains balance (double pan, float g)
{
    pan = juce::jlimit (-1.0, 1.0, pan);
    return { (float) std::min (1.0, 1.0 - pan) * g, (float) std::min (1.0, 1.0 + pan) * g };
}

ChannelGains panLaw (bool mono, double pan, float g) { return mono ? equalPower (pan, g) : balance (pan, g); }

// Unknown names, including an empty one, fall back to curve 0.
int32_t curveIndex (const juce::String& name)
{
    if (name == "equal-power")
        return 1;
    if (name == "s-curve")
        return 2;
    return 0;
}

// Bypassed slots do not count, so a bypassed delay adds no tail.
bool hasTimeBasedEffect (const std::vector<InsertSlot>& inserts)
{
    for (const auto& s : inserts)
        if (! s.bypass && isTimeBasedEffect (s.kind))
            return true;
    return false;
}

// Holds references only, so it must not outlive the project and the asset map.
struct ClipBinder
{
    const Project& project;
    const DecodedAssetMap& assets;

    // The voice for a clip, or nothing when its asset record or decoded audio is missing.
    std::optional<MixClip> bind (const Clip& clip, const std::vector<Crossfade>& fades, int32_t stripIndex) const
    {
        // The audio is found by the clip's own content key, which can name processed pitch/time
        // audio, while the record is always that of the source asset.
        const auto key = clipAudioSha256 (clip);
        const auto* record = findAsset (project, clip.assetSha256);
        if (key.isEmpty() || record == nullptr)
            return std::nullopt;
        const auto decoded = assets.find (key);
        if (decoded == assets.end() || decoded->second == nullptr || decoded->second->frames <= 0 || decoded->second->channels <= 0)
            return std::nullopt;

        MixClip voice;
        voice.asset = decoded->second;
        voice.startFrame = clip.timelineStartFrame;
        voice.lengthFrames = clip.timelineDurationFrames;
        // Processed audio is read from its first frame. Otherwise the in point counts frames at
        // the asset's rate and must be converted: 44100 at 44.1 kHz becomes 48000 in a 48 kHz
        // project.
        voice.sourceOffset = isPitchTimeActive (clip) ? 0 : convertFrames (clip.sourceInFrame, record->sampleRate, project.projectSampleRate);
        voice.fadeInFrames = clip.fadeInFrames;
        voice.fadeOutFrames = clip.fadeOutFrames;
        voice.curve = curveIndex (clip.fadeCurve);
        voice.gain = gainFromDb (clip.gainDb);
        // A clip can be the second of one crossfade and the first of another, so each flag
        // accumulates over all the fades.
        for (const auto& f : fades)
        {
            voice.fadeInCentred = voice.fadeInCentred || f.secondClipId == clip.clipId;
            voice.fadeOutCentred = voice.fadeOutCentred || f.firstClipId == clip.clipId;
        }
        voice.stripIndex = stripIndex;
        return voice;
    }
};

// A bypassed insert still selects the graph, whereas an EQ counts only when it is on.
bool usesGraph (const Project& p)
{
    if (! p.masterInserts.empty() || p.masterEq.on)
        return true;
    for (const auto& t : p.tracks)
        if (! t.inserts.empty() || t.channelEq.on)
            return true;
    return false;
}

// An EQ that is off still gets its node while the cache holds one under this key. A null result
// makes the renderer skip the EQ.
std::shared_ptr<EffectNode> eqNodeFor (NodeCache& cache, const juce::String& key, const ChannelEq& eq)
{
    if (eq.on || cache.findNode ("eq:" + key) != nullptr)
        return cache.channelEqNode (key, eq);
    return nullptr;
}
} // namespace

std::vector<InsertSlot> tempoConverted (const std::vector<InsertSlot>& inserts, const Project& project)
{
    auto converted = inserts;
    const auto* delay = findEffectType ("delay");
    if (delay == nullptr)
        return converted;
    double tempo = project.tempoBpm.value_or (120.0);
    // Written as a negated comparison so that NaN is caught along with zero and negative tempos.
    if (! (tempo > 0.0))
        tempo = 120.0;
    const int timeIndex = delay->paramIndex ("timeMs");
    for (auto& slot : converted)
    {
        // Slots that are not synced keep their stored time in milliseconds.
        if (slot.kind != "delay" || parameterValue (slot, "sync") < 0.5f)
            continue;
        if (timeIndex < 0 || (size_t) timeIndex >= slot.parameters.size())
            continue;
        const int division = juce::jlimit (0, 11, (int) std::nearbyint (parameterValue (slot, "division")));
        // A beat lasts 60000 / tempo ms, so half a beat at 90 bpm gives about 333.3 ms.
        slot.parameters[(size_t) timeIndex] = (float) (delayDivisionBeats (division) * 60000.0 / tempo);
    }
    return converted;
}

float gainFromDb (double db)
{
    // Exact zero, where the formula would still give 0.000001 at -120 dB.
    if (db <= -120.0)
        return 0.0f;
    return (float) std::pow (10.0, db / 20.0);
}

std::shared_ptr<MixSnapshot> buildMixSnapshot (const Project& project, const DecodedAssetMap& assets, NodeCache* givenCache, bool dry)
{
    auto snapshot = std::make_shared<MixSnapshot>();
    auto& s = *snapshot;
    s.sampleRate = project.projectSampleRate;
    s.lengthFrames = projectEndFrame (project);
    s.revision = project.revision;

    bool anySolo = false;
    for (const auto& t : project.tracks)
        anySolo = anySolo || t.solo;
    // Mute wins over solo: a track with both set is silent.
    const auto isSilent = [anySolo] (const Track& t) { return t.mute || (anySolo && ! t.solo); };

    s.masterGain = gainFromDb (project.masterGainDb);
    s.graph = ! dry && usesGraph (project);

    // Stands in when a graph is needed but no cache was given. It dies with this function, while
    // the snapshot's shared pointers keep the nodes and states alive.
    std::unique_ptr<NodeCache> temporary;
    NodeCache* cache = dry ? nullptr : givenCache;
    if (! dry && s.graph && cache == nullptr)
    {
        temporary = std::make_unique<NodeCache> (false);
        cache = temporary.get();
    }
    // Every request to the cache falls between beginBuild and prune. A given cache goes through
    // both even when the project has no effects, but not in a dry build.
    if (cache != nullptr)
        cache->beginBuild ((double) s.sampleRate);

    const ClipBinder binder { project, assets };
    for (size_t i = 0; i < project.tracks.size(); ++i)
    {
        const auto& track = project.tracks[i];
        const bool silent = isSilent (track);
        const auto fades = trackCrossfades (track);

        // A silent track still gets a strip with zero gain, so its effects keep running and
        // unmuting ramps up through the strip state. Its missing clips are not reported.
        if (s.graph)
        {
            MixStrip strip;
            strip.index = (int32_t) i;
            strip.inserts = cache->insertChain (track.trackId, tempoConverted (track.inserts, project));
            // Ten seconds, for example 480000 frames at 48 kHz. The value is assigned, not added,
            // so several such tracks do not lengthen it.
            if (hasTimeBasedEffect (track.inserts))
                s.tailFrames = (int64_t) project.projectSampleRate * 10;
            strip.eq = eqNodeFor (*cache, track.trackId, track.channelEq);
            strip.state = cache->stripState (track.trackId);
            // The strip owns the half-open range from firstClip to endClip, which counts bound
            // voices only: three clips with one missing give 0 to 2, and the next strip starts at
            // 2.
            strip.firstClip = s.clips.size();
            for (const auto& clip : track.clips)
            {
                if (auto voice = binder.bind (clip, fades, (int32_t) i))
                {
                    // Must run before the voice is moved away. A single stereo clip switches the
                    // whole strip to the balance law; a strip without voices stays mono.
                    strip.allMono = strip.allMono && voice->asset->channels == 1;
                    s.clips.push_back (std::move (*voice));
                }
                else if (! silent)
                {
                    s.missingClipIds.push_back (clip.clipId);
                }
            }
            strip.endClip = s.clips.size();
            const auto gains = panLaw (strip.allMono, track.pan, silent ? 0.0f : gainFromDb (track.gainDb));
            strip.gainLeft = gains.left;
            strip.gainRight = gains.right;
            s.strips.push_back (std::move (strip));
        }
        else if (! silent)
        {
            const float g = gainFromDb (track.gainDb);
            for (const auto& clip : track.clips)
            {
                if (auto voice = binder.bind (clip, fades, (int32_t) i))
                {
                    // Here the pan law is chosen per voice, so mono and stereo clips on one track
                    // can pan differently.
                    const auto gains = panLaw (voice->asset->channels == 1, track.pan, g);
                    voice->gainLeft = gains.left;
                    voice->gainRight = gains.right;
                    s.clips.push_back (std::move (*voice));
                }
                else
                {
                    s.missingClipIds.push_back (clip.clipId);
                }
            }
        }
    }

    if (s.graph)
    {
        s.masterInserts = cache->insertChain (masterChannelId, tempoConverted (project.masterInserts, project));
        if (hasTimeBasedEffect (project.masterInserts))
            s.tailFrames = (int64_t) project.projectSampleRate * 10;
        s.masterEq = eqNodeFor (*cache, masterChannelId, project.masterEq);
        s.masterState = cache->stripState (masterChannelId);
    }

    // Has to follow the master's requests as well as the tracks', so that the whole build has
    // asked for its nodes first.
    if (cache != nullptr)
        cache->prune();
    return snapshot;
}

namespace
{
constexpr int32_t blockFrames = MixSnapshot::blockFrames;

void resetChain (const std::vector<std::shared_ptr<EffectNode>>& inserts, const std::shared_ptr<EffectNode>& eq,
                 const std::shared_ptr<StripState>& state) noexcept
{
    for (const auto& node : inserts)
        node->reset();
    if (eq != nullptr)
        eq->reset();
    // The next block then takes its target gains at once instead of ramping from those of earlier
    // playback.
    if (state != nullptr)
        state->initialised = false;
}
} // namespace

void MixSnapshot::render (int64_t startFrame, float* left, float* right, int32_t frames, MixMeters* meters) const noexcept
{
    if (frames <= 0)
        return;
    // Filter and EQ states of a track whose clips have ended sink towards zero, and in the subnormal
    // range every operation on them costs many times a normal one. Flushed to zero instead (they are
    // more than 700 dB below full scale); the caller's mode is restored on return.
    const juce::ScopedNoDenormals noDenormals;
    // The simple path adds into the output and needs it cleared; the graph path overwrites it in
    // finishBus.
    if (! graph)
    {
        juce::FloatVectorOperations::clear (left, frames);
        if (right != left)
            juce::FloatVectorOperations::clear (right, frames);
    }
    for (int32_t done = 0; done < frames;)
    {
        // Keeps each block within the fixed stack buffers: 600 frames run as 256, 256 and 88.
        const int32_t n = std::min (blockFrames, frames - done);
        if (graph)
            renderGraphBlock (startFrame + done, left + done, right + done, n, meters);
        else
            renderSimpleBlock (startFrame + done, left + done, right + done, n, meters);
        done += n;
    }
}

void MixSnapshot::renderSimpleBlock (int64_t blockStart, float* left, float* right, int32_t n, MixMeters* meters) const noexcept
{
    float scratchLeft[blockFrames];
    float scratchRight[blockFrames];
    const int64_t blockEnd = blockStart + n;

    // Walks runs of voices with the same stripIndex. The build appends clips track by track, so a
    // run is a whole track and is metered as one.
    for (size_t first = 0; first < clips.size();)
    {
        size_t end = first;
        bool sounds = false;
        // voiceTouches must stay on the left of the ||, because its argument advances end. The
        // other way round, the first sounding clip would stop the advance and the loop would never
        // finish.
        while (end < clips.size() && clips[end].stripIndex == clips[first].stripIndex)
            sounds = voiceTouches (clips[end++], blockStart, blockEnd) || sounds;
        if (sounds)
        {
            juce::FloatVectorOperations::clear (scratchLeft, n);
            juce::FloatVectorOperations::clear (scratchRight, n);
            for (size_t v = first; v < end; ++v)
                readVoice (clips[v], blockStart, n, scratchLeft, scratchRight);
            juce::FloatVectorOperations::add (left, scratchLeft, n);
            juce::FloatVectorOperations::add (right, scratchRight, n);
            meterStrip (meters, clips[first].stripIndex, scratchLeft, scratchRight, n);
        }
        first = end;
    }

    if (masterGain != 1.0f)
    {
        juce::FloatVectorOperations::multiply (left, masterGain, n);
        // A shared mono buffer must be scaled only once; a gain of 0.5 would otherwise act as
        // 0.25.
        if (right != left)
            juce::FloatVectorOperations::multiply (right, masterGain, n);
    }
    meterMaster (meters, left, right, n);
}

void MixSnapshot::renderGraphBlock (int64_t blockStart, float* left, float* right, int32_t n, MixMeters* meters) const noexcept
{
    float busLeft[blockFrames];
    float busRight[blockFrames];
    float stripLeft[blockFrames];
    float stripRight[blockFrames];
    juce::FloatVectorOperations::clear (busLeft, n);
    juce::FloatVectorOperations::clear (busRight, n);

    for (size_t s = 0; s < strips.size(); ++s)
    {
        renderStrip (s, blockStart, stripLeft, stripRight, n);
        juce::FloatVectorOperations::add (busLeft, stripLeft, n);
        juce::FloatVectorOperations::add (busRight, stripRight, n);
        meterStrip (meters, strips[s].index, stripLeft, stripRight, n);
    }
    finishBus (busLeft, busRight, left, right, n, meters);
}

// Runs even when no clip sounds in the block, so that delays and filters can ring out. The strip
// gain comes after inserts and EQ, so the track fader does not change the level they receive.
void MixSnapshot::renderStrip (size_t stripIndex, int64_t blockStart, float* left, float* right, int32_t n) const noexcept
{
    const auto& strip = strips[stripIndex];
    juce::FloatVectorOperations::clear (left, n);
    juce::FloatVectorOperations::clear (right, n);
    for (size_t v = strip.firstClip; v < strip.endClip && v < clips.size(); ++v)
        readVoice (clips[v], blockStart, n, left, right);
    for (const auto& node : strip.inserts)
        node->process (left, right, n);
    if (strip.eq != nullptr)
        strip.eq->process (left, right, n);
    if (strip.state != nullptr)
        strip.state->process (strip.gainLeft, strip.gainRight, left, right, n);
}

// Works in place on the bus buffers. Unlike on a strip, the gain comes before the inserts and EQ,
// so the master fader does change the level they receive.
void MixSnapshot::finishBus (float* busLeft, float* busRight, float* left, float* right, int32_t n, MixMeters* meters) const noexcept
{
    if (masterState != nullptr)
        masterState->process (masterGain, masterGain, busLeft, busRight, n);
    for (const auto& node : masterInserts)
        node->process (busLeft, busRight, n);
    if (masterEq != nullptr)
        masterEq->process (busLeft, busRight, n);

    // A mono output receives the plain sum of both channels, not their average.
    if (left == right)
    {
        juce::FloatVectorOperations::copy (left, busLeft, n);
        juce::FloatVectorOperations::add (left, busRight, n);
    }
    else
    {
        juce::FloatVectorOperations::copy (left, busLeft, n);
        juce::FloatVectorOperations::copy (right, busRight, n);
    }
    // Meters the stereo bus, so a mono output still shows separate left and right levels.
    meterMaster (meters, busLeft, busRight, n);
}

void MixSnapshot::reset() const noexcept
{
    for (size_t s = 0; s < strips.size(); ++s)
        resetStrip (s);
    resetMaster();
}

void MixSnapshot::resetStrip (size_t stripIndex) const noexcept
{
    const auto& strip = strips[stripIndex];
    resetChain (strip.inserts, strip.eq, strip.state);
}

void MixSnapshot::resetMaster() const noexcept { resetChain (masterInserts, masterEq, masterState); }

} // namespace marrowick::lab
