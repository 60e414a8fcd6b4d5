#pragma once

#include "core/JsonText.h"
#include "core/Outcome.h"
#include "model/Project.h"

#include <string_view>
#include <vector>

namespace marrowick::lab
{

// The "project.json" document: readProject refuses anything it cannot keep whole (newer
// documents, unknown effects, values out of range) with one sentence. A project it accepts has
// passed validateProject. The writers below give the document as text and never fail.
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
// The document without the named top-level members, the others as writeProjectText gives them
// (a render's cache key leaves out those that say nothing about the sound).
juce::String writeProjectTextWithout (const Project& project, JsonLayout layout, const std::vector<std::string_view>& leftOut);

// The lowest feature level (1 to 4) a reader needs for this project.
int32_t computeMinimumReaderVersion (const Project& project);

// Sub-formats shared by tracks and the master bus.
Outcome<std::vector<InsertSlot>> readInsertChain (const juce::var& value);
Outcome<InsertSlot> readInsertSlot (const juce::var& value);
Outcome<ChannelEq> readChannelEq (const juce::var& value);

} // namespace marrowick::lab
