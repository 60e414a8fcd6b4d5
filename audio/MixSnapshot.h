#pragma once

#include "audio/DecodedAsset.h"
#include "audio/MixClip.h"
#include "audio/effects/EffectNode.h"
#include "audio/MixMeters.h"
#include "audio/MixStripState.h"
#include "model/Project.h"

#include <map>
#include <memory>
#include <vector>

namespace marrowick::lab
{

class NodeCache;

// Decoded media keyed by content id (an asset's SHA-256, or a clip's processed pitch/time audio).
using DecodedAssetMap = std::map<juce::String, std::shared_ptr<const DecodedAsset>>;

// One track of a graph snapshot.
struct MixStrip
{
    int32_t index = 0;
    size_t firstClip = 0;
    size_t endClip = 0;
    bool allMono = true;
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    std::vector<std::shared_ptr<EffectNode>> inserts;
    std::shared_ptr<EffectNode> eq;
    std::shared_ptr<StripState> state;
};

// A ready-to-play, immutable description of the mix. Rendering allocates, locks and frees nothing;
// the last reference must be dropped off the audio thread.
struct MixSnapshot
{
    static constexpr int32_t blockFrames = 256;

    int32_t sampleRate = 44100;
    int64_t lengthFrames = 0;
    int64_t revision = 0;
    std::vector<MixClip> clips;
    std::vector<juce::String> missingClipIds;
    float masterGain = 1.0f;
    bool graph = false;
    std::vector<MixStrip> strips;
    std::vector<std::shared_ptr<EffectNode>> masterInserts;
    std::shared_ptr<EffectNode> masterEq;
    std::shared_ptr<StripState> masterState;
    int64_t tailFrames = 0;
    bool includeTail = false;

    // Fills left and right (which may be the same buffer, for a mono output) with frames timeline
    // frames from startFrame, in blocks of at most 256. meters may be null.
    void render (int64_t startFrame, float* left, float* right, int32_t frames, MixMeters* meters) const noexcept;

    // Resets every effect node and marks every strip state uninitialised.
    void reset() const noexcept;
    // The same for one strip, and for the master alone: reset() is these for every strip and the
    // master, for a renderer that resets the strips where it renders them.
    void resetStrip (size_t stripIndex) const noexcept;
    void resetMaster() const noexcept;

    // The two halves of a graph snapshot's block of at most 256 frames, for a renderer that runs
    // the strips on several threads: one strip into its own buffers, then the bus from the strips'
    // outputs added in strip order. render() is exactly these with the strips one after another.
    void renderStrip (size_t stripIndex, int64_t blockStart, float* left, float* right, int32_t n) const noexcept;
    void finishBus (float* busLeft, float* busRight, float* left, float* right, int32_t n, MixMeters* meters) const noexcept;

private:
    void renderSimpleBlock (int64_t blockStart, float* left, float* right, int32_t n, MixMeters* meters) const noexcept;
    void renderGraphBlock (int64_t blockStart, float* left, float* right, int32_t n, MixMeters* meters) const noexcept;
};

// -120 dB or less is silence; any other value v is 10^(v/20).
float gainFromDb (double db);

// A copy of the chain with tempo-synced delay times resolved at the project tempo, as it plays.
std::vector<InsertSlot> tempoConverted (const std::vector<InsertSlot>& inserts, const Project& project);

// Never fails: clips whose media is not available are listed in missingClipIds. cache may be null;
// dry builds without effects.
std::shared_ptr<MixSnapshot> buildMixSnapshot (const Project& project, const DecodedAssetMap& assets, NodeCache* cache, bool dry);

} // namespace marrowick::lab
