/*
 * Turns a prompt, a length, a candidate count and the options into the JSON body of a job, or into
 * the message of the first rule that fails. The shared rules run first, in an order that decides
 * which message comes back; then the common members are built and the path splits. Audio
 * operations check their source, add audioInput and return early, while text generation goes on to
 * prompt tags and the duration. The options are left unchanged, so a choice that does not apply is
 * sent as null, false or zero, or left out.
 */
#include "session/GenerationRequest.h"

#include "session/GenerationSource.h"
#include "engine/DraftBounds.h"
#include "core/ContentId.h"
#include "core/JsonObject.h"

#include <cmath>

namespace marrowick
{
namespace
{
bool within (double value, double low, double high)
{
    return std::isfinite (value) && value >= low && value <= high;
}

juce::var tagArray (const juce::StringArray& tags)
{
    juce::Array<juce::var> array;
    for (const auto& tag : tags)
        array.add (tag);
    return juce::var (array);
}

Outcome<juce::var> fail (const juce::String& text)
{
    return Outcome<juce::var>::failure (text);
}
} // namespace

Outcome<juce::var> buildGenerationRequest (const juce::String& rawPrompt,
                                           double durationSec,
                                           int variants,
                                           const GenerationOptions& o,
                                           const juce::String& requestId)
{
    // Trimmed first, so outer blanks do not count: 1003 remaining characters ask for a reduction
    // by 3.
    const auto prompt = rawPrompt.trim();
    if (prompt.isEmpty())
        return fail ("Enter a prompt.");
    if (prompt.length() > 1000)
        return fail ("Reduce prompt by " + juce::String (prompt.length() - 1000) + " characters.");

    if (! isGenerationOperation (o.operation))
        return fail ("Choose a supported generation operation.");
    const bool audioMode = o.operation != "text";

    double length = durationSec;
    // Audio operations skip the length rules, as their request carries no durationSec; the source
    // checks further down take their place.
    if (! audioMode)
    {
        if (isLoopRecipe (o))
        {
            if (! (std::isfinite (o.bpm) && o.bpm > 0.0 && o.bpm <= 400.0) || o.beats < 1)
                return fail ("Fixed loops need a tempo from 1 to 400 BPM and a musical length.");
            // The beat grid sets the length and durationSec is not used: 8 beats at 120 BPM make 4
            // s.
            length = o.beats * 60.0 / o.bpm;
            if (! isDraftLength (length))
                return fail ("That musical length exceeds the 0.1-120 second range. Change tempo or length.");
        }
        else if (! isDraftLength (durationSec))
        {
            return fail ("Choose a length from 0.1 to 120 seconds.");
        }
    }

    if (! isDraftCount (variants))
        return fail ("Choose 1 to 4 candidates.");
    if (requestId.isEmpty())
        return fail ("Request identity is missing.");
    if (o.sampleClass.isNotEmpty() && ! soundClasses().contains (o.sampleClass))
        return fail ("Choose a supported sound class or Auto.");
    if (o.seed < -1)
        return fail ("Seed must be nonnegative, or unlocked.");
    if (! within (o.strength, 0.0, 2.0))
        return fail ("Custom profile strength must be between 0 and 2.");
    if (o.modelId.isNotEmpty() && o.modelId != "small-music")
        return fail ("Choose Sound or Music.");

    // For an audio operation the source's model can decide, so this may differ from what o.modelId
    // says.
    const bool music = effectiveModelId (o) == "small-music";
    if (! music && o.strength > 0.0 && o.adapterId.isEmpty())
        return fail ("No custom profile is available. Use Base or connect to an engine with a custom profile.");
    if (o.rootMidi < -1 || o.rootMidi > 127)
        return fail ("Root must be a MIDI note from 0 to 127, or None.");
    // Text loops have already passed a stricter tempo rule above; for the rest, 0 is accepted as
    // no tempo.
    if (! within (o.bpm, 0.0, 400.0) || o.beats < 1)
        return fail ("Tempo must be greater than zero and at most 400 BPM, or None; beat count must be positive.");

    // In an audio operation the loop flag and the loop classes do not make a fixed loop, so loop
    // and loopRepair are sent as false.
    const bool fixedLoop = ! audioMode && isLoopRecipe (o);
    if (fixedLoop && o.loopRepair && ! (o.bpm > 0.0 && o.beats * 60.0 / o.bpm <= 120.0))
        return fail ("Beat-grid repair requires a loop and tempo, with a beat duration no longer than 120 seconds.");
    if (! audioMode && o.pitchCorrect && o.rootMidi < 0)
        return fail ("Choose a root note before enabling pitch correction.");

    // A void var is written as null, which is how no root, no tempo, no class and an unlocked seed
    // are sent.
    juce::var root;
    if (! audioMode && o.rootMidi >= 0)
        root = jsonObject ({ { "midi", o.rootMidi }, { "toleranceCents", 25 } });
    juce::var tempo;
    if (! audioMode && o.bpm > 0.0)
        tempo = fixedLoop ? jsonObject ({ { "bpm", o.bpm }, { "beats", o.beats } }) : jsonObject ({ { "bpm", o.bpm } });

    // Music is sent without an adapter, whatever profile the options still hold. For Sound a
    // strength of 0 also drops the adapter, so adapterId and strength cannot contradict each
    // other.
    const juce::var model = music ? jsonObject ({ { "adapterId", juce::var() }, { "strength", 0 } })
                                  : jsonObject ({ { "adapterId", o.strength == 0.0 ? juce::var() : juce::var (o.adapterId) },
                                              { "strength", o.strength } });

    // Trimming is off for fixed loops, since a cut would break the exact beat length.
    auto postprocess = jsonObject ({ { "trim", ! audioMode && ! fixedLoop },
                                 { "fade", true },
                                 { "normalize", "peak" },
                                 { "pitchCorrect", ! audioMode && o.pitchCorrect },
                                 { "loopRepair", fixedLoop && o.loopRepair } });

    auto* request = new juce::DynamicObject();
    // The var takes over the object at once, so the early failure returns below free it.
    juce::var result (request);
    request->setProperty ("schema", "marrowick.generation_request.v1");
    request->setProperty ("requestId", requestId);
    request->setProperty ("prompt", prompt);
    request->setProperty ("sampleClass", o.sampleClass.isEmpty() ? juce::var() : juce::var (o.sampleClass));
    request->setProperty ("variants", variants);
    request->setProperty ("seed", o.seed >= 0 ? juce::var (o.seed) : juce::var());
    request->setProperty ("root", root);
    request->setProperty ("tempo", tempo);
    request->setProperty ("loop", fixedLoop);
    request->setProperty ("route", "neural");
    request->setProperty ("model", model);
    request->setProperty ("output", jsonObject ({ { "sampleRate", 44100 }, { "bitDepth", "f32" }, { "channels", 2 } }));
    request->setProperty ("postprocess", postprocess);
    if (music)
        request->setProperty ("modelId", "small-music");

    if (audioMode)
    {
        const bool hasArtifact = o.sourceArtifactId.isNotEmpty();
        const bool hasPath = o.sourcePath.isNotEmpty();
        // Equal flags mean that both sources are set or neither is.
        if (hasArtifact == hasPath || (hasArtifact && ! isContentId (o.sourceArtifactId))
            || (hasPath && ! isAbsoluteSourcePath (o.sourcePath)))
            return fail ("Choose exactly one valid source sound or local WAV.");
        if (! within (o.sourceDurationSec, 0.05, 120.0))
            return fail ("Choose a validated source lasting 0.05 to 120 seconds.");

        auto* input = new juce::DynamicObject();
        juce::var audioInput (input);
        // Continue travels as an inpaint whose region begins where the source ends; the extra
        // operation member tells the two apart.
        input->setProperty ("mode", o.operation == "variation" ? "variation" : "inpaint");
        if (hasArtifact)
            input->setProperty ("artifactId", o.sourceArtifactId);
        else
            input->setProperty ("path", o.sourcePath);
        if (o.operation == "continue")
            input->setProperty ("operation", "continue");

        if (o.operation == "variation")
        {
            if (! within (o.amount, 0.01, 1.0))
                return fail ("Variation amount must be between 0.01 and 1.");
            input->setProperty ("amount", o.amount);
        }
        else
        {
            // A 6 s source with endSec 10 is continued from 6 to 10, whatever startSec holds. A
            // source of 120 s has no room left and fails the check below.
            const double start = o.operation == "continue" ? o.sourceDurationSec : o.startSec;
            const double end = o.endSec;
            if (! std::isfinite (start) || ! std::isfinite (end) || start < 0.0 || start > o.sourceDurationSec
                || start >= end || end > 120.0)
                return fail ("Choose a positive region starting within the source and ending no later than 120 seconds.");
            input->setProperty ("startSec", start);
            input->setProperty ("endSec", end);
        }
        request->setProperty ("audioInput", audioInput);
        // Prompt tags and durationSec belong to text generation alone, so they are left out here.
        return Outcome<juce::var>::success (result);
    }

    auto* tags = new juce::DynamicObject();
    juce::var promptTags (tags);
    if (o.trackType.isNotEmpty())
        tags->setProperty ("trackType", o.trackType);
    if (const auto genres = splitTags (o.genres, 4); ! genres.isEmpty())
        tags->setProperty ("genres", tagArray (genres));
    if (const auto instruments = splitTags (o.instruments, 6); ! instruments.isEmpty())
        tags->setProperty ("instruments", tagArray (instruments));
    if (const auto mood = o.mood.trim().substring (0, 80); mood.isNotEmpty())
        tags->setProperty ("mood", mood);
    if (o.duo)
        tags->setProperty ("duo", true);
    // The member is left out when no tag was set, rather than sent as an empty object.
    if (tags->getProperties().size() > 0)
        request->setProperty ("promptTags", promptTags);
    request->setProperty ("durationSec", length);
    // The request holds the same reference-counted object as this var, so a member added now still
    // reaches the result.
    if (fixedLoop)
        postprocess.getDynamicObject()->setProperty ("fixedLoopLength", true);
    return Outcome<juce::var>::success (result);
}
} // namespace marrowick
