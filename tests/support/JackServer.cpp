#include "support/JackServer.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <jack/jack.h>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace qvtest
{
namespace
{
bool serverAnswers (const std::string& name)
{
    jack_status_t status {};
    auto options = static_cast<jack_options_t> (JackNoStartServer | JackServerName);
    jack_client_t* client = jack_client_open ("qvtest-probe", options, &status, name.c_str());
    if (client == nullptr)
        return false;
    jack_client_close (client);
    return true;
}

// A name no other server on the machine has: this process's id, a count within it, and a random
// part, so that a reused process id or a server left by a crashed run can never be the one asked for.
std::string uniqueServerName()
{
    static std::atomic<int> counter { 0 };
    std::random_device entropy;
    char suffix[9];
    std::snprintf (suffix, sizeof (suffix), "%08x", (unsigned) entropy());
    return "qvtest-" + std::to_string (::getpid()) + "-" + std::to_string (++counter) + "-" + suffix;
}
} // namespace

JackServer::JackServer (int sampleRate, int blockSize) : rate (sampleRate)
{
    name = uniqueServerName();
    ::setenv ("JACK_NO_AUDIO_RESERVATION", "1", 1);
    server = std::make_unique<ChildProcess> (ChildProcess::Options {
        // Sync mode: each cycle waits for every client to finish, so a client the loaded machine
        // holds up delays the cycle instead of being skipped and its stale buffer played.
        { "/usr/bin/jackd", "-n", name, "--no-realtime", "-S", "-d", "dummy", "-r", std::to_string (sampleRate), "-p", std::to_string (blockSize) },
        { { "JACK_NO_AUDIO_RESERVATION", "1" } }, {}, "/dev/null", "/dev/null" });
    if (! waitUntil ([&] { return ! server->running() || serverAnswers (name); }, std::chrono::seconds (15)) || ! server->running())
    {
        server.reset();
        throw std::runtime_error ("jackd did not start");
    }
    ::setenv ("JACK_DEFAULT_SERVER", name.c_str(), 1);
}

JackServer::~JackServer()
{
    ::unsetenv ("JACK_DEFAULT_SERVER");
    // A killed jackd never leaves the machine-wide server registry, which holds only eight entries;
    // the child's stop lets it unregister on SIGTERM first.
    server.reset();
}
} // namespace qvtest
