#include "session/SessionImpl.h"

#include "session/OptionDraftsModeSwitch.h"
#include "session/SoundCacheFetch.h"

namespace marrowick
{
// Options, source choices and play requests: the handlers work on the session's own state.
SourceDraft SessionController::Impl::sourceDraft()
{
    return { state.options, state.source, modeDrafts, metadata, state.userMessage };
}

void SessionController::Impl::handle (const session_command::ChangeGenerationOptions& c)
{
    auto draft = sourceDraft();
    setGenerationOptions (generationHost, draft, c.options, c.sourceArtifactId, state.jobActive, selectFirstResult);
}

void SessionController::Impl::handle (const session_command::ChooseSourceFile& c)
{
    if (state.jobActive)
        selectFirstResult = false;
    auto draft = sourceDraft();
    if (! chooseLocalWav (generationHost, draft, c.wavFile))
        setUserMessage (state.userMessage);
}

void SessionController::Impl::handle (const session_command::ChooseSourceArtifact& c)
{
    if (state.jobActive)
        selectFirstResult = false;
    auto draft = sourceDraft();
    if (! chooseSourceSound (generationHost, draft, c.artifactId))
        setUserMessage (state.userMessage);
}

void SessionController::Impl::handle (const session_command::SelectForPlay& c)
{
    auto l = lists();
    ensurePlayable (generationHost, l, c.soundId, c.quiet, state.userMessage, state.playFailureId, state.playFailureCounter);
}
} // namespace marrowick
