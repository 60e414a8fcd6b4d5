// bench-deps: qv_session qv_standin
// One health/poll cycle of the session thread (GET /v1/health, then GET /v1/jobs/<id>) on one loopback
// server, three ways in the same run: through the engine HTTP client (a fresh connection per request),
// through cpp-httplib's client holding its connection open, and written straight onto a socket. The
// server is cpp-httplib's, as the stand-in engine's, but with TCP_NODELAY, so that a kept connection
// is not held up by Nagle against delayed ACK and the keep-alive figure is the best a client can get.
#include "session/EngineHttpClient.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr const char* healthReply = "{\"status\":\"ok\",\"instanceId\":\"i1\"}";
constexpr const char* jobReply = "{\"jobId\":\"job_1\",\"state\":\"running\",\"artifacts\":[]}";

class LoopbackEngine
{
public:
    LoopbackEngine()
    {
        server.set_tcp_nodelay (true);
        server.Get ("/v1/health", [] (const httplib::Request&, httplib::Response& r) { r.set_content (healthReply, "application/json"); });
        server.Get ("/v1/jobs/job_1", [] (const httplib::Request&, httplib::Response& r) { r.set_content (jobReply, "application/json"); });
        // The socket listens from here on; connections wait in its backlog until the loop runs.
        port = server.bind_to_any_port ("127.0.0.1");
        worker = std::thread ([this] { server.listen_after_bind(); });
    }

    ~LoopbackEngine()
    {
        server.stop();
        worker.join();
    }

    httplib::Server server;
    int port = 0;
    std::thread worker;
};

LoopbackEngine& engine()
{
    static LoopbackEngine e;
    return e;
}

struct Means
{
    double client = 0, httplib = 0, raw = 0;
    ~Means()
    {
        if (client > 0 && httplib > 0 && raw > 0)
            std::printf ("health/poll cycle: engine client %.3f ms (%.3f ms a request), cpp-httplib keep-alive %.3f ms, raw socket %.3f ms;"
                         " client/httplib %.1f, client/raw %.1f\n",
                         client, client / 2, httplib, raw, client / httplib, client / raw);
    }
} means;

double millisecondsPerIteration (double started, const benchmark::State& state)
{
    return (juce::Time::getMillisecondCounterHiRes() - started) / (double) state.iterations();
}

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
    client.setEndpoint ("http://127.0.0.1:" + juce::String (engine().port), "t");
    const auto started = juce::Time::getMillisecondCounterHiRes();
    for (auto _ : state)
    {
        auto health = client.sendGet ("/v1/health", 3000);
        auto poll = client.sendGet ("/v1/jobs/job_1", 3000);
        if (health.status != 200 || poll.status != 200)
        {
            state.SkipWithError ("the engine client got no reply");
            break;
        }
        benchmark::DoNotOptimize (health.body.length() + poll.body.length());
    }
    means.client = millisecondsPerIteration (started, state);
}

void BM_HttplibKeepAliveCycle (benchmark::State& state)
{
    httplib::Client client ("127.0.0.1", engine().port);
    client.set_keep_alive (true);
    const httplib::Headers headers { { "Accept", "application/json" }, { "Authorization", "Bearer t" } };
    const auto started = juce::Time::getMillisecondCounterHiRes();
    for (auto _ : state)
    {
        auto health = client.Get ("/v1/health", headers);
        auto poll = client.Get ("/v1/jobs/job_1", headers);
        if (! health || ! poll)
        {
            state.SkipWithError ("cpp-httplib got no reply");
            break;
        }
        benchmark::DoNotOptimize (health->body.size() + poll->body.size());
    }
    means.httplib = millisecondsPerIteration (started, state);
}

void BM_RawSocketCycle (benchmark::State& state)
{
    const int port = engine().port;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    for (auto _ : state)
    {
        auto health = rawGet (port, "/v1/health");
        auto poll = rawGet (port, "/v1/jobs/job_1");
        benchmark::DoNotOptimize (health.size() + poll.size());
    }
    means.raw = millisecondsPerIteration (started, state);
}

} // namespace

BENCHMARK (BM_EngineClientCycle)->Unit (benchmark::kMillisecond)->Iterations (200);
BENCHMARK (BM_HttplibKeepAliveCycle)->Unit (benchmark::kMillisecond)->Iterations (200);
BENCHMARK (BM_RawSocketCycle)->Unit (benchmark::kMillisecond)->Iterations (200);
