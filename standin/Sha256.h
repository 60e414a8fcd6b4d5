#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace marrowick::standin
{
// SHA-256 as 64 lower-case hexadecimal digits (OpenSSL underneath, so large files hash quickly).
std::string sha256Hex (const void* data, size_t size);
std::string sha256Hex (const std::string& bytes);
// Empty when the file cannot be read.
std::string sha256OfFile (const juce::File& file);
} // namespace marrowick::standin
