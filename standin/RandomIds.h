#pragma once

#include <string>

namespace marrowick::standin
{
// Lower-case hexadecimal text of `bytes` random bytes from the system's secure generator.
std::string randomHex (int bytes);
// A random version 4 UUID in its 36-character form.
std::string randomUuid();
} // namespace marrowick::standin
