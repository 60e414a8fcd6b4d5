#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>

namespace marrowick
{
// What a step that can fail hands back when it also has a value to give: the value, or the
// sentence that says why there is none. A step with nothing but success or failure to report
// answers juce::Result instead; both read the same way (wasOk, failed, getErrorMessage).
template <typename Value>
class [[nodiscard]] Outcome
{
public:
    static Outcome success (Value value) { return Outcome (std::move (value), {}); }
    static Outcome failure (juce::String message) { return Outcome (std::nullopt, std::move (message)); }

    bool wasOk() const noexcept { return held.has_value(); }
    bool failed() const noexcept { return ! held.has_value(); }
    explicit operator bool() const noexcept { return wasOk(); }

    // Only after success.
    const Value& value() const& { jassert (wasOk()); return *held; }
    Value& value() & { jassert (wasOk()); return *held; }
    Value&& value() && { jassert (wasOk()); return std::move (*held); }

    // Empty after success.
    const juce::String& getErrorMessage() const noexcept { return message; }

private:
    Outcome (std::optional<Value> v, juce::String m) : held (std::move (v)), message (std::move (m)) {}

    std::optional<Value> held;
    juce::String message;
};
} // namespace marrowick
