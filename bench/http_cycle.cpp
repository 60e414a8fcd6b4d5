// bench-deps: qv_engine qv_testsupport
// One health/poll cycle of the session thread (GET /v1/health, then GET /v1/jobs/<id>) through the
// engine HTTP client, against the same exchange written straight onto a socket: the difference is
// what the framework's transport costs per cycle.
#include "engine/EngineHttpClient.h"
#include "support/ScriptedHttpServer.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
using qvtest::ScriptedHttpServer;

ScriptedHttpServer& server()
{
    static ScriptedHttpServer s;
    static bool ready = [] {
        s.setHandler ([] (const ScriptedHttpServer::Request& r) {
            if (r.path == "/v1/health")
                return ScriptedHttpServer::Reply::json (200, "{\"status\":\"ok\",\"instanceId\":\"i1\"}");
            return ScriptedHttpServer::Reply::json (200, "{\"jobId\":\"job_1\",\"state\":\"running\",\"artifacts\":[]}");
        });
        return true;
    }();
    (void) ready;
    return s;
}

struct Means
{
    double client = 0, raw = 0;
    ~Means()
    {
        if (client > 0 && raw > 0)
            std::printf ("health/poll cycle: engine client %.3f ms, raw socket %.3f ms, ratio %.1f\n", client, raw, client / raw);
    }
} means;

std::string rawGet (int port, const std::string& path)
{
    int fd = ::socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    addr.sin_port = htons ((uint16_t) port);
    std::string reply;
    if (::connect (fd, (sockaddr*) &addr, sizeof (addr)) == 0)
    {
        const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: application/json\r\n"
                                    "Authorization: Bearer t\r\nConnection: close\r\n\r\n";
        ::send (fd, request.data(), request.size(), MSG_NOSIGNAL);
        char buffer[4096];
        for (ssize_t n; (n = ::recv (fd, buffer, sizeof (buffer), 0)) > 0;)
            reply.append (buffer, (size_t) n);
    }
    ::close (fd);
    return reply;
}

void BM_EngineClientCycle (benchmark::State& state)
{
    marrowick::EngineHttpClient client;
    client.setEndpoint (server().baseUrl(), "t");
    const auto started = juce::Time::getMillisecondCounterHiRes();
    for (auto _ : state)
    {
        auto health = client.sendGet ("/v1/health", 3000);
        auto poll = client.sendGet ("/v1/jobs/job_1", 3000);
        benchmark::DoNotOptimize (health.body.length() + poll.body.length());
    }
    means.client = (juce::Time::getMillisecondCounterHiRes() - started) / (double) state.iterations();
}

void BM_RawSocketCycle (benchmark::State& state)
{
    const int port = server().port();
    const auto started = juce::Time::getMillisecondCounterHiRes();
    for (auto _ : state)
    {
        auto health = rawGet (port, "/v1/health");
        auto poll = rawGet (port, "/v1/jobs/job_1");
        benchmark::DoNotOptimize (health.size() + poll.size());
    }
    means.raw = (juce::Time::getMillisecondCounterHiRes() - started) / (double) state.iterations();
}

} // namespace

BENCHMARK (BM_EngineClientCycle)->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (BM_RawSocketCycle)->Unit (benchmark::kMillisecond)->Iterations (20);
