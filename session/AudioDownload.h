#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// What a download of an artifact's audio answers: the HTTP status (0 when no reply arrived) and
// whether the verified file is in place, else the sentence that says why not.
struct [[nodiscard]] AudioDownload
{
    int status = 0;
    juce::Result result = juce::Result::ok();

    bool wasOk() const noexcept { return result.wasOk(); }
    bool failed() const noexcept { return result.failed(); }
    const juce::String& getErrorMessage() const noexcept { return result.getErrorMessage(); }
};
} // namespace marrowick
