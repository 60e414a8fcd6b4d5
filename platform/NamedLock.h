#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <string>

namespace marrowick::platform
{
// A lock shared by every process of this user that uses the same name (a named system mutex).
// Held through a lock file in the user's private lock folder; the system releases it when the
// holding process ends, so an abandoned lock is free again. A second holder of the same name in
// the same process is refused, as with a system mutex.
class NamedLock
{
public:
    explicit NamedLock (std::string name);
    ~NamedLock();                                   // releases and closes
    NamedLock (const NamedLock&) = delete;
    NamedLock& operator= (const NamedLock&) = delete;

    // Opens (creating when needed) the lock without taking it. Taking opens it when needed.
    bool open();
    // Takes the lock without waiting.
    bool tryEnter();
    // Takes the lock, waiting at most `timeout`.
    bool enter (std::chrono::milliseconds timeout);
    void exit();
    bool isHeld() const { return held; }

    const std::string& name() const { return lockName; }

    // The private folder of this user's lock files: $XDG_RUNTIME_DIR/marrowick-locks when that
    // folder exists, else /tmp/marrowick-locks-<uid>. Created mode 0700; refused (empty) when it is a link, belongs to
    // another user or cannot be made private.
    static juce::File lockFolder();
    // The lock file name of a lock name: every character outside A-Za-z0-9._- becomes "_".
    static std::string lockFileName (const std::string& name);

private:
    std::string lockName;
    int fd = -1;
    bool held = false;
};
} // namespace marrowick::platform
