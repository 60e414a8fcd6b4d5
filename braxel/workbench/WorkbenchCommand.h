#pragma once

#include "session/SessionController.h"

#include <vector>

namespace marrowick
{
// A request of the workspace to the session, as a value, so that the rules that decide what to
// send can be checked without a session; `sendToSession` is the one place that turns it into a
// call of the session's public operations.
struct WorkbenchCommand
{
    enum class Kind
    {
        connect,
        setPromptDraft,      // text, durationSec, count
        generate,            // text, durationSec, count, options
        generatePlayRecipe,  // draft
        cancelJob,
        selectResult,        // text: sound id
        keepResult,          // text: sound id
        changeOptions,       // options, text: proposed source id (may be empty)
        applyPlayRecipe,     // draft
        setSelectFirstResult, // flag
        requestLibrary,
        exportResult,         // text: sound id, file: destination
        chooseSourceFile,     // file
        chooseSourceArtifact, // text: sound id
        clearSource,          // the generation source only; the options stay
        selectForPlay         // text: sound id, flag: quiet
    };

    Kind kind = Kind::connect;
    juce::String text;
    double durationSec = 4.0;
    int count = 4;
    GenerationOptions options;
    ModeDraft draft;
    bool flag = false;
    juce::File file;

    bool operator== (const WorkbenchCommand&) const = default;

    static WorkbenchCommand connect() { return {}; }
    static WorkbenchCommand setPromptDraft (const juce::String& prompt, double durationSec, int count);
    static WorkbenchCommand generate (const juce::String& prompt, double durationSec, int count, const GenerationOptions& options);
    static WorkbenchCommand generatePlayRecipe (const ModeDraft& draft);
    static WorkbenchCommand cancelJob();
    static WorkbenchCommand selectResult (const juce::String& soundId);
    static WorkbenchCommand keepResult (const juce::String& soundId);
    static WorkbenchCommand changeOptions (const GenerationOptions& options, const juce::String& sourceId);
    static WorkbenchCommand applyPlayRecipe (const ModeDraft& draft);
    static WorkbenchCommand setSelectFirstResult (bool on);
    static WorkbenchCommand requestLibrary();
    static WorkbenchCommand exportResult (const juce::String& soundId, const juce::File& destination);
    static WorkbenchCommand chooseSourceFile (const juce::File& wavFile);
    static WorkbenchCommand chooseSourceArtifact (const juce::String& soundId);
    static WorkbenchCommand clearSource();
    static WorkbenchCommand selectForPlay (const juce::String& soundId, bool quiet);
};

using WorkbenchCommands = std::vector<WorkbenchCommand>;

void sendToSession (SessionController& session, const WorkbenchCommand& command);
void sendToSession (SessionController& session, const WorkbenchCommands& commands);
} // namespace marrowick
