/*
 * Tests the members of a parsed session one after another and stops at the first misfit, so true
 * means that every test passed. The parsed value is left as it was.
 */
#include "engine/SessionFileCheck.h"

#include "engine/DraftBounds.h"
#include "engine/StrictJson.h"
#include "core/ContentId.h"
#include "core/IdText.h"

namespace marrowick
{
namespace
{
// A member that may be left out or be a string; gives false for any other type.
bool optionalText (const juce::DynamicObject& object, const char* name, juce::String& text)
{
    const auto& value = object.getProperty (name);
    // A member that is absent reads as void and passes as empty text, so callers can't tell it
    // from an empty string.
    if (value.isVoid())
    {
        text.clear();
        return true;
    }
    if (! value.isString())
        return false;
    text = value.toString();
    return true;
}
} // namespace

bool isValidSessionFile (const juce::var& session)
{
    const auto* object = session.getDynamicObject();
    if (object == nullptr || session.isArray())
        return false;

    // The type is tested before the cast, because juce::var would turn the text "1" or the number
    // 1.9 into 1.
    const auto& schema = object->getProperty ("schemaVersion");
    if (! isJsonInteger (schema) || (juce::int64) schema != 1)
        return false;
    if (! object->getProperty ("prompt").isString())
        return false;

    const auto& duration = object->getProperty ("durationSec");
    if (! isJsonNumber (duration) || ! isDraftLength ((double) duration))
        return false;

    const auto& variants = object->getProperty ("variants");
    if (! isJsonInteger (variants) || ! isDraftCount ((juce::int64) variants))
        return false;

    juce::String selected, job;
    if (! optionalText (*object, "selectedId", selected) || ! optionalText (*object, "jobId", job))
        return false;
    // No selection is valid, but a selection that is present must be a content id.
    if (selected.isNotEmpty() && ! isContentId (selected))
        return false;
    if (job.length() > 128 || ! holdsOnlyIdCharacters (job))
        return false;
    return true;
}
} // namespace marrowick
