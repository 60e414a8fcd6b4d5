#include "audio/StemRender.h"

#include "audio/RenderProvenance.h"
#include "core/JsonText.h"
#include "core/JsonValues.h"
#include "core/Sha256.h"
#include "model/ProjectFile.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab
{
namespace
{
constexpr const char* stemPolicy = "One track as it sounds in the mix (inserts, channel EQ, gain, pan); other tracks and "
                                   "MASTER excluded; mute/solo ignored; time zero aligned.";

// Members of the project document that say nothing about the sound: its identity, time stamps,
// revision and the view state ("uiState", which holds scroll, zoom, selection and the loop switch;
// a stem has no render range, so none of it reaches the render).
const std::vector<std::string_view> unsoundingMembers = { "revision", "title", "ui", "uiState", "projectId", "createdAt", "modifiedAt", "updatedAt" };

juce::String stemTitle (const Project& project, const Track& track)
{
    const auto stem = track.name + " stem";
    return project.title.isEmpty() ? stem : project.title + " - " + stem;
}
} // namespace

Project makeStemProject (const Project& project, const juce::String& trackId)
{
    Project stem = project;
    stem.tracks.clear();
    if (const auto* track = findTrack (project, trackId))
    {
        auto only = *track;
        only.mute = false;
        only.solo = false;
        stem.tracks.push_back (std::move (only));
    }
    stem.masterGainDb = 0.0;
    stem.masterInserts.clear();
    stem.masterEq = ChannelEq {};
    stem.renderRange.reset();
    return stem;
}

juce::String stemCacheKey (const Project& project, const juce::String& trackId)
{
    auto stem = makeStemProject (project, trackId);
    stem.revision = 0;
    auto text = writeProjectTextWithout (stem, JsonLayout::singleLine, unsoundingMembers);
    text << "|end=" << juce::String ((juce::int64) projectEndFrame (project));
    text << "|bpm=" << juce::String (project.tempoBpm.value_or (0.0), 6);
    text << "|mixer=" << labMixerId;
    return juce::String (sha256Hex (text.toRawUTF8(), text.getNumBytesAsUTF8())).substring (0, 32);
}

bool isCachedStem (const juce::File& file, const juce::String& cacheKey)
{
    if (! file.existsAsFile())
        return false;
    const auto sidecar = readProvenanceSidecar (provenanceFileFor (file));
    return jsonText (jsonMember (jsonMember (sidecar, "stem"), "cacheKey")) == cacheKey && cacheKey.isNotEmpty();
}

StemPlan planStem (const Project& project, const juce::String& trackId, const DecodedAssetMap& media, const juce::File& stemCacheFolder)
{
    StemPlan plan;
    const auto* track = findTrack (project, trackId);
    if (track == nullptr || stemCacheFolder == juce::File())
        return plan;

    plan.project = makeStemProject (project, trackId);
    plan.cacheKey = stemCacheKey (project, trackId);
    plan.title = stemTitle (project, *track);
    plan.file = stemCacheFolder.getChildFile (plan.cacheKey + ".wav");
    plan.alreadyRendered = isCachedStem (plan.file, plan.cacheKey);
    if (! plan.alreadyRendered)
    {
        plan.snapshot = buildMixSnapshot (plan.project, media, nullptr, false);
        // Every stem of the project runs to the project's end.
        plan.snapshot->lengthFrames = std::max (plan.snapshot->lengthFrames, projectEndFrame (project));
    }
    return plan;
}

BounceResult renderStem (const StemPlan& plan, const std::atomic<bool>* cancelFlag, const RenderProgress& progress)
{
    BounceResult result;
    if (plan.file == juce::File())
    {
        result.error = stem_text::trackGone;
        return result;
    }
    if (isCachedStem (plan.file, plan.cacheKey))
    {
        result.ok = true;
        result.file = plan.file;
        result.provenanceFile = provenanceFileFor (plan.file);
        return result;
    }
    if (plan.snapshot == nullptr)
    {
        result.error = stem_text::notPrepared;
        return result;
    }
    if (plan.project.tracks.empty() || plan.project.tracks.front().clips.empty())
    {
        result.error = stem_text::noClips;
        return result;
    }

    // A stem WAV without its stem sidecar is what a render cut short left in the cache; it is
    // rendered again in its place.
    plan.file.deleteFile();
    provenanceFileFor (plan.file).deleteFile();

    result = bounceOffline (plan.project, *plan.snapshot, plan.file, cancelFlag, progress);
    if (! result.ok)
        return result;

    auto sidecar = readProvenanceSidecar (result.provenanceFile);
    if (auto* document = sidecar.getDynamicObject())
    {
        const auto& track = plan.project.tracks.front();
        auto* stem = new juce::DynamicObject();
        stem->setProperty ("trackId", track.trackId);
        stem->setProperty ("trackName", track.name);
        stem->setProperty ("cacheKey", plan.cacheKey);
        stem->setProperty ("policy", stemPolicy);
        document->setProperty ("stem", juce::var (stem));
        // The first sidecar stays when this fails; the stem is then rendered again next time.
        (void) writeProvenanceSidecar (result.provenanceFile, sidecar);
    }
    return result;
}
} // namespace marrowick::lab
