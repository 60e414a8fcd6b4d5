#pragma once

#include "core/Outcome.h"
#include "model/Project.h"

namespace marrowick::lab
{
// A LAB project lives in its own folder, "<title>.kestrap", inside the LAB root. Saving never
// replaces "project.json" in place; opening never loses a damaged file.

// A new package folder in the root named after the title (legal, at most 40 characters, the first
// free name), or empty when the root or the folder cannot be created.
juce::File createPackageFolder (const juce::File& root, const juce::String& title);

// The package folder name for a title, before the first-free-name rule: "<name>.kestrap".
juce::String packageBaseName (const juce::String& title);

// A default project with a fresh id and both time stamps now.
Project newProject (const juce::String& title, int32_t projectSampleRate);

// Reads "project.json". A file that cannot be opened stays unchanged and the sentence says where the
// earlier versions are. A damaged one also gets a copy set aside beside it (the sentence says when
// that failed); one refused only for declaring a newer "minimumReaderVersion" does not.
Outcome<Project> openPackage (const juce::File& folder);

// Writes the project beside "project.json", reads it back, checkpoints the previous version and
// moves the new one over it. On failure nothing on disk or in `project` changed; on success only
// the project's updatedAt changed.
[[nodiscard]] juce::Result saveToPackage (Project& project, const juce::File& folder);

// The current time as stored in the project (ISO 8601 with milliseconds and zone offset) and as
// used in file names (local "%Y%m%d-%H%M%S").
juce::String isoTimeNow();
juce::String fileStampNow();
} // namespace marrowick::lab
