#pragma once

#include "support/ChildProcess.h"

#include <memory>
#include <string>

namespace qvtest
{
// jackd with its dummy driver (48 kHz, 256 frames) in sync mode under a private server name, for
// tests that need a real audio device. The constructor sets JACK_DEFAULT_SERVER for this process,
// so JUCE's JACK device type reaches this server; the destructor stops it by process id. Only one
// such server runs on the machine at a time (a lock file shared by every test process): jackd
// servers started side by side disturb each other's start-up and client connections.
class JackServer
{
public:
    explicit JackServer (int sampleRate = 48000, int blockSize = 256);
    ~JackServer();

    const std::string& serverName() const { return name; }
    int sampleRate() const { return rate; }

private:
    std::string name;
    int rate;
    int machineLock = -1;
    std::unique_ptr<ChildProcess> server;
};
} // namespace qvtest
