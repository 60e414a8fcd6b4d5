/*
 * Checks buildGenerationRequest, which turns a prompt, a length, a variant count, options and a
 * request id into the JSON sent to the engine, or refuses with a sentence for the user. A test
 * fills a Draft, changes what it is about and passes it to build(), which returns the request or a
 * void value and sets the message. The refusal table covers the rules, and the other tests compare
 * the JSON text, so key order and number formatting count as well. Text requests carry a length,
 * tempo, root and tags; audio requests drop these and carry an audioInput instead.
 */
#include "session/GenerationRequest.h"

#include <functional>
#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// 64 lower-case hex digits, a form accepted as an artifact id. One refusal case changes nothing
// but the letter case.
const juce::String kId = juce::String::repeatedString ("0f", 32);

// The arguments of one call. The defaults are accepted as they stand, so a test that changes one
// field knows what caused the result.
struct Draft
{
    juce::String prompt { "deep kick" };
    double durationSec = 4.0;
    int variants = 2;
    GenerationOptions options;
    juce::String requestId { "0123456789abcdef0123456789abcdef" };
};

// The request, or a void value; `message` is the answer's sentence (empty after success).
juce::var build (const Draft& d, juce::String& message)
{
    // A Draft is passed by const reference and stays unchanged, so a test can alter one field and
    // build again.
    auto built = buildGenerationRequest (d.prompt, d.durationSec, d.variants, d.options, d.requestId);
    // Read before the value is moved out of the result below.
    message = built.getErrorMessage();
    // The void value lets callers test for refusal with isVoid(), without handling the result
    // type.
    return built.wasOk() ? std::move (built).value() : juce::var();
}

// A draft with one valid source, a stored sound of 3 seconds. The region is left to the caller,
// and the 3 seconds decide which regions are valid in the cases below.
Draft audio (const char* operation)
{
    Draft d;
    d.options.operation = operation;
    d.options.sourceArtifactId = kId;
    d.options.sourceDurationSec = 3.0;
    return d;
}

// One-line JSON, which lets the tests compare whole objects, key order included, as one string.
juce::String compact (const juce::var& v)
{
    return juce::JSON::toString (v, true);
}
} // namespace

