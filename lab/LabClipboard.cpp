/*
 * Holds copied clips outside any project and prepares them for a paste into one. Copying keeps the
 * clips with their asset records, folder and frame rate; from these come the assets a target
 * lacks, which carryAssets places and decodes, and the clips counted at the target's rate. That
 * conversion looks up source lengths in the target, so the carried records have to be listed there
 * first.
 */
#include "lab/LabClipboard.h"

#include "audio/MediaLoad.h"
#include "core/FileHelpers.h"
#include "model/PitchTimeEdits.h"
#include "model/ProjectOperations.h"
#include "core/FrameArithmetic.h"
#include "model/ProjectQueries.h"

#include <algorithm>
#include <set>

namespace marrowick::lab
{
void LabClipboard::copy (const Project& project, const juce::File& projectFolder, const std::vector<juce::String>& clipIds)
{
    entries = copyClips (project, clipIds);
    assets.clear();
    // Clips may share a sound: three clips of the same hash give one asset record.
    std::set<juce::String> seen;
    for (const auto& entry : entries)
        if (seen.insert (entry.clip.assetSha256).second)
            if (const auto* asset = findAsset (project, entry.clip.assetSha256))
                assets.push_back (*asset);
    sourceFolder = projectFolder;
    sourceRate = project.projectSampleRate;
}

std::vector<ClipCopy> clipsAtProjectRate (const std::vector<ClipCopy>& copies, int32_t copiedAtRate, const Project& target)
{
    const auto to = target.projectSampleRate;
    // Zero is the clipboard's rate before its first copy, and no conversion can start from it.
    if (copiedAtRate == to || copiedAtRate <= 0)
        return copies;
    const auto convert = [&] (int64_t frames) { return convertFrames (frames, copiedAtRate, to); };
    auto converted = copies;
    for (auto& copy : converted)
    {
        auto& clip = copy.clip;
        copy.startOffset = convert (copy.startOffset);
        if (auto settings = pitchTimeSettings (clip))
        {
            if (settings->targetFrames > 0)
                settings->targetFrames = convert (settings->targetFrames);
            clearProcessedAudio (*settings);
            clip.processors = pitchTimeDescriptor (*settings);
        }
        // The length is worked out anew from the target and the settings just written, not scaled
        // from the old length, so the descriptor has to be stored first.
        clip.timelineDurationFrames = isPitchTimeActive (clip) ? processedLengthFrames (target, clip, *pitchTimeSettings (clip))
                                                               : clipSourceLengthInProjectFrames (target, clip);
        // The fade-in is limited first and the fade-out gets what is left, so they never overlap:
        // in a clip of 1000 frames, fades of 800 and 400 become 800 and 200.
        clip.fadeInFrames = std::min (convert (clip.fadeInFrames), clip.timelineDurationFrames);
        clip.fadeOutFrames = std::min (convert (clip.fadeOutFrames), clip.timelineDurationFrames - clip.fadeInFrames);
    }
    return converted;
}

std::vector<LabClipboard::CarriedAsset> LabClipboard::assetsMissingFrom (const Project& target) const
{
    // Without a source folder the record carries an empty file, which carryAssets refuses.
    std::vector<CarriedAsset> missing;
    for (const auto& asset : assets)
        if (findAsset (target, asset.sha256) == nullptr)
            missing.push_back ({ asset, sourceFolder == juce::File() ? juce::File() : sourceFolder.getChildFile (asset.path) });
    return missing;
}

CarriedMedia carryAssets (const std::vector<LabClipboard::CarriedAsset>& assets, const juce::File& projectFolder,
                          int32_t projectSampleRate, const std::atomic<bool>* cancelled)
{
    CarriedMedia carried;
    // A fresh result leaves out the records and audio gathered so far, so a failure never hands
    // back part of the set.
    const auto fail = [&] (const juce::String& sentence)
    {
        CarriedMedia failed;
        failed.result = juce::Result::fail (sentence);
        return failed;
    };
    for (const auto& source : assets)
    {
        if (cancelled != nullptr && cancelled->load())
            return fail ("The paste was stopped; nothing was pasted.");
        if (projectFolder == juce::File() || ! source.file.existsAsFile())
            return fail ("The sound of a copied clip is no longer on this computer; nothing was pasted.");

        auto asset = source.asset;
        asset.path = "assets/" + asset.sha256 + ".wav";
        // Its file now lives among this project's assets, no longer among another project's renders.
        if (asset.kind == "render")
            asset.kind = "project-copy";
        if (! commitContentAddressed (source.file, projectFolder.getChildFile (asset.path), asset.sha256))
            return fail ("The sound of a copied clip could not be copied into this project; nothing was pasted.");

        // Decodes the placed copy through its new path, so this has to follow the commit.
        auto decoded = loadProjectMedia (projectFolder, asset, projectSampleRate);
        if (decoded.status != DecodeResult::loaded)
            return fail (decoded.message);
        carried.media[asset.sha256] = decoded.asset;
        carried.assets.push_back (std::move (asset));
    }
    return carried;
}
} // namespace marrowick::lab
