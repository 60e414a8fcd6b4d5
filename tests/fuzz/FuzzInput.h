#pragma once

// What the fuzz targets share: a scratch folder of their own process, the input written to a file
// for the readers that take a path, and the input as the text or JSON value the readers are given.

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace qvfuzz
{
// A folder of this process under TMPDIR, made on first use and removed when the process exits.
juce::File scratchFolder();

// A file at `relativePath` in the scratch folder (its folders made); rewritten with every input.
juce::File inputFile (const juce::String& relativePath);

// Replaces the file's content with the bytes, in place.
void writeInput (const juce::File& file, const uint8_t* data, size_t size);

// The bytes as the engine's readers of replies and small files see text: valid UTF-8 without NUL
// bytes (anything else is refused before it reaches a reader).
std::optional<juce::String> utf8Text (const uint8_t* data, size_t size);

// The bytes parsed by the project's strict JSON reader; void when they are not a JSON document.
juce::var strictJson (const uint8_t* data, size_t size);
} // namespace qvfuzz
