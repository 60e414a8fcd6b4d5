/*
 * Packs the workspace's requests to the session into plain values and later carries them out. Each
 * factory fills only the fields its kind uses and leaves the others at their defaults.
 * sendToSession reads them back by kind, so a factory and its case must agree on what `text`,
 * `flag` and `file` hold.
 */
#include "braxel/workbench/WorkbenchCommand.h"

namespace marrowick
{
namespace
{
// `text` is shared: a prompt for the prompt kinds, a sound id for the kinds that name a sound,
// empty otherwise.
WorkbenchCommand make (WorkbenchCommand::Kind kind, const juce::String& text = {})
{
    WorkbenchCommand c;
    c.kind = kind;
    c.text = text;
    return c;
}

// For the kinds that carry a whole draft; their `text` stays empty.
WorkbenchCommand withDraft (WorkbenchCommand::Kind kind, const ModeDraft& draft)
{
    auto c = make (kind);
    c.draft = draft;
    return c;
}
} // namespace

WorkbenchCommand WorkbenchCommand::setPromptDraft (const juce::String& prompt, double durationSec, int count)
{
    // Duration and count are carried as given; no limits are applied at this point.
    auto c = make (Kind::setPromptDraft, prompt);
    c.durationSec = durationSec;
    c.count = count;
    return c;
}

WorkbenchCommand WorkbenchCommand::generate (const juce::String& prompt, double durationSec, int count, const GenerationOptions& options)
{
    // Built on the draft command so that prompt, duration and count sit in the same fields for
    // both; the kind must then be overwritten, or the session would only get a new draft.
    auto c = setPromptDraft (prompt, durationSec, count);
    c.kind = Kind::generate;
    c.options = options;
    return c;
}

WorkbenchCommand WorkbenchCommand::generatePlayRecipe (const ModeDraft& draft) { return withDraft (Kind::generatePlayRecipe, draft); }

WorkbenchCommand WorkbenchCommand::cancelJob() { return make (Kind::cancelJob); }
WorkbenchCommand WorkbenchCommand::selectResult (const juce::String& soundId) { return make (Kind::selectResult, soundId); }
WorkbenchCommand WorkbenchCommand::keepResult (const juce::String& soundId) { return make (Kind::keepResult, soundId); }

WorkbenchCommand WorkbenchCommand::changeOptions (const GenerationOptions& options, const juce::String& sourceId)
{
    // The source id travels in `text`, as this kind has no other use for it.
    auto c = make (Kind::changeOptions, sourceId);
    c.options = options;
    return c;
}

WorkbenchCommand WorkbenchCommand::applyPlayRecipe (const ModeDraft& draft) { return withDraft (Kind::applyPlayRecipe, draft); }

WorkbenchCommand WorkbenchCommand::setSelectFirstResult (bool on)
{
    auto c = make (Kind::setSelectFirstResult);
    // `flag` is the on/off value here, but "quiet" in selectForPlay.
    c.flag = on;
    return c;
}

WorkbenchCommand WorkbenchCommand::requestLibrary() { return make (Kind::requestLibrary); }

WorkbenchCommand WorkbenchCommand::exportResult (const juce::String& soundId, const juce::File& destination)
{
    auto c = make (Kind::exportResult, soundId);
    // Carried as given: the ".wav" ending is set earlier, by exportCommand.
    c.file = destination;
    return c;
}

WorkbenchCommand WorkbenchCommand::chooseSourceFile (const juce::File& wavFile)
{
    auto c = make (Kind::chooseSourceFile);
    c.file = wavFile;
    return c;
}

WorkbenchCommand WorkbenchCommand::chooseSourceArtifact (const juce::String& soundId) { return make (Kind::chooseSourceArtifact, soundId); }
WorkbenchCommand WorkbenchCommand::clearSource() { return make (Kind::clearSource); }

WorkbenchCommand WorkbenchCommand::selectForPlay (const juce::String& soundId, bool quiet)
{
    auto c = make (Kind::selectForPlay, soundId);
    // When true, the session is asked to fetch without reporting a failure; a drag passes false so
    // that the user hears of one.
    c.flag = quiet;
    return c;
}

void sendToSession (SessionController& session, const WorkbenchCommand& c)
{
    using K = WorkbenchCommand::Kind;
    // There is no default branch, so a new kind does nothing until it gets a case here.
    switch (c.kind)
    {
        case K::connect: session.connect(); break;
        case K::setPromptDraft: session.setPromptDraft (c.text, c.durationSec, c.count); break;
        case K::generate: session.generate (c.text, c.durationSec, c.count, c.options); break;
        case K::generatePlayRecipe: session.generatePlayRecipe (c.draft); break;
        case K::cancelJob: session.cancelJob(); break;
        case K::selectResult: session.selectResult (c.text); break;
        case K::keepResult: session.keepResult (c.text); break;
        // The session takes the second argument as the Library sound to use as the source.
        case K::changeOptions: session.changeGenerationOptions (c.options, c.text); break;
        case K::applyPlayRecipe: session.applyPlayRecipe (c.draft); break;
        case K::setSelectFirstResult: session.setSelectFirstResult (c.flag); break;
        case K::requestLibrary: session.requestLibrary(); break;
        case K::exportResult: session.exportResult (c.text, c.file); break;
        case K::chooseSourceFile: session.chooseSourceFile (c.file); break;
        case K::chooseSourceArtifact: session.chooseSourceArtifact (c.text); break;
        case K::clearSource: session.clearGenerationSource(); break;
        case K::selectForPlay: session.selectForPlay (c.text, c.flag); break;
    }
}

void sendToSession (SessionController& session, const WorkbenchCommands& commands)
{
    // Sent in list order, and no result is looked at in between, so a later command goes out
    // whatever became of an earlier one. An empty list sends nothing.
    for (const auto& c : commands)
        sendToSession (session, c);
}
} // namespace marrowick
