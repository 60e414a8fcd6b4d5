#pragma once

#include <juce_core/juce_core.h>

#include <utility>

namespace marrowick
{
// What a step answers that has nothing but success or failure to report, when a failure may come
// without a sentence of its own (a cancel, or a check whose caller words the failure): juce::Result
// would turn an empty sentence into "Unknown Error". Reads like juce::Result.
class [[nodiscard]] Verdict
{
public:
    static Verdict ok() { return Verdict (true, {}); }
    static Verdict fail (juce::String message = {}) { return Verdict (false, std::move (message)); }

    bool wasOk() const noexcept { return passed; }
    bool failed() const noexcept { return ! passed; }
    explicit operator bool() const noexcept { return passed; }

    // Empty after success, and after a failure without a sentence.
    const juce::String& getErrorMessage() const noexcept { return message; }

    // The failure's sentence, when it has one, goes to where the user reads it; a failure without
    // one leaves what is there. Gives whether the step succeeded.
    bool tellInto (juce::String& userMessage) const
    {
        if (! passed && message.isNotEmpty())
            userMessage = message;
        return passed;
    }

private:
    Verdict (bool ok, juce::String m) : passed (ok), message (std::move (m)) {}

    bool passed;
    juce::String message;
};
} // namespace marrowick
