/*
 * Turns engine replies, launcher results and health errors into a code and a sentence for the
 * user. Replies and health errors share one path: the code is read from the JSON body and then
 * matched to a sentence. Launch failures have their own list of codes and may keep the launcher's
 * wording.
 */
#include "session/EngineFailure.h"

#include "session/SessionReplies.h"

namespace marrowick
{
using session_replies::parseReply;

juce::String engineErrorCode (const EngineReply& reply)
{
    const auto parsed = parseReply (reply.body);
    // getProperty on a var that is not an object yields the default, so a body without the nested
    // object ends as an empty code instead of failing.
    const auto code = parsed.getProperty ("error", {}).getProperty ("code", {});
    // A code that is not a string, such as a number, counts as none.
    return code.isString() ? code.toString() : juce::String();
}

juce::String engineFailureMessage (const EngineReply& reply)
{
    const auto code = engineErrorCode (reply);
    if (code == "INVALID_REQUEST" || code == "INVALID_FEEDBACK")
        return "These settings could not be accepted. Check the source, region and generation controls.";
    if (code == "QUEUE_FULL")
        return "The sound engine queue is full. Wait for the current work to finish.";
    if (code == "GPU_OUT_OF_MEMORY")
        return "There is not enough memory for this generation. Close other heavy applications and try again.";
    if (code == "ENGINE_FILES_MISSING")
        return "Sound engine files are missing. Repair the installation.";
    if (code == "ENGINE_LOAD_FAILED" || code == "BACKEND_UNAVAILABLE")
        return "The sound engine could not become ready. Reconnect or repair the installation.";
    if (code == "NOT_FOUND")
        return "That sound or job is no longer available.";
    if (code == "ARTIFACT_RETAINED")
        return "This sound is already retained.";
    // Reached when no code matched: any status but 0 means that the engine did answer, so only
    // status 0 is reported as a failed connection.
    if (reply.status != 0)
        return "The sound engine request failed. Reconnect and try again.";
    return "Sound engine connection failed.";
}

EngineFailure launchFailure (const juce::String& launcherCode, const juce::String& launcherMessage)
{
    static const juce::StringArray kept { "ORVEX_NOT_VERIFIED", "ORVEX_RUN_DIR", "ORVEX_BUSY", "ORVEX_CONFIG",
                                          "ORVEX_DISCOVERY", "ORVEX_INTEGRITY", "ORVEX_ENVIRONMENT", "ORVEX_UNSUPPORTED",
                                          "ENGINE_START_FAILED", "START_TIMEOUT", "ENGINE_EXITED", "ENGINE_FILES_MISSING",
                                          "ENGINE_UPDATING", "ENGINE_UPDATE_FAILED", "LAUNCHER_REPLY_INVALID",
                                          "LAUNCHER_PROTOCOL" };
    EngineFailure f;
    // Only the code is replaced. An unlisted code with the message "Disk busy" gives
    // "ENGINE_START_FAILED" and still shows "Disk busy".
    f.code = kept.contains (launcherCode) ? launcherCode : juce::String ("ENGINE_START_FAILED");
    f.message = launcherMessage.isNotEmpty() ? launcherMessage : juce::String ("The verified sound engine could not start.");
    // For these four codes the fixed sentence wins even over a launcher message that is not empty.
    if (f.code == "ENGINE_EXITED")
        f.message = "ORVEX exited before publishing its connection. Reconnect to retry.";
    else if (f.code == "START_TIMEOUT")
        f.message = "ORVEX did not publish its connection before the startup timeout.";
    else if (f.code == "ENGINE_FILES_MISSING")
        f.message = "A required engine file is missing.";
    else if (f.code == "LAUNCHER_REPLY_INVALID" || f.code == "LAUNCHER_PROTOCOL")
        f.message = "ORVEX returned an invalid launcher response.";
    return f;
}

EngineFailure healthModelFailure (const juce::var& errorObject)
{
    juce::DynamicObject::Ptr body = new juce::DynamicObject();
    // Puts the object back under "error", the place where engineErrorCode looks for it.
    body->setProperty ("error", errorObject);
    // As 503 is not 0, an unknown code gets the request sentence, not the connection one.
    const EngineReply reply { 503, juce::JSON::toString (juce::var (body.get()), true) };
    const auto code = engineErrorCode (reply);
    static const juce::StringArray kept { "ENGINE_FILES_MISSING", "ENGINE_LOAD_FAILED", "BACKEND_UNAVAILABLE", "GPU_OUT_OF_MEMORY" };
    // The sentence comes from the reply's own code, not the replaced one: "QUEUE_FULL" becomes
    // "ENGINE_MODEL_ERROR" but keeps the sentence about the full queue.
    return { kept.contains (code) ? code : juce::String ("ENGINE_MODEL_ERROR"), engineFailureMessage (reply) };
}
} // namespace marrowick