// The message must belong to the first rule broken. Zero beats show this: with a loop class they
// give the fixed-loop sentence, and without a loop they give the general tempo sentence.
TEST (GenerationRequest, RefusalsInRuleOrder)
{
    struct Case
    {
        const char* name;
        // A factory and not a stored Draft, so each case starts from new defaults.
        std::function<Draft()> make;
        const char* message;
    };
    // The change is captured by copy because the returned function outlives this call.
    const auto text = [] (std::function<void (Draft&)> change) {
        return [change] {
            Draft d;
            change (d);
            return d;
        };
    };
    // The same for audio drafts on the 3 second source. An inpaint region must start within the
    // source but may end after it, so a start at 3.5 fails whatever the end. "continue" starts at
    // the source's end, so an end of 3 leaves no length to generate.
    const auto audioWith = [] (const char* operation, std::function<void (Draft&)> change) {
        return [operation, change] {
            auto d = audio (operation);
            change (d);
            return d;
        };
    };
    // Prompt length is counted in characters, not bytes: 1003 two-byte letters are 3 over the
    // limit of 1000, and the message gives that excess. Four beats at 1 BPM last 4 * 60 / 1 = 240
    // seconds, over the 120 second limit. NaN compares false with any bound, so the length check
    // has to treat it as out of range. A path must be absolute with a leading slash, so a drive
    // letter is refused.
    const Case cases[] = {
        { "blank prompt", text ([] (Draft& d) { d.prompt = " \t\n "; }), "Enter a prompt." },
        { "1001 chars", text ([] (Draft& d) { d.prompt = juce::String::repeatedString ("a", 1001); }),
          "Reduce prompt by 1 characters." },
        { "1003 code points", text ([] (Draft& d) { d.prompt = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 1003); }),
          "Reduce prompt by 3 characters." },
        { "operation", text ([] (Draft& d) { d.options.operation = "remix"; }),
          "Choose a supported generation operation." },
        { "loop without tempo", text ([] (Draft& d) { d.options.loop = true; }),
          "Fixed loops need a tempo from 1 to 400 BPM and a musical length." },
        { "loop without beats", text ([] (Draft& d) { d.options.sampleClass = "loop_rhythmic"; d.options.bpm = 120; d.options.beats = 0; }),
          "Fixed loops need a tempo from 1 to 400 BPM and a musical length." },
        { "loop 240 s", text ([] (Draft& d) { d.options.loop = true; d.options.bpm = 1; d.options.beats = 4; }),
          "That musical length exceeds the 0.1-120 second range. Change tempo or length." },
        { "length short", text ([] (Draft& d) { d.durationSec = 0.09; }), "Choose a length from 0.1 to 120 seconds." },
        { "length long", text ([] (Draft& d) { d.durationSec = 120.5; }), "Choose a length from 0.1 to 120 seconds." },
        { "length NaN", text ([] (Draft& d) { d.durationSec = std::nan (""); }), "Choose a length from 0.1 to 120 seconds." },
        { "variants 0", text ([] (Draft& d) { d.variants = 0; }), "Choose 1 to 4 candidates." },
        { "variants 5", text ([] (Draft& d) { d.variants = 5; }), "Choose 1 to 4 candidates." },
        { "no request id", text ([] (Draft& d) { d.requestId = {}; }), "Request identity is missing." },
        { "class", text ([] (Draft& d) { d.options.sampleClass = "Kick"; }), "Choose a supported sound class or Auto." },
        { "seed", text ([] (Draft& d) { d.options.seed = -2; }), "Seed must be nonnegative, or unlocked." },
        { "strength", text ([] (Draft& d) { d.options.strength = 2.01; }),
          "Custom profile strength must be between 0 and 2." },
        { "model", text ([] (Draft& d) { d.options.modelId = "small-sfx"; }), "Choose Sound or Music." },
        { "no profile", text ([] (Draft& d) { d.options.strength = 0.5; }),
          "No custom profile is available. Use Base or connect to an engine with a custom profile." },
        { "root", text ([] (Draft& d) { d.options.rootMidi = 128; }), "Root must be a MIDI note from 0 to 127, or None." },
        { "tempo", text ([] (Draft& d) { d.options.bpm = 401; }),
          "Tempo must be greater than zero and at most 400 BPM, or None; beat count must be positive." },
        { "beats", text ([] (Draft& d) { d.options.beats = 0; }),
          "Tempo must be greater than zero and at most 400 BPM, or None; beat count must be positive." },
        { "pitch without root", text ([] (Draft& d) { d.options.pitchCorrect = true; }),
          "Choose a root note before enabling pitch correction." },
        { "two sources", audioWith ("variation", [] (Draft& d) { d.options.sourcePath = "/a.wav"; }),
          "Choose exactly one valid source sound or local WAV." },
        { "no source", audioWith ("variation", [] (Draft& d) { d.options.sourceArtifactId = {}; }),
          "Choose exactly one valid source sound or local WAV." },
        { "upper-case id", audioWith ("variation", [] (Draft& d) { d.options.sourceArtifactId = kId.toUpperCase(); }),
          "Choose exactly one valid source sound or local WAV." },
        { "relative path", audioWith ("inpaint", [] (Draft& d) { d.options.sourceArtifactId = {}; d.options.sourcePath = "a.wav"; }),
          "Choose exactly one valid source sound or local WAV." },
        { "drive-letter path", audioWith ("inpaint", [] (Draft& d) { d.options.sourceArtifactId = {}; d.options.sourcePath = "C:\\a.wav"; }),
          "Choose exactly one valid source sound or local WAV." },
        { "short source", audioWith ("variation", [] (Draft& d) { d.options.sourceDurationSec = 0.04; }),
          "Choose a validated source lasting 0.05 to 120 seconds." },
        { "amount", audioWith ("variation", [] (Draft& d) { d.options.amount = 0.0; }),
          "Variation amount must be between 0.01 and 1." },
        { "inpaint region reversed", audioWith ("inpaint", [] (Draft& d) { d.options.startSec = 2; d.options.endSec = 1; }),
          "Choose a positive region starting within the source and ending no later than 120 seconds." },
        { "inpaint starts after source", audioWith ("inpaint", [] (Draft& d) { d.options.startSec = 3.5; d.options.endSec = 5; }),
          "Choose a positive region starting within the source and ending no later than 120 seconds." },
        { "continue ends at source end", audioWith ("continue", [] (Draft& d) { d.options.endSec = 3; }),
          "Choose a positive region starting within the source and ending no later than 120 seconds." },
        { "continue past 120", audioWith ("continue", [] (Draft& d) { d.options.endSec = 121; }),
          "Choose a positive region starting within the source and ending no later than 120 seconds." },
    };
    for (const auto& c : cases)
    {
        // Filled beforehand so that a message left over from earlier cannot pass for the answer.
        juce::String message { "stale" };
        EXPECT_TRUE (build (c.make(), message).isVoid()) << c.name;
        EXPECT_EQ (message, c.message) << c.name;
    }
}

