#pragma once

#include "session/GenerationSourceChoice.h"

namespace marrowick
{
// The handler of a change of the BRAXEL options. Switching the operation keeps the old operation's
// draft and brings back the new one's amount, region and source; with a source id, switching to an
// audio operation chooses that Library sound. selectFirstResult is cleared when the operation
// changes while a job is active.
void setGenerationOptions (GenerationHost& host,
                           SourceDraft& draft,
                           const GenerationOptions& newOptions,
                           const juce::String& sourceId,
                           bool jobActive,
                           bool& selectFirstResult);
} // namespace marrowick
