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

// A source chosen while a job runs keeps that job's first result from being selected; a refused
// choice shows its message.
void SessionController::Impl::chooseSource (const std::function<bool (SourceDraft&)>& choose)
{
    if (state.jobActive)
        selectFirstResult = false;
    auto draft = sourceDraft();
    if (! choose (draft))
        setUserMessage (state.userMessage);
}

void SessionController::Impl::handle (const session_command::ChooseSourceFile& c)
{
    chooseSource ([&] (SourceDraft& draft) { return chooseLocalWav (generationHost, draft, c.wavFile); });
}

void SessionController::Impl::handle (const session_command::ChooseSourceArtifact& c)
{
    chooseSource ([&] (SourceDraft& draft) { return chooseSourceSound (generationHost, draft, c.artifactId); });
}

void SessionController::Impl::handle (const session_command::SelectForPlay& c)
{
    auto l = lists();
    ensurePlayable (generationHost, l, c.soundId, c.quiet, state.userMessage, state.playFailureId, state.playFailureCounter);
}
} // namespace marrowick
