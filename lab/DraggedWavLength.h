#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace marrowick::lab
{
// What a drag-over may read of a WAV file: its header. The real sample data is never touched, and
// a header that runs past this many bytes (chunk headers, format and the metadata the WAV reader
// loads, counted over the check and the reader together) reads as no length.
constexpr juce::int64 draggedHeaderBytes = 4 << 20;

// The length at the project rate of a WAV dragged over the timeline, read on the message thread
// through the WAV checks from the header alone; 0 for a file that cannot be opened, fails the
// checks or breaks a rule of the import (channels, rate, length).
int64_t draggedWavLength (const juce::File& file, int32_t projectRate);
} // namespace marrowick::lab
