#pragma once

#include <string>

namespace qvtest
{
// A 32-bit float WAV file in memory, its samples a sine that differs with `variant`.
std::string wavBytes (int channels, int frames, int variant = 0, double sampleRate = 44100.0);

// SHA-256 of the bytes as 64 lower-case hexadecimal digits.
std::string sha256Hex (const std::string& bytes);
} // namespace qvtest
