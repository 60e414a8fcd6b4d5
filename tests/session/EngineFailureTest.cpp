/*
 * Checks how failures become a stored code and a sentence for the user, through three separate
 * mappings: replies to HTTP requests, launcher results, and the model error inside a health
 * report. Each test walks a table of inputs and expected results and calls one mapping per row, so
 * rows share no state and their order does not matter. The input is streamed into the failure
 * output to show which row broke.
 */
#include "session/EngineFailure.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// The code is pasted in unescaped, so it must hold no quotes or backslashes. The fixed message "m"
// appears in no expected sentence, so a mapping that passed the engine's own text on to the user
// would fail here.
juce::String errorBody (const juce::String& code)
{
    return "{\"error\":{\"code\":\"" + code + "\",\"message\":\"m\"}}";
}
} // namespace

TEST (EngineFailureMessage, EveryEngineCodeToItsSentence)
{
    struct Case { int status; juce::String body; const char* sentence; };
    // The code picks the sentence, not the status: five codes share 503 and lead to four
    // sentences. Matching is case-sensitive, so "artifact_retained" gets the general sentence
    // although "ARTIFACT_RETAINED" has its own. A code that is not text, or an "error" that is not
    // an object, also ends at the general sentence. Status 0 means no usable reply and gives the
    // connection sentence whatever the body says.
    const Case cases[] = {
        { 400, errorBody ("INVALID_REQUEST"), "These settings could not be accepted. Check the source, region and generation controls." },
        { 400, errorBody ("INVALID_FEEDBACK"), "These settings could not be accepted. Check the source, region and generation controls." },
        { 503, errorBody ("QUEUE_FULL"), "The sound engine queue is full. Wait for the current work to finish." },
        { 503, errorBody ("GPU_OUT_OF_MEMORY"), "There is not enough memory for this generation. Close other heavy applications and try again." },
        { 503, errorBody ("ENGINE_FILES_MISSING"), "Sound engine files are missing. Repair the installation." },
        { 503, errorBody ("ENGINE_LOAD_FAILED"), "The sound engine could not become ready. Reconnect or repair the installation." },
        { 503, errorBody ("BACKEND_UNAVAILABLE"), "The sound engine could not become ready. Reconnect or repair the installation." },
        { 404, errorBody ("NOT_FOUND"), "That sound or job is no longer available." },
        { 409, errorBody ("ARTIFACT_RETAINED"), "This sound is already retained." },
        { 409, errorBody ("artifact_retained"), "The sound engine request failed. Reconnect and try again." },
        { 500, "not json at all", "The sound engine request failed. Reconnect and try again." },
        { 500, "{\"error\":{\"code\":42}}", "The sound engine request failed. Reconnect and try again." },
        { 500, "{\"error\":\"QUEUE_FULL\"}", "The sound engine request failed. Reconnect and try again." },
        { 418, errorBody ("SOMETHING_NEW"), "The sound engine request failed. Reconnect and try again." },
        { 0, "", "Sound engine connection failed." },
        { 0, "Response exceeded limit or was interrupted.", "Sound engine connection failed." },
    };
    for (const auto& c : cases)
        EXPECT_EQ (engineFailureMessage ({ c.status, c.body }), c.sentence) << c.status << " " << c.body;
}