TEST (GenerationRequest, TextRequestInKeyOrder)
{
    Draft d;
    // Spaces around the prompt are trimmed before it is sent.
    d.prompt = "  deep kick  ";
    // Zero is a real seed and must be written as 0, not treated as unset.
    d.options.seed = 0;
    juce::String message { "stale" };
    const auto request = build (d, message);
    EXPECT_TRUE (message.isEmpty());
    // Unset choices are written as null and keep their place: sampleClass, root, tempo and
    // adapterId. promptTags, modelId and audioInput are left out when they do not apply.
    EXPECT_EQ (compact (request),
               R"({"schema": "marrowick.generation_request.v1", "requestId": "0123456789abcdef0123456789abcdef", )"
               R"("prompt": "deep kick", "sampleClass": null, "variants": 2, "seed": 0, "root": null, "tempo": null, )"
               R"("loop": false, "route": "neural", "model": {"adapterId": null, "strength": 0.0}, )"
               R"("output": {"sampleRate": 44100, "bitDepth": "f32", "channels": 2}, )"
               R"("postprocess": {"trim": true, "fade": true, "normalize": "peak", "pitchCorrect": false, "loopRepair": false}, )"
               R"("durationSec": 4.0})");
}

TEST (GenerationRequest, PromptLimitsAndSeed)
{
    Draft d;
    // 1000 characters is the longest prompt accepted; the refusal table starts at 1001.
    d.prompt = juce::String::repeatedString ("a", 1000);
    juce::String message;
    EXPECT_FALSE (build (d, message).isVoid());
    // -1 means unlocked and is sent as null, while -2 is refused.
    d.options.seed = -1;
    EXPECT_TRUE (build (d, message)["seed"].isVoid());
    // 2^53 + 1 must arrive exactly, so the seed may not pass through a double.
    d.options.seed = 9007199254740993LL;
    EXPECT_EQ (static_cast<juce::int64> (build (d, message)["seed"]), 9007199254740993LL);
}

TEST (GenerationRequest, FixedLoopUsesMusicalLength)
{
    // The flag and the loop class must lead to the same request.
    for (const bool viaClass : { false, true })
    {
        Draft d;
        // Replaced by the musical length: 4 beats at 120 BPM last 4 * 60 / 120 = 2 seconds.
        d.durationSec = 30.0;
        if (viaClass)
            d.options.sampleClass = "loop_tonal";
        else
            d.options.loop = true;
        d.options.bpm = 120;
        d.options.beats = 4;
        d.options.loopRepair = true;
        juce::String message;
        const auto r = build (d, message);
        ASSERT_TRUE (message.isEmpty()) << message;
        EXPECT_EQ (static_cast<double> (r["durationSec"]), 2.0);
        EXPECT_TRUE (static_cast<bool> (r["loop"]));
        EXPECT_EQ (compact (r["tempo"]), R"({"bpm": 120.0, "beats": 4})");
        // Trimming is switched off for a fixed loop, since cutting silence would change its
        // length. fixedLoopLength appears here and is absent from the plain text request.
        EXPECT_EQ (compact (r["postprocess"]),
                   R"({"trim": false, "fade": true, "normalize": "peak", "pitchCorrect": false, "loopRepair": true, )"
                   R"("fixedLoopLength": true})");
    }
}

TEST (GenerationRequest, TempoRootAndModel)
{
    Draft d;
    // Without a loop the tempo object carries the BPM and no beats.
    d.options.bpm = 90;
    // Note 0 is a valid root, so it must not be read as None; it also satisfies the rule that
    // pitch correction needs a root.
    d.options.rootMidi = 0;
    d.options.pitchCorrect = true;
    d.options.adapterId = "profile-a";
    // At strength 0 the profile has no effect, so it is sent as null although an adapter id is
    // set.
    d.options.strength = 0.0;
    juce::String message;
    auto r = build (d, message);
    EXPECT_EQ (compact (r["tempo"]), R"({"bpm": 90.0})");
    EXPECT_EQ (compact (r["root"]), R"({"midi": 0, "toleranceCents": 25})");
    EXPECT_EQ (compact (r["model"]), R"({"adapterId": null, "strength": 0.0})");
    EXPECT_TRUE (static_cast<bool> (r["postprocess"]["pitchCorrect"]));
    EXPECT_FALSE (r.hasProperty ("modelId"));

    // A strength above 0 makes the adapter id appear.
    d.options.strength = 1.25;
    r = build (d, message);
    EXPECT_EQ (compact (r["model"]), R"({"adapterId": "profile-a", "strength": 1.25})");

    // The music model runs without a profile. The strength is still 1.25 here, but it is sent as 0
    // and does not bring the "no profile" refusal. It prints as 0 and not 0.0 because it is
    // written as an integer.
    d.options.modelId = "small-music";
    d.options.adapterId = {};
    r = build (d, message);
    ASSERT_TRUE (message.isEmpty()) << message;
    EXPECT_EQ (compact (r["model"]), R"({"adapterId": null, "strength": 0})");
    EXPECT_EQ (r["modelId"].toString(), "small-music");
}

