/*
 * Scans an error text for anything that looks like a local path and, only if none is found, swaps
 * the engine's words for the user's.
 */
#include "braxel/workbench/ErrorText.h"

namespace marrowick
{
namespace
{
bool startsWord (const juce::String& text, int index)
{
    if (index == 0)
        return true;
    const auto before = text[index - 1];
    // The slash in "and/or" follows a letter and starts no path, while the one in "(/srv" does.
    return juce::CharacterFunctions::isWhitespace (before) || juce::String ("\"'`([{<=,;:/").containsChar (before);
}

bool startsPathSegment (juce::juce_wchar c)
{
    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '.' || c == '_' || c == '-' || c == '~' || c == '$';
}

bool namesAbsolutePosixPath (const juce::String& text)
{
    for (int i = 0; i < text.length(); ++i)
    {
        const auto c = text[i];
        // A slash alone or before a space is punctuation; a path needs a segment character right
        // after it.
        if (c == '/' && startsWord (text, i) && startsPathSegment (text[i + 1]))
            return true;
        if (c == '~' && text[i + 1] == '/' && startsWord (text, i))
            return true;
    }
    return false;
}
} // namespace

bool namesLocalPath (const juce::String& text)
{
    return text.contains (":\\") || text.contains ("\\\\") || text.contains ("/Users/") || text.contains ("/home/")
           || namesAbsolutePosixPath (text);
}

juce::String prepareErrorText (const juce::String& text)
{
    if (namesLocalPath (text))
        return "Could not complete this action. Check the selected file and storage access.";
    // Matches parts of words, with case: "jobs" becomes "generations", "Job" stays.
    return text.replace ("job", "generation").replace ("ORVEX", "audio engine").replace ("workspace", "saved folder");
}
} // namespace marrowick
