#pragma once

#include "core/Outcome.h"
#include "core/Verdict.h"

#include <juce_core/juce_core.h>

#include <string>
#include <type_traits>
#include <utility>

namespace qvtest
{
// Many cases compare a step's answer and its sentence side by side, often in tables of lambdas:
// these unpack a result into that shape (true, or false with the sentence in `message`; a success
// leaves `message` as it was).
inline bool succeeded (const juce::Result& result, juce::String& message)
{
    if (result.failed())
        message = result.getErrorMessage();
    return result.wasOk();
}

inline bool succeeded (const juce::Result& result, std::string& message)
{
    if (result.failed())
        message = result.getErrorMessage().toStdString();
    return result.wasOk();
}

inline bool succeeded (const marrowick::Verdict& verdict, juce::String& message)
{
    if (verdict.failed())
        message = verdict.getErrorMessage();
    return verdict.wasOk();
}

// The same for a step with a value: on success the value is handed to `value`, else it stays.
template <typename Value, typename Target, typename Message>
bool succeeded (marrowick::Outcome<Value>&& outcome, Target& value, Message& message)
{
    if (outcome.failed())
    {
        if constexpr (std::is_same_v<Message, std::string>)
            message = outcome.getErrorMessage().toStdString();
        else
            message = outcome.getErrorMessage();
        return false;
    }
    value = std::move (outcome).value();
    return true;
}
} // namespace qvtest
