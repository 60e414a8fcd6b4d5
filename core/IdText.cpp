/*
 * Tests text against a spelled-out ASCII list, so accented letters fail.
 */
#include "core/IdText.h"

namespace marrowick
{
bool holdsOnlyIdCharacters (const juce::String& text)
{
    return text.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-");
}
} // namespace marrowick
