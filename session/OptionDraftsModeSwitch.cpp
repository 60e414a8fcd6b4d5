/*
 * Applies a new set of options to the draft and, when the operation changes, swaps the
 * per-operation drafts. The old draft is stored first, the stored values of the new one are merged
 * in, and last the source is chosen, restored or cleared so that options and source agree. An
 * unsupported operation ends with a message and changes nothing else.
 */
#include "session/OptionDraftsModeSwitch.h"

#include "session/GenerationSourceAnalysis.h"
#include "session/OptionDrafts.h"

namespace marrowick
{
namespace
{
void clearSource (SourceDraft& draft)
{
    draft.source = GenerationSource();
    setSource (draft.options, draft.source);
}
} // namespace

void setGenerationOptions (GenerationHost& host,
                           SourceDraft& draft,
                           const GenerationOptions& requested,
                           const juce::String& sourceId,
                           bool jobActive,
                           bool& selectFirstResult)
{
    if (! isGenerationOperation (requested.operation))
    {
        draft.userMessage = "Choose a supported generation operation.";
        host.publishView();
        return;
    }
    auto options = requested;
    const bool changed = options.operation != draft.options.operation;
    if (changed && jobActive)
        selectFirstResult = false;
    const bool pick = changed && options.operation != "text" && sourceId.isNotEmpty();

    if (changed)
    {
        // Must run before draft.options is replaced below, or the old operation's settings would
        // be lost.
        saveModeDraft (draft.modeDrafts, draft.options, draft.source);
        const auto stored = draft.modeDrafts[juce::Identifier (options.operation)];
        if (stored.isObject())
        {
            const auto storedOptions = readGenerationOptions (stored["options"]);
            options.amount = storedOptions.amount;
            options.startSec = storedOptions.startSec;
            options.endSec = storedOptions.endSec;
            // With a sound to pick, the stored source would be replaced at once, so it is neither
            // read nor verified.
            if (! pick)
            {
                draft.source = readGenerationSource (stored["source"]);
                if (draft.source.file != juce::File())
                    if (const auto proved = reverifySource (draft.source); proved.failed())
                        draft.userMessage = proved.getErrorMessage();
            }
        }
    }

    draft.options = options;
    if (pick)
    {
        clearSource (draft);
        if (chooseSourceSound (host, draft, sourceId))
            return;
        // A failed choice leaves the audio operation without a source, and that state is saved
        // below.
        clearSource (draft);
    }
    else
    {
        setSource (draft.options, draft.source);
        if (changed && draft.source.valid)
            fitRegionToSource (draft.options, draft.source.duration);
    }
    saveModeDraft (draft.modeDrafts, draft.options, draft.source);
    host.markDirty (500);
    host.publishView();
}
} // namespace marrowick
