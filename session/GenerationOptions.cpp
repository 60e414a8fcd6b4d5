/*
 * Holds the rules around the generation options: which operations and sound classes exist, when a
 * recipe is a loop, which model will run, and how the options become JSON and come back.
 * writeGenerationOptions() and readGenerationOptions() share one set of keys, and the take()
 * overloads fill a default-built struct member by member, so what is absent keeps its default.
 * Reading replaces unknown operation, model and track type names but checks no sound class or
 * number range; buildGenerationRequest() does that.
 */
#include "session/GenerationOptions.h"

#include "core/JsonValues.h"

namespace marrowick
{
bool isGenerationOperation (const juce::String& operation)
{
    return operation == "text" || operation == "variation" || operation == "inpaint" || operation == "continue";
}

const juce::StringArray& soundClasses()
{
    // Adjacent literals join into one string, so the space that ends a line keeps two names apart;
    // without it riser and downlifter would become one unknown class.
    static const juce::StringArray classes = juce::StringArray::fromTokens (
        "kick kick_layer sub bass_hit bass_stab tonal_stab pluck lead_oneshot pad drone atmosphere riser "
        "downlifter impact metallic_fx alien_fx laser_zap glitch texture granular perc_hit loop_rhythmic "
        "loop_tonal other",
        " ", "");
    return classes;
}

bool isLoopRecipe (const GenerationOptions& options)
{
    // Either sign is enough: a sample class of loop_tonal makes a loop recipe even while the loop
    // flag is false.
    return options.loop || options.sampleClass == "loop_rhythmic" || options.sampleClass == "loop_tonal";
}

juce::String effectiveModelId (const GenerationOptions& options)
{
    // Outside the text operation the source's known model outranks the chosen one: a small-sfx
    // source with modelId small-music gives the empty id, Sound. An empty sourceModelId falls back
    // to modelId.
    const auto& model = (options.operation != "text" && options.sourceModelId.isNotEmpty()) ? options.sourceModelId
                                                                                           : options.modelId;
    return model == "small-music" ? juce::String ("small-music") : juce::String();
}

juce::StringArray splitTags (const juce::String& text, int maximumCount)
{
    juce::StringArray tokens;
    // A comma inside double quotes does not split.
    tokens.addTokens (text, ",", "\"");
    juce::StringArray tags;
    for (auto token : tokens)
    {
        token = token.trim();
        if (token.isEmpty())
            continue;
        // Blank entries are skipped before this test and do not use up the maximum: "a, ,b,c" with
        // a maximum of 2 gives a and b.
        if (tags.size() >= maximumCount)
            break;
        tags.add (token.substring (0, 40));
    }
    return tags;
}

// Every field is written, defaults included. A new field needs its key here and in
// readGenerationOptions(), or it is lost on a round trip.
juce::var writeGenerationOptions (const GenerationOptions& o)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("operation", o.operation);
    object->setProperty ("sampleClass", o.sampleClass);
    object->setProperty ("sourceArtifactId", o.sourceArtifactId);
    object->setProperty ("sourcePath", o.sourcePath);
    object->setProperty ("sourceSha256", o.sourceSha256);
    object->setProperty ("sourceDurationSec", o.sourceDurationSec);
    object->setProperty ("sourceModelId", o.sourceModelId);
    object->setProperty ("amount", o.amount);
    object->setProperty ("startSec", o.startSec);
    object->setProperty ("endSec", o.endSec);
    object->setProperty ("seed", o.seed);
    object->setProperty ("strength", o.strength);
    object->setProperty ("bpm", o.bpm);
    object->setProperty ("rootMidi", o.rootMidi);
    object->setProperty ("beats", o.beats);
    object->setProperty ("loop", o.loop);
    object->setProperty ("loopRepair", o.loopRepair);
    object->setProperty ("pitchCorrect", o.pitchCorrect);
    object->setProperty ("adapterId", o.adapterId);
    object->setProperty ("modelId", o.modelId);
    object->setProperty ("trackType", o.trackType);
    object->setProperty ("genres", o.genres);
    object->setProperty ("instruments", o.instruments);
    object->setProperty ("mood", o.mood);
    object->setProperty ("duo", o.duo);
    return juce::var (object);
}

namespace
{
void take (const juce::var& object, const char* key, juce::String& target)
{
    if (object.hasProperty (key))
        target = object[key].toString();
}

void take (const juce::var& object, const char* key, double& target)
{
    // Without this test a missing amount would be read as a void var and turn into 0.0 instead of
    // staying 0.5.
    if (object.hasProperty (key))
        target = static_cast<double> (object[key]);
}

// Integers are taken only when they are JSON integers that fit; anything else keeps the default.
void take (const juce::var& object, const char* key, juce::int64& target)
{
    target = jsonInteger (object[key], target);
}

void take (const juce::var& object, const char* key, int& target)
{
    target = jsonInt32 (object[key], target);
}

void take (const juce::var& object, const char* key, bool& target)
{
    if (object.hasProperty (key))
        target = static_cast<bool> (object[key]);
}
} // namespace

GenerationOptions readGenerationOptions (const juce::var& value)
{
    GenerationOptions o;
    if (value.isObject())
    {
        take (value, "operation", o.operation);
        take (value, "sampleClass", o.sampleClass);
        take (value, "sourceArtifactId", o.sourceArtifactId);
        take (value, "sourcePath", o.sourcePath);
        take (value, "sourceSha256", o.sourceSha256);
        take (value, "sourceDurationSec", o.sourceDurationSec);
        take (value, "sourceModelId", o.sourceModelId);
        take (value, "amount", o.amount);
        take (value, "startSec", o.startSec);
        take (value, "endSec", o.endSec);
        take (value, "seed", o.seed);
        take (value, "strength", o.strength);
        take (value, "bpm", o.bpm);
        take (value, "rootMidi", o.rootMidi);
        take (value, "beats", o.beats);
        take (value, "loop", o.loop);
        take (value, "loopRepair", o.loopRepair);
        take (value, "pitchCorrect", o.pitchCorrect);
        take (value, "adapterId", o.adapterId);
        take (value, "modelId", o.modelId);
        take (value, "trackType", o.trackType);
        take (value, "genres", o.genres);
        take (value, "instruments", o.instruments);
        take (value, "mood", o.mood);
        take (value, "duo", o.duo);
    }
    if (! isGenerationOperation (o.operation))
        o.operation = "text";
    // small-sfx is kept here because effectiveModelId() must tell a Sound source from an unknown
    // one; modelId below needs no such name, as empty already means Sound.
    if (o.sourceModelId != "small-sfx" && o.sourceModelId != "small-music")
        o.sourceModelId = {};
    if (o.modelId != "small-music")
        o.modelId = {};
    if (o.trackType != "sfx" && o.trackType != "instrument" && o.trackType != "music")
        o.trackType = {};
    return o;
}
} // namespace marrowick
