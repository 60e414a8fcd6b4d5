#include "support/JackServer.h"

#include <csignal>
#include <cstdlib>
#include <jack/jack.h>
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
} // namespace

JackServer::JackServer (int sampleRate, int blockSize)
{
    static int counter = 0;
    name = "qvtest-" + std::to_string (::getpid()) + "-" + std::to_string (++counter);
    ::setenv ("JACK_NO_AUDIO_RESERVATION", "1", 1);
    server = std::make_unique<ChildProcess> (ChildProcess::Options {
        { "/usr/bin/jackd", "-n", name, "--no-realtime", "-d", "dummy", "-r", std::to_string (sampleRate), "-p", std::to_string (blockSize) },
        { { "JACK_NO_AUDIO_RESERVATION", "1" } }, {}, "/dev/null", "/dev/null" });
    if (! waitUntil ([&] { return ! server->running() || serverAnswers (name); }, std::chrono::seconds (15)) || ! server->running())
        throw std::runtime_error ("jackd did not start");
    ::setenv ("JACK_DEFAULT_SERVER", name.c_str(), 1);
}

JackServer::~JackServer()
{
    ::unsetenv ("JACK_DEFAULT_SERVER");
    // A killed jackd never leaves the machine-wide server registry, which holds only eight entries;
    // SIGTERM lets it unregister. SIGKILL (the ChildProcess destructor) stays the fallback.
    if (server->running())
    {
        server->signal (SIGTERM);
        server->waitFor (std::chrono::seconds (5));
    }
    server.reset();
}
} // namespace qvtest
