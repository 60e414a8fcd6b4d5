#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// Every choice of one generation besides prompt, length and candidate count.
struct GenerationOptions
{
    juce::String operation { "text" };
    juce::String sampleClass;
    juce::String sourceArtifactId;
    juce::String sourcePath;
    juce::String sourceSha256;
    juce::String sourceModelId;
    double sourceDurationSec = 0.0;
    double amount = 0.5;
    double startSec = 0.0;
    double endSec = 4.0;
    juce::int64 seed = -1;
    double strength = 0.0;
    double bpm = 0.0;
    int rootMidi = -1;
    int beats = 4;
    bool loop = false;
    bool loopRepair = false;
    bool pitchCorrect = false;
    juce::String adapterId;
    juce::String modelId;
    juce::String trackType;
    juce::String genres;
    juce::String instruments;
    juce::String mood;
    bool duo = false;

    bool operator== (const GenerationOptions&) const = default;
};

// "text", "variation", "inpaint", "continue".
bool isGenerationOperation (const juce::String& operation);

// The 24 accepted sound classes; Auto is the empty string and not among them.
const juce::StringArray& soundClasses();

bool isLoopRecipe (const GenerationOptions& options);

// "small-music" when the model that will run is Music, else empty (Sound).
juce::String effectiveModelId (const GenerationOptions& options);

juce::StringArray splitTags (const juce::String& text, int maximumCount);

juce::var writeGenerationOptions (const GenerationOptions& options);
GenerationOptions readGenerationOptions (const juce::var& value);
} // namespace marrowick
