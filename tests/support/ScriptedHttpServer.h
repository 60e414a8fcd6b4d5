#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qvtest
{
// An HTTP server on 127.0.0.1 over raw sockets whose replies are written byte for byte by the test,
// so that replies can be exact, broken or hostile. Every request is recorded as it arrived on the
// wire. Each connection is served on its own thread, so a stalled reply holds up no other.
class ScriptedHttpServer
{
public:
    struct Request
    {
        std::string raw;          // request line, header block and body exactly as received
        std::string method, path;
        std::string headerBlock;  // the lines after the request line, each with its CR LF, without the blank line
        std::string body;         // Content-Length bytes after the blank line
        std::string header (const std::string& name) const;   // value of the first header of that name (any case)
        bool hasHeader (const std::string& name) const;
    };

    struct Reply
    {
        std::string bytes;        // written as they are
        int delayMs = 0;          // wait before writing anything
        int stallMs = 0;          // after writing, keep the connection open this long (or until stop)
        bool closeWithoutReply = false;
        int trickleMs = 0;        // write one byte, then wait this long, and so on
        size_t trickleFrom = 0;   // with trickleMs: the bytes before this one go out at once

        // A complete reply with an exact Content-Length and "Connection: close".
        static Reply http (int status, const std::string& body, const std::string& contentType = "application/json",
                           const std::string& extraHeaders = {});
        static Reply json (int status, const std::string& body) { return http (status, body); }
        static Reply raw (std::string bytes) { Reply r; r.bytes = std::move (bytes); return r; }
        // Headers that promise `declaredLength` bytes, then only `body`, then the connection stays open.
        static Reply stalled (int status, const std::string& body, long long declaredLength, int stallMs);
    };

    using Handler = std::function<Reply (const Request&)>;

    ScriptedHttpServer();
    ~ScriptedHttpServer();
    ScriptedHttpServer (const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator= (const ScriptedHttpServer&) = delete;

    int port() const { return listenPort; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string (listenPort); }

    // Replies queued here are used first, in order; then the handler; without one, a 404.
    void enqueue (Reply reply);
    void setHandler (Handler handler);

    std::vector<Request> requests() const;
    size_t requestCount() const;
    bool waitForRequests (size_t count, std::chrono::milliseconds timeout) const;
    // Waits until `count` replies with a stall have been written and hold their connection open.
    bool waitForStalls (size_t count, std::chrono::milliseconds timeout) const;
    void clearRequests();

    // Ends stalls and stops accepting; the destructor calls it.
    void stop();

private:
    void serve();
    void handleConnection (int fd);
    bool readRequest (int fd, Request& out);
    Reply nextReply (const Request& request);

    int listenFd = -1;
    int listenPort = 0;
    std::atomic<bool> stopping { false };
    mutable std::mutex lock;
    mutable std::condition_variable changed;
    std::deque<Reply> queued;
    Handler handler;
    std::vector<Request> received;
    size_t stalls = 0;
    std::thread worker;
    std::vector<std::thread> connections;   // joined at stop
};
} // namespace qvtest
