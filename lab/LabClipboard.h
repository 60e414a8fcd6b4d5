#pragma once

#include "audio/MixSnapshot.h"
#include "model/Project.h"

#include <atomic>
#include <vector>

namespace marrowick::lab
{
// The clips last copied, held by the workspace rather than the project so that they survive a
// change of project. With them it keeps the asset records and the folder they came from: a paste
// into a project that lacks an asset carries a verified copy of its file along.
class LabClipboard
{
public:
    void copy (const Project& project, const juce::File& projectFolder, const std::vector<juce::String>& clipIds);

    bool isEmpty() const { return entries.empty(); }
    size_t size() const { return entries.size(); }
    const std::vector<ClipCopy>& clips() const { return entries; }
    // The rate the copied clips' frames count in.
    int32_t sampleRate() const { return sourceRate; }

    struct CarriedAsset
    {
        Asset asset;          // as the source project lists it
        juce::File file;      // where its file is
    };

    // The assets of the copied clips that the target project does not list yet.
    std::vector<CarriedAsset> assetsMissingFrom (const Project& target) const;

private:
    std::vector<ClipCopy> entries;
    std::vector<Asset> assets;
    juce::File sourceFolder;
    int32_t sourceRate = 0;
};

// The copies with their positions, lengths and fades counted at the target project's rate (its
// assets must include theirs): a clip copied at 48 kHz lasts as long when pasted at 44.1 kHz.
// A pitch/time render made at the other rate is dropped, so it is made again.
std::vector<ClipCopy> clipsAtProjectRate (const std::vector<ClipCopy>& copies, int32_t copiedAtRate, const Project& target);

// What carrying the assets into a project's folder gives: their records as the project lists them
// and their decoded audio at its rate.
struct CarriedMedia
{
    juce::Result result = juce::Result::ok();
    std::vector<Asset> assets;
    DecodedAssetMap media;
};

// Places a verified copy of each file in the folder's "assets" (an existing identical one is
// kept) and decodes it at the project rate. Works on its inputs only, so it may run on the job
// thread; fails on the first file that cannot be copied or decoded (a copy already placed stays,
// named by its content, unused by the project). A set `cancelled` (the page is closing) stops it
// before the next file.
CarriedMedia carryAssets (const std::vector<LabClipboard::CarriedAsset>& assets, const juce::File& projectFolder,
                          int32_t projectSampleRate, const std::atomic<bool>* cancelled = nullptr);
} // namespace marrowick::lab
