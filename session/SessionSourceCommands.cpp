#include "session/SessionImpl.h"

#include "session/OptionDraftsModeSwitch.h"
#include "session/SoundCacheFetch.h"
#include "core/ContentId.h"

namespace marrowick
{
// Options, source choices and play requests: the handlers work on the session's own state.
void SessionController::Impl::handleSourceOrPlayCommand (const SessionCommand& c)
{
    SourceDraft draft { state.options, state.source, modeDrafts, metadata, state.userMessage };
    const auto reportFailure = [this] { setUserMessage (state.userMessage); };
    switch (c.kind)
    {
        case changeGenerationOptionsCommand:
            // The command's text names the Library sound to use as source; any other text is no id.
            setGenerationOptions (generationHost, draft, c.options, isContentId (c.text) ? c.text : juce::String(),
                                  state.jobActive, selectFirstResult);
            break;
        case chooseSourceFileCommand:
            if (! chooseLocalWav (generationHost, draft, c.file))
                reportFailure();
            break;
        case chooseSourceArtifactCommand:
            if (! chooseSourceSound (generationHost, draft, c.text))
                reportFailure();
            break;
        case selectForPlayCommand:
        {
            SoundItemLists lists { state.braxelResults, state.libraryItems, state.labResults, state.selectedItem };
            ensurePlayable (generationHost, lists, c.text, c.hasOptions, state.userMessage, state.playFailureId,
                            state.playFailureCounter);
            break;
        }
        default:
            break;
    }
}
} // namespace marrowick
