#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace qvtest
{
// Sets (or, for nullptr, unsets) an environment variable for one test and restores it afterwards.
class ScopedEnvironment
{
public:
    ScopedEnvironment (const char* variableName, const char* value) : name (variableName)
    {
        if (const char* old = ::getenv (name))
            previous = old;
        value == nullptr ? ::unsetenv (name) : ::setenv (name, value, 1);
    }
    ~ScopedEnvironment() { previous ? ::setenv (name, previous->c_str(), 1) : ::unsetenv (name); }
    ScopedEnvironment (const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};
} // namespace qvtest
