#include "repair/LibraryRootReader.h"

#include "engine/StrictJson.h"
#include "platform/PathAttributes.h"
#include "platform/PathRules.h"
#include "engine/ConnectionFingerprint.h"

namespace marrowick::repair_tool
{
namespace
{
constexpr juce::int64 maxConfigBytes = 16384;

LibraryRootReading refused (const juce::String& why, const juce::File& root = {})
{
    return { juce::Result::fail (why), root };
}
} // namespace

LibraryRootReading readLibraryRoot (const juce::File& configFile)
{
    const auto attributes = platform::readAttributes (configFile);
    if (connectionFingerprint (configFile).isEmpty() || ! attributes.isRegularFile || attributes.size > maxConfigBytes)
        return refused ("The engine configuration is missing, redirected or too large.");
    juce::String text;
    if (! readSmallTextFile (configFile, 0, maxConfigBytes, text))
        return refused ("The engine configuration cannot be read.");

    juce::StringArray lines;
    lines.addLines (text);
    juce::StringArray seen;
    juce::String section;
    juce::File root;
    for (int number = 0; number < lines.size(); ++number)
    {
        const auto line = lines[number].trim();
        const auto broken = [&] (const char* why)
        { return refused ("Line " + juce::String (number + 1) + " of the engine configuration " + why, root); };
        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;
        if (line.startsWithChar ('[') && line.endsWithChar (']'))
        {
            const auto name = line.substring (1, line.length() - 1);
            if (name != "library" && name != "engine" && name != "engine.adapters")
                return broken ("names an unknown section.");
            if (seen.contains ("section:" + name))
                return broken ("repeats a section.");
            seen.add ("section:" + name);
            section = name;
            continue;
        }
        const int equals = line.indexOfChar ('=');
        if (equals < 1 || section.isEmpty())
            return broken ("is no key inside a section.");
        const auto key = line.substring (0, equals).trim();
        const auto fullKey = section + "." + key;
        if (seen.contains (fullKey))
            return broken ("repeats a key.");
        seen.add (fullKey);
        const auto value = line.substring (equals + 1).trim();
        if (value.isEmpty() || value.startsWith ("\"\"\"") || value.startsWith ("'''"))
            return broken ("has no single-line value.");
        juce::var parsed;
        if (! parseStrictJson ("[" + value + "]", parsed) || parsed.getArray() == nullptr || parsed.getArray()->size() != 1)
            return broken ("has a value that is not one element.");
        if (section != "library")
            continue;
        const auto element = (*parsed.getArray())[0];
        if (key != "root")
            return broken ("has a key other than root in the library section.");
        if (! element.isString() || ! platform::isAbsolutePathText (element.toString()))
            return broken ("has a root that is not an absolute path.");
        root = juce::File (element.toString());
    }
    if (root == juce::File())
        return refused ("The engine configuration names no shared Library root.");
    return { juce::Result::ok(), root };
}
} // namespace marrowick::repair_tool
