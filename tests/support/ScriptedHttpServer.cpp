/*
 * A small HTTP server on the loopback address that records each complete request and answers from
 * a script, including slow, broken and stalled replies. One thread accepts, and each connection
 * gets a thread that reads one request, picks a reply and sends it before closing. One mutex
 * guards the recorded requests, the queued replies, the handler and the stall count. One condition
 * variable wakes both the tests waiting for progress and the connections waiting out a delay when
 * the server stops.
 */
#include "support/ScriptedHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qvtest
{
namespace
{
const char* reasonFor (int status)
{
    switch (status)
    {
        case 200: return "OK";
        case 201: return "Created";
        case 202: return "Accepted";
        case 204: return "No Content";
        case 302: return "Found";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

std::string statusLine (int status)
{
    return "HTTP/1.1 " + std::to_string (status) + " " + reasonFor (status) + "\r\n";
}

bool sendAll (int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that
        // has hung up into an error return; a SIGPIPE would end the test program.
        auto n = ::send (fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += (size_t) n;
    }
    return true;
}

std::string lower (std::string s)
{
    // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
    // be.
    for (auto& c : s)
        c = (char) ::tolower ((unsigned char) c);
    return s;
}
} // namespace

std::string ScriptedHttpServer::Request::header (const std::string& name) const
{
    // The colon is part of the match, so a longer name with the same beginning doesn't fit. For
    // "Content-Length" the line "content-length: 12" leaves " 12", and the blanks are stripped to
    // "12". The first match wins; a missing header and an empty one both give an empty string.
    const auto wanted = lower (name) + ":";
    size_t pos = 0;
    while (pos < headerBlock.size())
    {
        auto end = headerBlock.find ("\r\n", pos);
        if (end == std::string::npos)
            end = headerBlock.size();
        auto line = headerBlock.substr (pos, end - pos);
        if (lower (line.substr (0, wanted.size())) == wanted)
        {
            auto value = line.substr (wanted.size());
            while (! value.empty() && value.front() == ' ')
                value.erase (0, 1);
            return value;
        }
        pos = end + 2;
    }
    return {};
}

bool ScriptedHttpServer::Request::hasHeader (const std::string& name) const
{
    // The leading line break ties the match to the start of a line, so "Length" is not found in
    // "Content-Length:". The block gets one in front for the sake of its first header.
    const auto wanted = "\r\n" + lower (name) + ":";
    return lower ("\r\n" + headerBlock).find (wanted) != std::string::npos;
}

ScriptedHttpServer::Reply ScriptedHttpServer::Reply::http (int status, const std::string& body, const std::string& contentType,
                                                           const std::string& extraHeaders)
{
    Reply r;
    r.bytes = statusLine (status);
    if (! contentType.empty())
        r.bytes += "Content-Type: " + contentType + "\r\n";
    // extraHeaders goes in as it is, so each header in it must bring its own "\r\n"; without it
    // the Connection header would run into it.
    r.bytes += "Content-Length: " + std::to_string (body.size()) + "\r\n" + extraHeaders + "Connection: close\r\n\r\n" + body;
    return r;
}

ScriptedHttpServer::Reply ScriptedHttpServer::Reply::stalled (int status, const std::string& body, long long declaredLength, int stallMs)
{
    Reply r;
    // The declared length is independent of the body: with 10 bytes sent and 100 declared, a
    // client keeps waiting for the other 90 until the stall ends and the connection closes.
    r.bytes = statusLine (status) + "Content-Type: application/json\r\nContent-Length: " + std::to_string (declaredLength)
              + "\r\nConnection: close\r\n\r\n" + body;
    r.stallMs = stallMs;
    return r;
}

ScriptedHttpServer::ScriptedHttpServer()
{
    listenFd = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd < 0)
        throw std::runtime_error ("socket failed");
    int one = 1;
    ::setsockopt (listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof (one));
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so servers in parallel tests don't clash;
    // getsockname below tells which one it was.
    addr.sin_port = 0;
    if (::bind (listenFd, (sockaddr*) &addr, sizeof (addr)) != 0 || ::listen (listenFd, 64) != 0)
        throw std::runtime_error ("bind/listen failed");
    socklen_t len = sizeof (addr);
    ::getsockname (listenFd, (sockaddr*) &addr, &len);
    listenPort = ntohs (addr.sin_port);
    // Started last, since the thread uses the listening socket at once.
    worker = std::thread ([this] { serve(); });
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    stop();
}

void ScriptedHttpServer::stop()
{
    {
        // The flag is set under the lock so that a connection between checking it and going to
        // sleep can't miss the wake-up.
        std::lock_guard<std::mutex> g (lock);
        stopping = true;
    }
    changed.notify_all();
    // The thread is joined before the socket is closed, because it polls that descriptor. A second
    // call, as from the destructor after an explicit stop, finds nothing left to do.
    if (worker.joinable())
        worker.join();
    if (listenFd >= 0)
    {
        ::close (listenFd);
        listenFd = -1;
    }
}

void ScriptedHttpServer::enqueue (Reply reply)
{
    std::lock_guard<std::mutex> g (lock);
    queued.push_back (std::move (reply));
}

void ScriptedHttpServer::setHandler (Handler h)
{
    std::lock_guard<std::mutex> g (lock);
    handler = std::move (h);
}

std::vector<ScriptedHttpServer::Request> ScriptedHttpServer::requests() const
{
    // The caller gets a copy, as connection threads may append to the list at any moment.
    std::lock_guard<std::mutex> g (lock);
    return received;
}

size_t ScriptedHttpServer::requestCount() const
{
    std::lock_guard<std::mutex> g (lock);
    return received.size();
}

bool ScriptedHttpServer::waitForRequests (size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> g (lock);
    // Counts what is in the list now, so requests removed by clearRequests no longer help to reach
    // the number.
    return changed.wait_for (g, timeout, [&] { return received.size() >= count; });
}

bool ScriptedHttpServer::waitForStalls (size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> g (lock);
    return changed.wait_for (g, timeout, [&] { return stalls >= count; });
}

void ScriptedHttpServer::clearRequests()
{
    std::lock_guard<std::mutex> g (lock);
    received.clear();
}

void ScriptedHttpServer::serve()
{
    while (! stopping)
    {
        pollfd p { listenFd, POLLIN, 0 };
        // The short timeout brings the loop back to the stop flag at least every 50 ms when no
        // client connects.
        if (::poll (&p, 1, 50) <= 0)
            continue;
        int fd = ::accept4 (listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        connections.emplace_back ([this, fd] {
            handleConnection (fd);
            ::close (fd);
        });
    }
    // Joined here, so that stop(), by joining this one thread, also waits for every connection.
    for (auto& t : connections)
        t.join();
    connections.clear();
}

bool ScriptedHttpServer::readRequest (int fd, Request& out)
{
    // Reads until the blank line, then exactly Content-Length bytes; gives up after 5 s of silence.
    std::string data;
    char buffer[16384];
    size_t headerEnd = std::string::npos;
    size_t wanted = 0;
    for (;;)
    {
        // The 4 is the blank line's "\r\n\r\n": with headers ending at 120 and a Content-Length of
        // 30, 154 bytes are needed.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + wanted)
            break;
        pollfd p { fd, POLLIN, 0 };
        if (stopping || ::poll (&p, 1, 5000) <= 0)
            return false;
        auto n = ::recv (fd, buffer, sizeof (buffer), 0);
        if (n <= 0)
            return false;
        data.append (buffer, (size_t) n);
        if (headerEnd == std::string::npos)
        {
            headerEnd = data.find ("\r\n\r\n");
            if (headerEnd != std::string::npos)
            {
                Request probe;
                auto firstLineEnd = data.find ("\r\n");
                // Starts after the request line and keeps the last header's line break. With no
                // headers at all the length comes to 0.
                probe.headerBlock = data.substr (firstLineEnd + 2, headerEnd + 2 - (firstLineEnd + 2));
                auto length = probe.header ("Content-Length");
                wanted = length.empty() ? 0 : (size_t) std::stoull (length);
                // A client that sent this Expect header may hold its body back until it gets the
                // interim answer.
                if (lower (probe.header ("Expect")) == "100-continue")
                    sendAll (fd, "HTTP/1.1 100 Continue\r\n\r\n");
            }
        }
    }
    out.raw = data;
    auto firstLineEnd = data.find ("\r\n");
    auto requestLine = data.substr (0, firstLineEnd);
    // In "POST /v1 HTTP/1.1" the blanks are at 4 and 8, so the path is the 3 characters from 5.
    auto sp1 = requestLine.find (' ');
    auto sp2 = requestLine.find (' ', sp1 + 1);
    out.method = requestLine.substr (0, sp1);
    out.path = requestLine.substr (sp1 + 1, sp2 - sp1 - 1);
    out.headerBlock = data.substr (firstLineEnd + 2, headerEnd + 2 - (firstLineEnd + 2));
    out.body = data.substr (headerEnd + 4, wanted);
    return true;
}

ScriptedHttpServer::Reply ScriptedHttpServer::nextReply (const Request& request)
{
    std::unique_lock<std::mutex> g (lock);
    // Recorded before the reply is chosen, so a test woken by waitForRequests may run before the
    // client has its answer.
    received.push_back (request);
    changed.notify_all();
    // Queued replies go first, one per request in order; the handler answers once they are used
    // up, and without one the reply is a 404.
    if (! queued.empty())
    {
        auto r = std::move (queued.front());
        queued.pop_front();
        return r;
    }
    if (handler)
    {
        // The handler runs on a copy with the lock released, so it may take its time or call this
        // server's own methods without a deadlock.
        auto h = handler;
        g.unlock();
        return h (request);
    }
    return Reply::json (404, "{\"error\":{\"code\":\"NOT_FOUND\"}}");
}

void ScriptedHttpServer::handleConnection (int fd)
{
    Request request;
    if (! readRequest (fd, request))
        return;
    auto reply = nextReply (request);
    auto waitFor = [this] (int ms) {
        std::unique_lock<std::mutex> g (lock);
        // A new request or stall also notifies this variable; the predicate sends the wait back to
        // sleep for the rest of its time unless the server is stopping.
        changed.wait_for (g, std::chrono::milliseconds (ms), [this] { return stopping.load(); });
    };
    if (reply.delayMs > 0)
        waitFor (reply.delayMs);
    if (reply.closeWithoutReply || stopping)
        return;
    if (reply.trickleMs > 0)
    {
        // The first trickleFrom bytes go out at once and the rest singly: a 200-byte reply with
        // 150 and 20 ms spreads its last 50 bytes over about a second.
        const auto head = std::min (reply.trickleFrom, reply.bytes.size());
        if (! sendAll (fd, reply.bytes.substr (0, head)))
            return;
        for (size_t i = head; i < reply.bytes.size() && ! stopping; ++i)
        {
            if (! sendAll (fd, reply.bytes.substr (i, 1)))
                return;
            waitFor (reply.trickleMs);
        }
    }
    else
    {
        sendAll (fd, reply.bytes);
    }
    if (reply.stallMs > 0)
    {
        {
            // Counted after the bytes were sent, so waitForStalls returns when the partial reply
            // is already on its way.
            std::lock_guard<std::mutex> g (lock);
            ++stalls;
        }
        changed.notify_all();
        waitFor (reply.stallMs);
    }
    ::shutdown (fd, SHUT_WR);
}
} // namespace qvtest
