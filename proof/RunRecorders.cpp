/*
 * Recorders stand in for callbacks and note what they were called with, so a run can check a
 * request without it being carried out. Those for the LAB workspace are swapped into lab.handOff;
 * the others are returned as plain functions for the caller to install. They write into records or
 * state owned elsewhere, which must outlive the installed callback.
 */
#include "proof/RunRecorders.h"

namespace marrowick
{
void installFetchRecorder (lab::LabWorkspace& lab, RunState& state)
{
    auto* requests = &state.fetchRequests;
    // The swap is a temporary, so without keep() its destructor would put the old callback back at
    // the end of this statement.
    CallbackSwap<void (const juce::String&)> (lab.handOff.onSelectSoundForPlay,
                                              [requests] (const juce::String& id) { requests->add (id); })
        .keep();
}

GenerationSwap recordGeneration (lab::LabWorkspace& lab, GenerationRecord& record)
{
    // The swap points into lab.handOff, so the workspace must outlive it. A later request
    // overwrites the earlier one in the record.
    return GenerationSwap (lab.handOff.onRequestGeneration,
                           [&record] (const juce::String& prompt, double durationSec, int candidates, const GenerationOptions& options) {
                               record.requested = true;
                               record.prompt = prompt;
                               record.durationSec = durationSec;
                               record.candidates = candidates;
                               record.options = options;
                           });
}

SendSwap recordSendToBraxel (lab::LabWorkspace& lab, SendRecord& record)
{
    return SendSwap (lab.handOff.onUseAsBraxelSource, [&record] (const juce::File& file) {
        record.called = true;
        record.file = file;
    });
}

LibraryBounceSwap recordBounceToLibrary (lab::LabWorkspace& lab, LibraryBounceRecord& record)
{
    // Two swaps on this member must end in reverse order, since each puts back what it found.
    return LibraryBounceSwap (lab.handOff.onRequestBounceToLibrary,
                              [&record] (const juce::File& file, const juce::String& name, const juce::var& value,
                                         const juce::String& text) {
                                  record.called = true;
                                  record.file = file;
                                  record.name = name;
                                  record.value = value;
                                  record.text = text;
                              });
}

std::function<void (double, double)> regionRecorder (RegionRecord& record)
{
    return [&record] (double start, double end) {
        // The count grows with each call, while start and end hold only the latest region.
        ++record.calls;
        record.start = start;
        record.end = end;
    };
}

std::function<void (GenerationOptions)> optionsRecorder (OptionsRecord& record)
{
    return [&record] (GenerationOptions options) {
        record.called = true;
        // The options arrive by value, so they can be moved into the record without another copy.
        record.options = std::move (options);
    };
}

std::function<void (GenerationOptions, double, int)> recipeRecorder (RecipeRecord& record)
{
    return [&record] (GenerationOptions options, double value, int count) {
        record.called = true;
        record.options = std::move (options);
        record.value = value;
        record.count = count;
    };
}
} // namespace marrowick
