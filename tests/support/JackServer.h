#pragma once

#include "support/ChildProcess.h"

#include <memory>
#include <string>

namespace qvtest
{
// jackd with its dummy driver (48 kHz, 256 frames) in sync mode under a server name of its own, for
// tests that need a real audio device. The constructor sets JACK_DEFAULT_SERVER for this process,
// so JUCE's JACK device type (which opens the default server) reaches this server; the destructor
// stops it by process id. Servers of parallel test processes and runs never meet: each has its own
// name, so nothing is shared between them but the machine's registry of servers.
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
    std::unique_ptr<ChildProcess> server;
};
} // namespace qvtest
