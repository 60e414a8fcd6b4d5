/*
 * Moves a chosen source sound to and from JSON, copies it into the generation options and fits the
 * edited region to its length. setSource() leaves startSec and endSec alone, so a changed source
 * needs fitRegionToSource() as well.
 */
#include "session/GenerationSource.h"

#include <cmath>

namespace marrowick
{
bool isAbsoluteSourcePath (const juce::String& path)
{
    return path.startsWithChar ('/');
}

juce::var writeGenerationSource (const GenerationSource& s)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("artifactId", s.artifactId);
    object->setProperty ("title", s.title);
    object->setProperty ("sha256", s.sha256);
    object->setProperty ("sampleClass", s.sampleClass);
    object->setProperty ("modelId", s.modelId);
    object->setProperty ("path", s.file == juce::File() ? juce::String() : s.file.getFullPathName());
    object->setProperty ("durationSec", s.duration);
    return juce::var (object);
}

GenerationSource readGenerationSource (const juce::var& value)
{
    GenerationSource s;
    if (! value.isObject())
        return s;
    s.artifactId = value["artifactId"].toString();
    s.title = value["title"].toString();
    s.sha256 = value["sha256"].toString();
    s.sampleClass = value["sampleClass"].toString();
    const auto model = value["modelId"].toString();
    if (model == "small-sfx" || model == "small-music")
        s.modelId = model;
    // A path that is relative or missing leaves the file empty, as juce::File expects an absolute
    // path.
    if (const auto path = value["path"].toString(); isAbsoluteSourcePath (path))
        s.file = juce::File (path);
    s.duration = static_cast<double> (value["durationSec"]);
    return s;
}

void setSource (GenerationOptions& options, const GenerationSource& source)
{
    options.sourceArtifactId = source.artifactId;
    // An artifact id outranks the file, so at most one of the two is set, as
    // buildGenerationRequest() requires.
    options.sourcePath = (source.artifactId.isEmpty() && source.file != juce::File()) ? source.file.getFullPathName()
                                                                                      : juce::String();
    options.sourceSha256 = source.sha256;
    options.sourceDurationSec = source.duration;
    options.sourceModelId = source.modelId;
}

void fitRegionToSource (GenerationOptions& options, double duration)
{
    if (options.operation == "continue")
    {
        options.startSec = duration;
        // An end that still lies beyond the source is kept. Otherwise a 6 s source gives 6 to 10,
        // and one of 118 s is capped at 120.
        if (! std::isfinite (options.endSec) || options.endSec <= duration || options.endSec > 120.0)
            options.endSec = std::min (duration + 4.0, 120.0);
    }
    else if (options.operation == "inpaint")
    {
        const bool keep = std::isfinite (options.startSec) && std::isfinite (options.endSec) && options.startSec >= 0.0
                          && options.startSec < options.endSec && options.endSec <= duration;
        if (! keep)
        {
            // The middle half replaces a region that does not fit: 8 s gives 2 to 6.
            options.startSec = 0.25 * duration;
            options.endSec = 0.75 * duration;
        }
    }
}
} // namespace marrowick
