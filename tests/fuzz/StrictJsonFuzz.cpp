// Any bytes as JSON text through the strict reader and the typed reads of its values. What the
// reader accepts, its writer must write as text the reader accepts again.

#include "FuzzInput.h"

#include "engine/StrictJson.h"
#include "core/JsonText.h"
#include "core/JsonValues.h"
#include "core/Utf8Text.h"

#include <cstdio>
#include <cstdlib>

namespace
{
void readTyped (const juce::var& value)
{
    (void) marrowick::isJsonNumber (value);
    (void) marrowick::jsonText (value);
    (void) marrowick::jsonInteger (value, -1);
    (void) marrowick::jsonNumber (value, -1.0);
    (void) marrowick::jsonTruth (value);
}

void readAll (const juce::var& value, int depth)
{
    readTyped (value);
    if (depth > marrowick::maxJsonNesting)
        return;
    if (const auto* array = value.getArray())
        for (const auto& element : *array)
            readAll (element, depth + 1);
    if (auto* object = value.getDynamicObject())
        for (const auto& member : object->getProperties())
        {
            const auto name = member.name.toString();
            readTyped (marrowick::jsonMember (value, name.toRawUTF8()));
            (void) marrowick::hasJsonMember (value, name.toRawUTF8());
            readAll (member.value, depth + 1);
        }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The model's files reach the reader as the text of their bytes.
    const juce::MemoryBlock bytes (data, size);
    const auto parsed = marrowick::parseJsonText (bytes.toString());
    // Or as the bytes themselves once they are known to be text (the project file): read only up to
    // their count, they must read exactly as that text does.
    if (marrowick::isWellFormedUtf8Text (data, size))
    {
        const auto direct = marrowick::parseJsonText (reinterpret_cast<const char*> (data), size);
        if (direct.wasOk() != parsed.wasOk() || direct.getErrorMessage() != parsed.getErrorMessage()
            || (direct.wasOk() && marrowick::writeJsonText (direct.value(), marrowick::JsonLayout::singleLine)
                                      != marrowick::writeJsonText (parsed.value(), marrowick::JsonLayout::singleLine)))
        {
            std::fputs ("the bytes read otherwise than their text\n", stderr);
            std::abort();
        }
    }
    if (parsed.wasOk())
    {
        const auto& value = parsed.value();
        readAll (value, 0);
        for (const auto layout : { marrowick::JsonLayout::singleLine, marrowick::JsonLayout::multiLineCrLf })
        {
            const auto again = marrowick::parseJsonText (marrowick::writeJsonText (value, layout));
            if (again.failed())
            {
                std::fprintf (stderr, "written JSON did not read back: %s\n", again.getErrorMessage().toRawUTF8());
                std::abort();
            }
        }
    }
    // The engine's small files: read as checked text, then parsed.
    static const auto file = qvfuzz::inputFile ("input.json");
    qvfuzz::writeInput (file, data, size);
    juce::String text;
    juce::var strict;
    if (marrowick::readSmallTextFile (file, 1, 1024 * 1024, text))
        marrowick::parseStrictJson (text, strict);
    return 0;
}
