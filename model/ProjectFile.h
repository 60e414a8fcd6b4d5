#pragma once

#include "core/JsonText.h"
#include "core/Outcome.h"
#include "model/Project.h"

namespace marrowick::lab
{

// The "project.json" document: writeProject never fails; readProject refuses anything it cannot
// keep whole (newer documents, unknown effects, values out of range) with one sentence. A project
// it accepts has passed validateProject.
juce::var writeProject (const Project& project);
Outcome<Project> readProject (const juce::var& document);

// readProject without its last step, validateProject: for reading back a document just written
// from a project that passed it.
Outcome<Project> readProjectUnvalidated (const juce::var& document);

// The highest "minimumReaderVersion" that readProject accepts.
inline constexpr int32_t highestReaderVersion = 4;

// The document as text ("project.json" is multi-line with LF breaks; comparisons and journals use
// the single-line form).
juce::String writeProjectText (const Project& project, JsonLayout layout);
// The same text as the UTF-8 bytes a file holds.
std::string writeProjectUtf8 (const Project& project, JsonLayout layout);
// The document as the next value of a text being written (a recovery journal embeds it).
void writeProjectValue (JsonTextWriter& writer, const Project& project);

// The lowest feature level (1 to 4) a reader needs for this project.
int32_t computeMinimumReaderVersion (const Project& project);

// Sub-formats shared by tracks and the master bus.
juce::var writeInsertChain (const std::vector<InsertSlot>& chain);
Outcome<std::vector<InsertSlot>> readInsertChain (const juce::var& value);
juce::var writeInsertSlot (const InsertSlot& slot);
Outcome<InsertSlot> readInsertSlot (const juce::var& value);
juce::var writeChannelEq (const ChannelEq& eq);
Outcome<ChannelEq> readChannelEq (const juce::var& value);

} // namespace marrowick::lab
