#include "support/JackServer.h"

#include <cstdlib>
#include <fcntl.h>
#include <jack/jack.h>
#include <stdexcept>
#include <sys/file.h>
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

// Waits (up to four minutes) for the machine-wide lock that admits one test jackd at a time.
int takeMachineLock()
{
    const char* tmp = std::getenv ("TMPDIR");
    const std::string path = std::string (tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/qvtest-jackd.lock";
    const int fd = ::open (path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        throw std::runtime_error ("the jackd lock file could not be opened");
    if (! waitUntil ([fd] { return ::flock (fd, LOCK_EX | LOCK_NB) == 0; }, std::chrono::minutes (4)))
    {
        ::close (fd);
        throw std::runtime_error ("another test's jackd kept the machine busy");
    }
    return fd;
}
} // namespace

JackServer::JackServer (int sampleRate, int blockSize) : rate (sampleRate)
{
    machineLock = takeMachineLock();
    static int counter = 0;
    name = "qvtest-" + std::to_string (::getpid()) + "-" + std::to_string (++counter);
    ::setenv ("JACK_NO_AUDIO_RESERVATION", "1", 1);
    server = std::make_unique<ChildProcess> (ChildProcess::Options {
        // Sync mode: each cycle waits for every client to finish, so a client the loaded machine
        // holds up delays the cycle instead of being skipped and its stale buffer played.
        { "/usr/bin/jackd", "-n", name, "--no-realtime", "-S", "-d", "dummy", "-r", std::to_string (sampleRate), "-p", std::to_string (blockSize) },
        { { "JACK_NO_AUDIO_RESERVATION", "1" } }, {}, "/dev/null", "/dev/null" });
    if (! waitUntil ([&] { return ! server->running() || serverAnswers (name); }, std::chrono::seconds (15)) || ! server->running())
    {
        server.reset();
        ::close (machineLock);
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
    ::close (machineLock);
}
} // namespace qvtest
