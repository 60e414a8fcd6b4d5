/*
 * Turns a project, an insert chain or a free text into the description a render carries: juce::var
 * trees in JSON shape and a plain file name. buildBounceLineage picks the audible tracks and calls
 * sourceOf for each clip whose asset is found; sourceOf in turn adds the clip's processing list
 * from processingOf. The project is only read, and each DynamicObject made here is owned by the
 * var that wraps it, through its reference count.
 */
#include "audio/BounceLineage.h"

#include "core/JsonValues.h"
#include "model/ProjectQueries.h"

#include <algorithm>

namespace marrowick::lab
{
namespace
{
using Object = juce::DynamicObject;

// The cast picks var's 64-bit constructor; where int64_t is long, the call would otherwise be
// ambiguous.
juce::var integer (int64_t value) { return juce::var ((juce::int64) value); }

double seconds (int64_t frames, int32_t rate) { return rate > 0 ? (double) frames / (double) rate : 0.0; }

// The id of a sound the engine made, unless its provenance says it was not kept.
juce::var artifactIdOf (const Asset& asset)
{
    if (asset.artifactId.isEmpty())
        return {};
    const auto& provenance = asset.extraProvenance.value();
    // A missing "kept" counts as kept; only a member that is present and false hides the id,
    // giving a void var.
    if (hasJsonMember (provenance, "kept") && ! jsonTruth (jsonMember (provenance, "kept")))
        return {};
    return asset.artifactId;
}

juce::var operation (const char* op, Object* params = nullptr)
{
    auto* o = new Object();
    o->setProperty ("op", op);
    if (params != nullptr)
        o->setProperty ("params", juce::var (params));
    return juce::var (o);
}

juce::var fade (const char* op, int64_t frames, const Clip& clip, int32_t projectRate)
{
    auto* params = new Object();
    // Fade lengths count project frames: 22050 at 44100 Hz gives 500 ms.
    params->setProperty ("ms", projectRate > 0 ? (double) frames * 1000.0 / (double) projectRate : 0.0);
    params->setProperty ("curve", clip.fadeCurve);
    return operation (op, params);
}

juce::var processingOf (const Clip& clip, int32_t projectRate)
{
    juce::Array<juce::var> ops;
    const auto settings = pitchTimeSettings (clip);
    if (settings && isPitchTimeActive (clip))
    {
        auto* params = new Object();
        params->setProperty ("semitones", settings->pitchSemitones);
        params->setProperty ("cents", settings->pitchCents);
        params->setProperty ("timeRatio", settings->timeRatio);
        if (settings->targetFrames > 0)
            params->setProperty ("targetFrames", integer (settings->targetFrames));
        if (settings->followTempo)
        {
            params->setProperty ("followTempo", true);
            params->setProperty ("sourceBpm", settings->sourceBpm);
        }
        params->setProperty ("algorithm", "drovelin-pt-offline");
        params->setProperty ("processedSha256", settings->processedSha256);
        ops.add (operation ("pitch_time", params));
    }
    // Reverse is tested on its own, so a clip whose pitch/time is not active still reports it. Its
    // place after pitch_time matches renderClipPitchTime, which reverses the processed samples.
    if (settings && settings->reverse)
        ops.add (operation ("reverse"));
    if (clip.fadeInFrames > 0)
        ops.add (fade ("fade_in", clip.fadeInFrames, clip, projectRate));
    if (clip.fadeOutFrames > 0)
        ops.add (fade ("fade_out", clip.fadeOutFrames, clip, projectRate));
    return ops;
}

juce::var sourceOf (const Project& project, const Track& track, int lane, const Clip& clip, const Asset& asset)
{
    auto* o = new Object();
    o->setProperty ("artifactId", artifactIdOf (asset));
    o->setProperty ("sha256", asset.sha256);
    o->setProperty ("name", asset.sourceName.isNotEmpty() ? asset.sourceName : track.name);
    o->setProperty ("lane", lane);
    // Source positions divide by the asset's rate, the timeline position by the project's: frame
    // 48000 is 1.0 s in a 48000 Hz asset but about 1.088 s in a 44100 Hz project.
    o->setProperty ("sourceStartSec", seconds (clip.sourceInFrame, asset.sampleRate));
    o->setProperty ("sourceEndSec", seconds (clip.sourceOutFrame, asset.sampleRate));
    o->setProperty ("timelineSec", seconds (clip.timelineStartFrame, project.projectSampleRate));
    o->setProperty ("gainDb", clip.gainDb + track.gainDb);
    o->setProperty ("pan", track.pan);
    o->setProperty ("processing", processingOf (clip, project.projectSampleRate));
    return juce::var (o);
}
} // namespace

juce::var describeInsertChain (const std::vector<InsertSlot>& inserts)
{
    juce::Array<juce::var> names;
    for (const auto& slot : inserts)
        names.add (slot.bypass ? slot.kind + " (bypassed)" : slot.kind);
    return names;
}

juce::var buildBounceLineage (const Project& project)
{
    const bool anySolo = std::any_of (project.tracks.begin(), project.tracks.end(), [] (const Track& t) { return t.solo; });
    juce::Array<juce::var> sources;
    for (size_t lane = 0; lane < project.tracks.size(); ++lane)
    {
        const auto& track = project.tracks[lane];
        // Mute wins over solo, and a track that is both still counts for anySolo, so the unsoloed
        // tracks drop out too.
        if (track.mute || (anySolo && ! track.solo))
            continue;
        for (const auto& clip : track.clips)
            if (const auto* asset = findAsset (project, clip.assetSha256))
                sources.add (sourceOf (project, track, (int) lane, clip, *asset));
    }

    auto* o = new Object();
    o->setProperty ("kind", "lab_bounce");
    o->setProperty ("projectId", project.projectId);
    o->setProperty ("projectRevision", integer (project.revision));
    o->setProperty ("sources", sources);
    return juce::var (o);
}

juce::String sanitiseBounceName (const juce::String& text)
{
    juce::String name;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        name << (kept ? juce::String::charToString (c) : juce::String ("_"));
    }
    // One pass only halves a long run, "____" becoming "__", hence the loop. "Kick #2 (Dub)"
    // arrives here as "Kick__2__Dub_", becomes "Kick_2_Dub_" and is trimmed to "Kick_2_Dub".
    while (name.contains ("__"))
        name = name.replace ("__", "_");
    name = name.trimCharactersAtStart ("_").trimCharactersAtEnd ("_").substring (0, 80);
    return name.isEmpty() ? juce::String ("lab_bounce") : name;
}
} // namespace marrowick::lab
