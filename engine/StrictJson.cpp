#include "engine/StrictJson.h"

#include "engine/PathInspection.h"
#include "core/JsonText.h"
#include "core/Utf8Text.h"
#include "platform/RegularFileReader.h"

namespace marrowick
{
bool parseStrictJson (const juce::String& text, juce::var& result)
{
    result = juce::var();
    auto parsed = parseJsonText (text);
    if (parsed.failed())
        return false;
    result = std::move (parsed).value();
    return true;
}

bool readSmallTextFile (const juce::File& file, juce::int64 minBytes, juce::int64 maxBytes, juce::String& text)
{
    text.clear();
    const auto info = inspectPath (file, true);
    if (! info.isRegular)
        return false; // never open a FIFO or device, which could block or never end
    const auto size = info.size;
    if (size < minBytes || size > maxBytes)
        return false;
    platform::RegularFileReader in (file);
    if (! in.isOpen())
        return false;
    // One byte more than allowed shows a file that grew after its size was read.
    juce::MemoryBlock bytes ((size_t) maxBytes + 1);
    size_t got = 0;
    while (got < bytes.getSize())
    {
        const auto n = in.read (static_cast<char*> (bytes.getData()) + got, (int) (bytes.getSize() - got));
        if (in.failed())
            return false;
        if (n == 0)
            break;
        got += (size_t) n;
    }
    if ((juce::int64) got < minBytes || (juce::int64) got > maxBytes)
        return false;
    return decodeUtf8Text (bytes.getData(), got, text);
}
} // namespace marrowick
