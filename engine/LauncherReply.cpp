/*
 * Turns the launcher's output and exit code into an EngineStartResult. parseLauncherOutput()
 * decodes the bytes and hands the text to parseLauncherReply(), which picks one JSON line and
 * checks its protocol version, then its error, then its discovery path. The first check that fails
 * decides the code returned.
 */
#include "engine/LauncherReply.h"

#include "engine/EngineInstallation.h"
#include "engine/StrictJson.h"
#include "core/Utf8Text.h"
#include "platform/PathRules.h"

namespace marrowick
{
namespace
{
EngineStartResult failure (const juce::String& code, const juce::String& message = {})
{
    EngineStartResult r;
    r.code = code;
    r.message = message;
    return r;
}
} // namespace

EngineStartResult parseLauncherReply (const juce::String& output, int exitCode)
{
    if (output.length() > orvex::maxLauncherReplyChars)
        return failure ("LAUNCHER_REPLY_INVALID");
    juce::StringArray lines;
    lines.addLines (output);
    juce::var reply;
    // Searching from the end lets log lines surround the reply. A line that starts with a brace
    // but does not parse is passed over, and the search goes on upwards.
    for (int i = lines.size(); --i >= 0;)
    {
        const auto line = lines[i].trim();
        juce::var parsed;
        if (line.startsWithChar ('{') && parseStrictJson (line, parsed) && parsed.getDynamicObject() != nullptr)
        {
            reply = parsed;
            break;
        }
    }
    if (reply.isVoid())
        return failure ("LAUNCHER_REPLY_INVALID");

    const auto& protocol = reply["protocolVersion"];
    // Checked before the exit code, so a reply of another version gives LAUNCHER_PROTOCOL even
    // when the launcher also failed.
    if (! isJsonInteger (protocol) || (juce::int64) protocol != orvex::launcherProtocolVersion)
        return failure ("LAUNCHER_PROTOCOL");

    const auto& error = reply["error"];
    // Either sign is enough: exit code 0 with an error object fails, and so does exit code 1
    // without one, which then gets ENGINE_START_FAILED.
    if (exitCode != 0 || error.getDynamicObject() != nullptr)
    {
        const auto& code = error["code"];
        return failure (code.isString() && code.toString().isNotEmpty() ? code.toString() : juce::String ("ENGINE_START_FAILED"),
                        "Engine could not start.");
    }
    const auto& discovery = reply["discovery"];
    if (! discovery.isString() || ! platform::isAbsolutePathText (discovery.toString()))
        return failure ("LAUNCHER_REPLY_INVALID");
    EngineStartResult r;
    r.started = true;
    r.discoveryFile = juce::File (discovery.toString());
    return r;
}

EngineStartResult parseLauncherOutput (const std::string& output, int exitCode)
{
    juce::String text;
    if (! decodeUtf8Text (output.data(), output.size(), text))
        return failure ("LAUNCHER_REPLY_INVALID");
    return parseLauncherReply (text, exitCode);
}
} // namespace marrowick
