#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::platform
{
// The native 64-bit x86 executable check of this system: an ELF x86-64 executable here, a PE x64
// image on Windows. False for a file that cannot be opened as a regular file.
bool isX64Executable (const juce::File& file);

// The two image checks on their own, over any stream positioned anywhere: a PE x64 image ("MZ",
// "PE\0\0", machine 0x8664) and an ELF 64-bit little-endian x86-64 executable or shared object.
bool isPeX64Image (juce::InputStream& in);
bool isElfX8664Image (juce::InputStream& in);
} // namespace marrowick::platform
