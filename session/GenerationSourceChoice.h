#pragma once

#include "session/GenerationHost.h"
#include "session/GenerationSource.h"

namespace marrowick
{
// The parts of the session state that choosing a source reads and changes.
struct SourceDraft
{
    GenerationOptions& options; // the BRAXEL options
    GenerationSource& source;   // the session's source
    juce::var& modeDrafts;
    ArtifactMetadata& metadata;
    juce::String& userMessage;
};

// Makes a Library sound the session's source (its audio fetched and proved to match its id).
bool chooseSourceSound (GenerationHost& host, SourceDraft& draft, const juce::String& artifactId);

// Makes a local WAV the session's source.
bool chooseLocalWav (GenerationHost& host, SourceDraft& draft, const juce::File& file);

// Before a BRAXEL or PLAY job: proves the chosen source unchanged, writes it into the job's options
// and gives the job source, whose file is the private copy of the exact bytes.
bool prepareSourceCopy (GenerationHost& host,
                        SourceDraft& draft,
                        GenerationOptions& jobOptions,
                        GenerationSource& jobSource);

// Before a LAB job: the clip's file becomes the job's source through a private copy. The failure's
// message is the user's.
[[nodiscard]] juce::Result prepareLabClipSource (GenerationHost& host,
                                                 GenerationOptions& jobOptions,
                                                 GenerationSource& jobSource,
                                                 juce::File& clipFile);
} // namespace marrowick
