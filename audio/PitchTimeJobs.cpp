/*
 * Renders the pitch/time audio of clips and decodes the result, either for one job or for every
 * clip of a project whose processed audio is not decoded yet. Both routes open a staging folder,
 * render with it and load the outcome through loadRender. Failures travel inside the returned or
 * applied data, except that the project route skips a clip it cannot stage.
 */
#include "audio/PitchTimeJobs.h"

#include "audio/MediaLoad.h"
#include "model/ProjectQueries.h"
#include "platform/PathRules.h"

namespace marrowick::lab
{
namespace
{
// The rendered audio, loaded like any asset: from the staging folder when the render was staged,
// else from the package (a cache hit).
DecodeResult loadRender (const PitchTimeRender& render, const PitchTimeSettings& settings, int32_t projectRate,
                         const juce::File& packageFolder, const juce::File& stagingFolder)
{
    // A failed render yields an empty decode result; the reason stays in the render itself.
    if (! render.ok)
        return {};
    const auto adopted = adoptPitchTimeRender (settings, render);
    const auto asset = makePitchTimeAsset (adopted, projectRate);
    const bool staged = stagingFolder != juce::File() && platform::isPathInside (render.file, stagingFolder);
    return loadProjectMedia (staged ? stagingFolder : packageFolder, asset, projectRate);
}
} // namespace

PitchTimeJobCompletion runPitchTimeJob (const PitchTimeJob& job)
{
    PitchTimeJobCompletion completion;
    // The identifying fields are filled before anything can fail, so even a failed completion can
    // be matched to its job and clip.
    completion.kind = job.kind;
    completion.jobId = job.jobId;
    completion.clipId = job.clipId;
    completion.assetSha256 = job.asset.sha256;
    completion.sourceIn = job.sourceIn;
    completion.sourceOut = job.sourceOut;
    completion.settings = job.settings;
    // Shared with the completion, so the stage outlives this function and lasts as long as someone
    // holds it.
    completion.stage = std::make_shared<AuthoringStage> (job.packageFolder);
    if (completion.stage->folder() == juce::File())
    {
        completion.render.error = "Could not stage pitch/time.";
        return completion;
    }
    completion.render = renderClipPitchTime (job.packageFolder, job.asset, job.sourceIn, job.sourceOut, job.projectRate,
                                             job.settings, job.cancelFlag.get(), completion.stage->folder());
    completion.decode = loadRender (completion.render, job.settings, job.projectRate, job.packageFolder,
                                    completion.stage->folder());
    return completion;
}

int rerenderMissingPitchTime (const Project& project, const juce::File& packageFolder,
                              const DecodedAssetMap& decodedMedia,
                              const std::function<void (const RerenderedClip&)>& apply)
{
    struct Missing
    {
        RerenderedClip clip;
        Asset asset;
    };
    // Entries are copies and the collection ends before the first apply, so apply may change the
    // project's clips without disturbing the walk over them.
    std::vector<Missing> missing;
    for (const auto& track : project.tracks)
        for (const auto& clip : track.clips)
        {
            if (! isPitchTimeActive (clip))
                continue;
            const auto key = clipAudioSha256 (clip);
            // An empty key counts as missing and goes on to the checks below.
            if (key.isNotEmpty() && decodedMedia.count (key) != 0)
                continue;
            const auto* asset = findAsset (project, clip.assetSha256);
            const auto settings = pitchTimeSettings (clip);
            if (asset == nullptr || ! settings.has_value())
                continue;
            Missing entry;
            entry.clip.clipId = clip.clipId;
            entry.clip.assetSha256 = clip.assetSha256;
            entry.clip.sourceIn = clip.sourceInFrame;
            entry.clip.sourceOut = clip.sourceOutFrame;
            entry.clip.settings = *settings;
            entry.asset = *asset;
            missing.push_back (std::move (entry));
        }

    int handed = 0;
    for (auto& entry : missing)
    {
        // Lives until the end of this iteration, so the staged files are to be used or taken over
        // during apply.
        const AuthoringStage stage (packageFolder);
        if (stage.folder() == juce::File())
            continue;
        auto& clip = entry.clip;
        clip.render = renderClipPitchTime (packageFolder, entry.asset, clip.sourceIn, clip.sourceOut,
                                           project.projectSampleRate, clip.settings, nullptr, stage.folder());
        clip.decode = loadRender (clip.render, clip.settings, project.projectSampleRate, packageFolder, stage.folder());
        // Also called for a failed render, so the receiver has to check clip.render.ok.
        if (apply)
            apply (clip);
        // Counts attempts, not successes: with three missing clips of which one cannot be staged,
        // the result is 2 even if both renders fail.
        ++handed;
    }
    return handed;
}
} // namespace marrowick::lab
