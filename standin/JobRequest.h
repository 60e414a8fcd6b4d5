#pragma once

#include "core/Outcome.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>

namespace marrowick::standin
{
// A generation request ("marrowick.generation_request.v1") as the engine understands it.
struct JobRequest
{
    enum class Mode
    {
        text,
        variation,
        inpaint,
        continuation
    };

    std::string requestId;
    std::string prompt;
    std::string sampleClass;          // empty: Auto
    std::string modelId = "small-sfx";
    std::string adapterId;            // empty: none
    double strength = 0;
    int variants = 1;
    bool seedGiven = false;
    uint64_t seed = 0;
    int rootMidi = -1;
    double bpm = 0;
    double beats = 0;
    bool loop = false;
    bool fixedLoopLength = false;
    bool trim = false;
    double durationSec = 0;           // text mode

    Mode mode = Mode::text;
    std::string sourceArtifactId;     // audio modes: one of these two
    juce::File sourcePath;
    double amount = 0;                // variation
    double startSec = 0, endSec = 0;  // inpaint and continue

    // Checks the request by the rules clients follow (never stricter): the request, or a sentence.
    static Outcome<JobRequest> parse (const juce::var& body);
    std::string operation() const;
};

// A client's id: 32 lower-case hex digits (a v4 UUID without dashes).
bool isClientId (const std::string& text);
bool isSampleClass (const std::string& text);
} // namespace marrowick::standin
