/*
 * Turns an engine record into a SoundItem and a sound's title into a readable name. The record is
 * read leniently, member by member, while a separate verdict covers what a usable sound must have:
 * a content id equal to the final file's hash and a finite, positive duration.
 */
#include "session/SoundItem.h"

#include "core/ContentId.h"
#include "core/JsonValues.h"

#include <cmath>

namespace marrowick
{
// Fills the item even when it returns false, so callers must discard it then or read into a copy.
// `file` and `cached` are not touched, as the record says nothing about local audio.
bool readArtifact (const juce::var& record, SoundItem& item)
{
    const auto id = record["artifactId"].toString();
    const auto& audio = record["audio"];
    const auto& duration = audio["durationSec"];
    const bool valid = record.isObject() && isContentId (id) && record["files"]["final"]["sha256"].isString()
                       && record["files"]["final"]["sha256"].toString() == id
                       && isJsonNumber (duration)
                       && std::isfinite (static_cast<double> (duration)) && static_cast<double> (duration) > 0.0;

    item.artifactId = id;
    const auto suggested = record["naming"]["suggestedName"].toString();
    item.title = suggested.isNotEmpty() ? suggested : id.substring (0, 12);
    item.sampleClass = record["sampleClass"].toString();
    item.createdAt = record["createdAt"].toString();
    item.jobId = record["jobId"].toString();
    item.duration = static_cast<double> (duration);
    item.tempo = 0.0;
    // The loop runs to the end, so if both operations occur the later one sets the tempo; 0 means
    // neither was applied.
    if (const auto* applied = record["postprocess"]["applied"].getArray())
        for (const auto& entry : *applied)
        {
            const auto op = entry["op"].toString();
            if (op == "prompt_tempo" || op == "fixed_loop_length")
                item.tempo = static_cast<double> (entry["params"]["bpm"]);
        }
    item.measuredTempo = static_cast<double> (record["measured"]["tempo"]["bpm"]);
    item.sampleRate = jsonInt32 (audio["sampleRate"], 0);
    item.channels = jsonInt32 (audio["channels"], 0);
    item.kept = record["feedback"]["decision"].toString() == "keep";
    item.qualityFlags.clear();
    if (const auto* flags = record["qc"]["flags"].getArray())
        for (const auto& flag : *flags)
            if (flag.isString())
                item.qualityFlags.add (flag.toString());
    return valid;
}

namespace
{
bool isHexTail (const juce::String& text)
{
    return text.length() == 6 && text.containsOnly ("0123456789abcdef");
}
} // namespace

// Strips the extension, a six-digit lowercase hex tail and the class prefix, in that order, since
// the tail is only found once the extension is gone. With class "kick", "kick_deep-sub_0a1b2c.wav"
// becomes "Deep sub".
juce::String soundDisplayName (const SoundItem& sound)
{
    auto text = sound.title;
    if (text.endsWithIgnoreCase (".wav"))
        text = text.dropLastCharacters (4);
    if (const auto underscore = text.lastIndexOfChar ('_'); underscore >= 0 && isHexTail (text.substring (underscore + 1)))
        text = text.substring (0, underscore);
    if (sound.sampleClass.isNotEmpty() && text.startsWith (sound.sampleClass + "_"))
        text = text.substring (sound.sampleClass.length() + 1);
    text = text.replaceCharacters ("_-", "  ").trim();
    // A title made up only of removed parts, such as ".wav", is shown unchanged rather than as an
    // empty name.
    if (text.isEmpty())
        return sound.title;
    return text.substring (0, 1).toUpperCase() + text.substring (1);
}
} // namespace marrowick
