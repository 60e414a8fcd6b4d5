/*
 * Turns the JSON body of a generation request into a JobRequest, or into a sentence naming the
 * first rule it breaks. JobRequest::parse hands a default request to parseInto, which checks and
 * fills it field by field. A body with audioInput ends in parseAudioInput; one without it takes
 * the text path, which sets durationSec. Fields are written while they are being checked, so a
 * failure leaves the request half filled and parse drops it.
 */
#include "standin/JobRequest.h"

#include "core/ContentId.h"
#include "core/JsonValues.h"

#include <cmath>

namespace marrowick::standin
{
namespace
{
// The type is tested before the cast because a juce::var would also cast text such as "5" to a
// double. On false, out may already hold a non-finite value, so callers must not use it.
bool readNumber (const juce::var& value, double& out)
{
    if (! isJsonNumber (value))
        return false;
    out = (double) value;
    return std::isfinite (out);
}

// Accepts whole numbers however they are written: 4 and 4.0 both give 4, while 2.5 is refused. out
// is untouched on failure.
bool readInteger (const juce::var& value, long long& out)
{
    double number = 0;
    if (! readNumber (value, number) || number != std::floor (number))
        return false;
    // A JSON integer is taken straight from the var, since a double cannot hold every large seed:
    // 9007199254740993 would come back as 9007199254740992.
    out = isJsonInteger (value) ? (long long) (juce::int64) value : (long long) number;
    return true;
}

[[nodiscard]] juce::Result fail (const std::string& sentence)
{
    return juce::Result::fail (sentence);
}

[[nodiscard]] juce::Result parseAudioInput (const juce::var& input, JobRequest& r)
{
    const auto mode = input["mode"].toString();
    const auto artifactId = input["artifactId"].toString().toStdString();
    const auto path = input["path"].toString();
    const bool hasArtifact = input.hasProperty ("artifactId") && ! input["artifactId"].isVoid();
    const bool hasPath = input.hasProperty ("path") && ! input["path"].isVoid();
    // Equal flags mean both sources or neither. A null property counts as absent, so a client may
    // send artifactId with a null path.
    if (hasArtifact == hasPath)
        return fail ("audioInput needs exactly one of artifactId and path");
    if (hasArtifact && ! isContentId (juce::String (artifactId)))
        return fail ("audioInput.artifactId is not a content id");
    if (hasPath && ! juce::File::isAbsolutePath (path))
        return fail ("audioInput.path must be absolute");
    r.sourceArtifactId = hasArtifact ? artifactId : std::string();
    r.sourcePath = hasPath ? juce::File (path) : juce::File();

    if (mode == "variation")
    {
        r.mode = JobRequest::Mode::variation;
        if (! readNumber (input["amount"], r.amount) || r.amount < 0.01 || r.amount > 1.0)
            return fail ("audioInput.amount must be from 0.01 to 1");
        return juce::Result::ok();
    }
    if (mode != "inpaint")
        return fail ("audioInput.mode must be variation or inpaint");
    // An absent operation means plain inpainting. A null one is present but reads as empty text,
    // so it is refused, unlike a null artifactId or path.
    const auto operation = input["operation"].toString();
    if (input.hasProperty ("operation") && operation != "continue")
        return fail ("audioInput.operation must be continue");
    r.mode = operation == "continue" ? JobRequest::Mode::continuation : JobRequest::Mode::inpaint;
    // Both ends must be read before they are compared. An empty range, such as 2 to 2, is refused;
    // 0 to 120 is the widest that passes.
    if (! readNumber (input["startSec"], r.startSec) || ! readNumber (input["endSec"], r.endSec) || r.startSec < 0
        || r.endSec <= r.startSec || r.endSec > 120.0)
        return fail ("audioInput needs 0 <= startSec < endSec <= 120");
    return juce::Result::ok();
}
} // namespace

bool isClientId (const std::string& text)
{
    return isLowerHex (std::string_view (text), 32);
}

// The match is exact and case-sensitive. Empty text is not in the list, so a request for Auto must
// leave sampleClass out or send null.
bool isSampleClass (const std::string& text)
{
    static const char* classes[] { "kick", "kick_layer", "sub", "bass_hit", "bass_stab", "tonal_stab", "pluck",
                                   "lead_oneshot", "pad", "drone", "atmosphere", "riser", "downlifter", "impact",
                                   "metallic_fx", "alien_fx", "laser_zap", "glitch", "texture", "granular",
                                   "perc_hit", "loop_rhythmic", "loop_tonal", "other" };
    for (const auto* c : classes)
        if (text == c)
            return true;
    return false;
}

// Gives the wire name of the mode; continuation is spelled "continue", as parseAudioInput reads
// it. Text mode leaves the switch and becomes "generate".
std::string JobRequest::operation() const
{
    switch (mode)
    {
        case Mode::variation: return "variation";
        case Mode::inpaint: return "inpaint";
        case Mode::continuation: return "continue";
        case Mode::text: break;
    }
    return "generate";
}

namespace
{
// The order of the checks decides which sentence a client gets when several fields are wrong. The
// audioInput branch returns early, so the checks shared by all modes must stand above it.
[[nodiscard]] juce::Result parseInto (const juce::var& body, JobRequest& r)
{
    if (! body.isObject() || body["schema"].toString() != "marrowick.generation_request.v1")
        return fail ("schema must be marrowick.generation_request.v1");
    r.requestId = body["requestId"].toString().toStdString();
    if (! isLowerHex (std::string_view (r.requestId), 32))
        return fail ("requestId must be 32 lower-case hex digits");
    const auto prompt = body["prompt"].toString().trim();
    // The length is counted after trimming, in characters rather than UTF-8 bytes. The isString
    // test keeps out a number, which toString would turn into text.
    if (! body["prompt"].isString() || prompt.isEmpty() || prompt.length() > 1000)
        return fail ("prompt must be 1 to 1000 characters");
    r.prompt = prompt.toStdString();

    if (! body["sampleClass"].isVoid())
    {
        r.sampleClass = body["sampleClass"].toString().toStdString();
        if (! isSampleClass (r.sampleClass))
            return fail ("sampleClass is not a known class");
    }
    long long integer = 0;
    if (! readInteger (body["variants"], integer) || integer < 1 || integer > 4)
        return fail ("variants must be 1 to 4");
    r.variants = (int) integer;
    if (! body["seed"].isVoid())
    {
        if (! readInteger (body["seed"], integer) || integer < 0)
            return fail ("seed must be a non-negative integer or null");
        // The flag tells a given seed of 0 from no seed, since seed is 0 in both cases.
        r.seedGiven = true;
        r.seed = (uint64_t) integer;
    }
    if (const auto root = body["root"]; ! root.isVoid())
    {
        if (! readInteger (root["midi"], integer) || integer < 0 || integer > 127)
            return fail ("root.midi must be 0 to 127");
        r.rootMidi = (int) integer;
    }
    if (const auto tempo = body["tempo"]; ! tempo.isVoid())
    {
        // A bpm above 0 is what lets the loop length below divide by it. Without a tempo, bpm and
        // beats both stay 0.
        if (! readNumber (tempo["bpm"], r.bpm) || r.bpm <= 0 || r.bpm > 400)
            return fail ("tempo.bpm must be above 0 and at most 400");
        if (tempo.hasProperty ("beats") && (! readNumber (tempo["beats"], r.beats) || r.beats <= 0))
            return fail ("tempo.beats must be positive");
    }
    r.loop = (bool) body["loop"];
    const auto post = body["postprocess"];
    r.trim = (bool) post["trim"];
    r.fixedLoopLength = (bool) post["fixedLoopLength"];

    const auto model = body["model"];
    if (! model.isObject() || ! readNumber (model["strength"], r.strength) || r.strength < 0 || r.strength > 2)
        return fail ("model.strength must be from 0 to 2");
    r.adapterId = model["adapterId"].isVoid() ? std::string() : model["adapterId"].toString().toStdString();
    // Tests for presence, not null: a missing modelId keeps the struct's default, while a null one
    // reads as empty text and fails.
    if (body.hasProperty ("modelId"))
    {
        r.modelId = body["modelId"].toString().toStdString();
        if (r.modelId != "small-music" && r.modelId != "small-sfx")
            return fail ("modelId is not a model of this engine");
    }

    if (const auto input = body["audioInput"]; ! input.isVoid())
        return parseAudioInput (input, r);
    // durationSec is required and range-checked even when the loop length then replaces it. For
    // example, 8 beats at 120 bpm give 8 * 60 / 120 = 4 seconds.
    if (! readNumber (body["durationSec"], r.durationSec) || r.durationSec < 0.1 || r.durationSec > 120.0)
        return fail ("durationSec must be from 0.1 to 120");
    if (r.fixedLoopLength && r.bpm > 0 && r.beats > 0)
        r.durationSec = r.beats * 60.0 / r.bpm; // exactly the loop's length
    return juce::Result::ok();
}
} // namespace

Outcome<JobRequest> JobRequest::parse (const juce::var& body)
{
    JobRequest request;
    if (const auto parsed = parseInto (body, request); parsed.failed())
        return Outcome<JobRequest>::failure (parsed.getErrorMessage());
    return Outcome<JobRequest>::success (std::move (request));
}
} // namespace marrowick::standin
