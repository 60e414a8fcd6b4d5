#pragma once

#include "audio/BounceResult.h"
#include "audio/MixSnapshot.h"
#include "model/Project.h"
#include "model/SourceItem.h"

#include <juce_core/juce_core.h>

namespace marrowick::lab
{
// The provenance sidecar every committed render carries ("marrowick.lab_render_provenance.v1"): a
// JSON file beside the WAV naming the project revision it came from, how it was mixed, the sources
// it used and the render policy; and the import-side reader that recognises LAB's own renders.

inline constexpr const char* renderProvenanceSchema = "marrowick.lab_render_provenance.v1";
inline constexpr const char* labMixerId = "lab-mix-1";

// The WAV's file name followed by ".provenance.json", in the same folder.
juce::File provenanceFileFor (const juce::File& wav);

// Local time as ISO 8601 with milliseconds: "2026-12-31T09:15:02.125" and "Z" when the local offset
// is zero, else the signed offset "+05:30" / "-03:30".
juce::String provenanceTimestamp (juce::Time time);

// The document of a committed render (without "stem"): the project copy and the snapshot it was
// rendered from, the render's result (file, hash, frames, peak) and the start of its range.
juce::var buildRenderProvenance (const Project& project, const MixSnapshot& snapshot, const BounceResult& render, int64_t rangeStart);

// Writes the document as multi-line JSON with CRLF line ends, replacing the sidecar through a
// temporary file beside it. Fails with the system's sentence.
[[nodiscard]] juce::Result writeProvenanceSidecar (const juce::File& sidecar, const juce::var& document);

// The sidecar's document, or void when it is missing, unreadable, not JSON or not an object.
juce::var readProvenanceSidecar (const juce::File& sidecar);

// The frame a render's range began at, from its sidecar's "output"."startFrame", read as outside
// input: 0 when it is missing, not a number, negative, not finite or beyond `projectLength`.
int64_t renderStartFrame (const juce::var& sidecar, int64_t projectLength);

// Sets an asset just imported from `source` (and copied into the package) to what its origin says:
// a sound of the engine becomes "marrowick-artifact" with its id and {"kept": ...}; a file inside
// the package's "renders" folder whose sidecar names the asset's SHA-256 becomes a "render" tied to
// its project and revision. Every other asset keeps what the import gave it.
void applyImportProvenance (Asset& asset, const SourceItem& source, const juce::File& packageFolder);
} // namespace marrowick::lab
