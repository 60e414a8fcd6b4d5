#pragma once

#include "session/GenerationHost.h"
#include "session/GenerationSourceChoice.h"
#include "support/ResultCheck.h"
#include "support/TempDir.h"

#include <functional>
#include <vector>

namespace qvtest
{
// The bytes of a WAV file: 16-bit PCM, or 32-bit float when asked; frames interleaved by channel.
juce::MemoryBlock wavBytes (int channels, int sampleRate, const std::vector<float>& interleaved, bool floatFormat);
juce::MemoryBlock toneWav (int channels, int sampleRate, int frames, float level = 0.5f, bool floatFormat = false);
void writeBytes (const juce::File& file, const juce::MemoryBlock& bytes);
juce::String sha256Of (const juce::MemoryBlock& bytes);

// An engine artifact record for the given id.
juce::var artifactRecord (const juce::String& id, double durationSec = 1.0);

// A session stand-in for the generation handlers: the engine's artifacts and audio live in maps.
class FakeGenerationHost : public marrowick::GenerationHost
{
public:
    explicit FakeGenerationHost (juce::File stateFolder) : stateFolder (std::move (stateFolder)) {}

    juce::File clientStateFolder() override { return stateFolder; }
    bool isConnected() override { return connected; }
    bool holdLease() override { return leaseOk; }
    bool savedStorageTrusted() override { return trusted; }
    bool workspaceUnavailable() override { return unavailable; }
    marrowick::ArtifactReply getArtifactRecord (const juce::String& id) override;
    marrowick::AudioDownload downloadArtifactAudio (const juce::String& id, const juce::File& target) override;
    void markDirty (int delayMs) override { dirtyDelays.push_back (delayMs); }
    void publishView() override { ++publications; }

    // Adds an artifact whose audio is the given WAV bytes; the record is made for its hash.
    juce::String addArtifact (const juce::MemoryBlock& audio, const juce::var& extra = {});

    juce::File stateFolder;
    bool connected = true, leaseOk = true, trusted = true, unavailable = false;
    std::map<juce::String, juce::var> records;
    std::map<juce::String, juce::MemoryBlock> audio;
    int downloads = 0;
    int publications = 0;
    std::vector<int> dirtyDelays;
};

// A temporary state folder, a fake session around it and the draft parts a source choice changes.
struct SourceDraftFixture
{
    TempDir dir;
    FakeGenerationHost host { dir.file() };
    marrowick::GenerationOptions options;
    marrowick::GenerationSource source;
    juce::var modeDrafts;
    marrowick::ArtifactMetadata metadata;
    juce::String message;
    marrowick::SourceDraft draft { options, source, modeDrafts, metadata, message };
};
} // namespace qvtest