TEST (GenerationRequest, PromptTags)
{
    Draft d;
    juce::String message;
    // A mood of spaces is empty once trimmed, so there is nothing to send and the key is left out.
    d.options.mood = "   ";
    EXPECT_FALSE (build (d, message).hasProperty ("promptTags"));

    d.options.trackType = "music";
    // The empty entry is skipped and the first four genres are kept, so jazz and rock drop out.
    d.options.genres = "house,techno,,dub,ambient,jazz,rock";
    // One letter over the limit of 40 for a tag; the tag is cut, not refused.
    d.options.instruments = juce::String::repeatedString ("y", 41);
    // Trimmed first and then cut to 80, so the two leading spaces do not use up any of the limit.
    d.options.mood = "  " + juce::String::repeatedString ("m", 85);
    d.options.duo = true;
    const auto r = build (d, message);
    EXPECT_EQ (compact (r["promptTags"]),
               R"({"trackType": "music", "genres": ["house", "techno", "dub", "ambient"], "instruments": [")"
                   + juce::String::repeatedString ("y", 40) + R"("], "mood": ")"
                   + juce::String::repeatedString ("m", 80) + R"(", "duo": true})");
    juce::StringArray keys;
    for (const auto& p : r.getDynamicObject()->getProperties())
        keys.add (p.name.toString());
    // Keeps just the keys after postprocess: the tags come before the length.
    EXPECT_EQ (keys.joinIntoString (",").fromLastOccurrenceOf ("postprocess,", false, false), "promptTags,durationSec");
}

TEST (GenerationRequest, AudioModes)
{
    juce::String message;
    auto variation = audio ("variation");
    variation.durationSec = 500.0; // ignored in audio modes
    variation.options.amount = 0.3;
    // Tempo, root, pitch correction and mood are valid for text but are dropped in audio modes, as
    // the checks below show. The request is accepted all the same.
    variation.options.bpm = 120;
    variation.options.rootMidi = 60;
    variation.options.pitchCorrect = true;
    variation.options.mood = "dark";
    auto r = build (variation, message);
    ASSERT_TRUE (message.isEmpty()) << message;
    EXPECT_FALSE (r.hasProperty ("durationSec"));
    EXPECT_FALSE (r.hasProperty ("promptTags"));
    EXPECT_TRUE (r["root"].isVoid());
    EXPECT_TRUE (r["tempo"].isVoid());
    // Trimming is on for a plain text request and off for audio.
    EXPECT_FALSE (static_cast<bool> (r["postprocess"]["trim"]));
    EXPECT_FALSE (static_cast<bool> (r["postprocess"]["pitchCorrect"]));
    EXPECT_EQ (compact (r["audioInput"]), R"({"mode": "variation", "artifactId": ")" + kId + R"(", "amount": 0.3})");

    auto cont = audio ("continue");
    // Cleared because exactly one source is allowed; with the path set as well, the request would
    // be refused.
    cont.options.sourceArtifactId = {};
    cont.options.sourcePath = "/home/u/take.wav";
    // Replaced in the request: a continuation starts where the source ends, so 1.0 becomes 3.0.
    cont.options.startSec = 1.0;
    cont.options.endSec = 10.0;
    r = build (cont, message);
    ASSERT_TRUE (message.isEmpty()) << message;
    // A continuation is sent as mode "inpaint" with an extra operation key, which a plain inpaint
    // does not have.
    EXPECT_EQ (compact (r["audioInput"]),
               R"({"mode": "inpaint", "path": "/home/u/take.wav", "operation": "continue", "startSec": 3.0, "endSec": 10.0})");

    auto inpaint = audio ("inpaint");
    inpaint.options.startSec = 0.0;
    inpaint.options.endSec = 2.0;
    // No modelId is set, so the model of the source decides the modelId of the request.
    inpaint.options.sourceModelId = "small-music";
    r = build (inpaint, message);
    ASSERT_TRUE (message.isEmpty()) << message;
    EXPECT_EQ (r["modelId"].toString(), "small-music");
    EXPECT_EQ (compact (r["audioInput"]), R"({"mode": "inpaint", "artifactId": ")" + kId + R"(", "startSec": 0.0, "endSec": 2.0})");
    juce::StringArray keys;
    for (const auto& p : r.getDynamicObject()->getProperties())
        keys.add (p.name.toString());
    // The last two keys have a fixed order: modelId, then audioInput.
    EXPECT_EQ (keys[keys.size() - 1], "audioInput");
    EXPECT_EQ (keys[keys.size() - 2], "modelId");
}