TEST (EngineFailureMessage, LauncherCodesAndSentences)
{
    struct Case { const char* code; const char* message; const char* storedCode; const char* sentence; };
    // Three behaviours are mixed here. Most known codes pass the launcher's message on and fall
    // back to a standard sentence when it is empty. Others, such as ENGINE_EXITED and
    // START_TIMEOUT, have a fixed sentence that replaces any message. An unknown code is stored as
    // ENGINE_START_FAILED but keeps its message: "orvex_busy" with "m" yields ENGINE_START_FAILED
    // and "m".
    const Case cases[] = {
        { "ORVEX_BUSY", "", "ORVEX_BUSY", "The verified sound engine could not start." },
        { "ORVEX_BUSY", "Engine could not start.", "ORVEX_BUSY", "Engine could not start." },
        { "ORVEX_NOT_VERIFIED", "Not verified.", "ORVEX_NOT_VERIFIED", "Not verified." },
        { "ORVEX_RUN_DIR", "", "ORVEX_RUN_DIR", "The verified sound engine could not start." },
        { "ORVEX_CONFIG", "c", "ORVEX_CONFIG", "c" },
        { "ORVEX_DISCOVERY", "d", "ORVEX_DISCOVERY", "d" },
        { "ORVEX_INTEGRITY", "i", "ORVEX_INTEGRITY", "i" },
        { "ORVEX_ENVIRONMENT", "e", "ORVEX_ENVIRONMENT", "e" },
        { "ORVEX_UNSUPPORTED", "u", "ORVEX_UNSUPPORTED", "u" },
        { "ENGINE_START_FAILED", "", "ENGINE_START_FAILED", "The verified sound engine could not start." },
        { "ENGINE_UPDATING", "x", "ENGINE_UPDATING", "x" },
        { "ENGINE_UPDATE_FAILED", "x", "ENGINE_UPDATE_FAILED", "x" },
        { "ENGINE_EXITED", "Engine could not start.", "ENGINE_EXITED", "ORVEX exited before publishing its connection. Reconnect to retry." },
        { "START_TIMEOUT", "", "START_TIMEOUT", "ORVEX did not publish its connection before the startup timeout." },
        { "ENGINE_FILES_MISSING", "x", "ENGINE_FILES_MISSING", "A required engine file is missing." },
        { "LAUNCHER_REPLY_INVALID", "x", "LAUNCHER_REPLY_INVALID", "ORVEX returned an invalid launcher response." },
        { "LAUNCHER_PROTOCOL", "", "LAUNCHER_PROTOCOL", "ORVEX returned an invalid launcher response." },
        { "SOMETHING_ELSE", "", "ENGINE_START_FAILED", "The verified sound engine could not start." },
        { "orvex_busy", "m", "ENGINE_START_FAILED", "m" },
    };
    for (const auto& c : cases)
    {
        const auto f = launchFailure (c.code, c.message);
        EXPECT_EQ (f.code, c.storedCode) << c.code;
        EXPECT_EQ (f.message, c.sentence) << c.code;
    }
}

TEST (EngineFailureMessage, HealthModelErrorsAreJudgedAsServiceUnavailable)
{
    struct Case { const char* error; const char* code; const char* sentence; };
    // The error is the bare object here, without the outer "error" key of a reply body. Code and
    // sentence are chosen separately: QUEUE_FULL keeps its own sentence, yet its stored code
    // becomes ENGINE_MODEL_ERROR.
    const Case cases[] = {
        { "{\"code\":\"ENGINE_FILES_MISSING\"}", "ENGINE_FILES_MISSING", "Sound engine files are missing. Repair the installation." },
        { "{\"code\":\"ENGINE_LOAD_FAILED\"}", "ENGINE_LOAD_FAILED", "The sound engine could not become ready. Reconnect or repair the installation." },
        { "{\"code\":\"BACKEND_UNAVAILABLE\"}", "BACKEND_UNAVAILABLE", "The sound engine could not become ready. Reconnect or repair the installation." },
        { "{\"code\":\"GPU_OUT_OF_MEMORY\"}", "GPU_OUT_OF_MEMORY", "There is not enough memory for this generation. Close other heavy applications and try again." },
        { "{\"code\":\"QUEUE_FULL\"}", "ENGINE_MODEL_ERROR", "The sound engine queue is full. Wait for the current work to finish." },
        { "{\"code\":\"WEIRD\"}", "ENGINE_MODEL_ERROR", "The sound engine request failed. Reconnect and try again." },
        { "\"not an object\"", "ENGINE_MODEL_ERROR", "The sound engine request failed. Reconnect and try again." },
    };
    for (const auto& c : cases)
    {
        // For the last row the parser hands over something other than an object, which must still
        // give a code and a sentence.
        const auto f = healthModelFailure (juce::JSON::parse (c.error));
        EXPECT_EQ (f.code, c.code) << c.error;
        EXPECT_EQ (f.message, c.sentence) << c.error;
    }
}
