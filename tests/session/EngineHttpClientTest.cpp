/*
 * Drives the HTTP client against a scripted local server and checks the bytes it sends, its limits
 * on replies, its deadlines, its cancelling and its audio downloads. A test usually queues a
 * reply, makes the call and then inspects the recorded request, since a blocking call needs its
 * answer ready beforehand. Replies that delay, trickle or stall create the timing cases, and
 * cancels come from a second thread. A cancel stays in force until clearCancel, so tests that go
 * on afterwards must clear it. Downloads pass through a part file beside the target, and the
 * checks cover both files.
 */
#include "session/EngineHttpClient.h"
#include "support/ChildProcess.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempDir.h"
#include "support/WavBytes.h"
#include "support/WavCases.h"


#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using marrowick::EngineHttpClient;
using qvtest::ScriptedHttpServer;
using qvtest::wavBytes;
using Reply = ScriptedHttpServer::Reply;

namespace
{
const juce::String lease32 = "0123456789abcdef0123456789abcdef";
// Built from lease32, which must therefore stay above it. Besides serving as a session token it
// stands in as a content hash where a download should fail before any hash is compared: its 64
// characters get past the length check.
const juce::String token64 = lease32 + lease32;

// Hashing the very bytes a reply serves makes the hash match, so a refused download must have
// failed for another reason.
juce::String sha256 (const std::string& bytes)
{
    return qvtest::sha256Hex (bytes);
}

// A download's answer in the shape the cases compare: true, or false with the sentence in `error`;
// its status goes to `status` when one is asked for.
bool unpacked (const marrowick::AudioDownload& download, juce::String& error, int* status)
{
    // Written before the outcome is looked at, so a failed download reports its status too. On
    // success the error text is left as it was.
    if (status != nullptr)
        *status = download.status;
    if (download.failed())
        error = download.getErrorMessage();
    return download.wasOk();
}

std::string hostLine (const ScriptedHttpServer& server)
{
    return "Host: 127.0.0.1:" + std::to_string (server.port()) + "\r\n";
}

// The framework's transport adds the host and agent lines itself; everything else on the wire is ours.
std::string userAgentLine (const ScriptedHttpServer::Request& r)
{
    // Copied from the received request, so the comparison pins where the line stands but not what
    // the agent calls itself.
    return "User-Agent: " + r.header ("User-Agent") + "\r\n";
}

// GoogleTest builds a new fixture for each test, so queued replies, credentials and a pending
// cancel do not carry over. The server is declared first and so destroyed last, after the client
// that talks to it.
struct EngineHttpClientTest : ::testing::Test
{
    ScriptedHttpServer server;
    EngineHttpClient client;
    void SetUp() override { client.setEndpoint (server.baseUrl(), "bearer-token-1"); }
};
} // namespace

TEST_F (EngineHttpClientTest, GetCarriesExactlyTheHeaderBlockWithoutContentType)
{
    server.enqueue (Reply::json (200, "{\"status\":\"ok\"}"));
    auto reply = client.sendGet ("/v1/health", 3000);
    EXPECT_EQ (reply.status, 200);
    EXPECT_EQ (reply.body, "{\"status\":\"ok\"}");

    auto r = server.requests().at (0);
    // Comparing the raw request pins the order, spelling and line ends of the headers, and shows
    // that a GET has no Content-Type.
    EXPECT_EQ (r.raw, "GET /v1/health HTTP/1.1\r\n" + hostLine (server) + userAgentLine (r)
                          + "Accept: application/json\r\nAuthorization: Bearer bearer-token-1\r\n\r\n");
}

TEST_F (EngineHttpClientTest, PostBodyArrivesExactlyAfterTheLeaseHeaders)
{
    client.setLeaseCredentials (lease32, token64, {});
    server.enqueue (Reply::json (201, "{}"));
    // The pointer keeps a reference to the object, so it can be wrapped in a var for the call and
    // again below to work out the expected text.
    juce::DynamicObject::Ptr body = new juce::DynamicObject();
    body->setProperty ("clientId", lease32);
    body->setProperty ("client", "marrowick");
    // More decimals than the 15 requested when the expected text is made, so a body written with
    // another precision would differ.
    body->setProperty ("amount", 0.1234567890123456789);
    auto reply = client.sendPost ("/v1/clients/leases", juce::var (body.get()), 3000);
    EXPECT_EQ (reply.status, 201);

    auto r = server.requests().at (0);
    // The second argument asks for one line and the third for at most 15 decimals. The size of
    // this text is also the expected content length.
    const std::string text = juce::JSON::toString (juce::var (body.get()), true, 15).toStdString();
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    // The comparison is case-sensitive, hence "Content-length" with a small l, unlike the other
    // header names.
    EXPECT_EQ (r.raw, "POST /v1/clients/leases HTTP/1.1\r\n" + hostLine (server) + userAgentLine (r)
                          + "Accept: application/json\r\nContent-Type: application/json\r\n"
                            "Authorization: Bearer bearer-token-1\r\n"
                            "X-MW-Lease-Id: " + lease32.toStdString() + "\r\n"
                            "X-MW-Session-Token: " + token64.toStdString() + "\r\n"
                            "Content-length: " + std::to_string (text.size()) + "\r\n\r\n" + text);
}

TEST_F (EngineHttpClientTest, LargePostBodyIsSentAtOnceAndIntact)
{
    juce::DynamicObject::Ptr body = new juce::DynamicObject();
    body->setProperty ("prompt", juce::String::repeatedString ("x", 5000));
    server.enqueue (Reply::json (202, "{}"));
    EXPECT_EQ (client.sendPost ("/v1/jobs", juce::var (body.get()), 3000).status, 202);
    auto r = server.requests().at (0);
    // Some transports announce a larger body with an Expect header and wait for a go-ahead before
    // sending it. A server that never gives one would hold the request up.
    EXPECT_FALSE (r.hasHeader ("Expect"));
    EXPECT_EQ (r.body, juce::JSON::toString (juce::var (body.get()), true, 15).toStdString());
}

TEST_F (EngineHttpClientTest, DeleteGoesOutUnderItsOwnVerbWithoutBody)
{
    server.enqueue (Reply::http (204, ""));
    EXPECT_EQ (client.sendDelete ("/v1/clients/leases/abc", 1000).status, 204);
    auto r = server.requests().at (0);
    EXPECT_EQ (r.method, "DELETE");
    EXPECT_EQ (r.path, "/v1/clients/leases/abc");
    EXPECT_FALSE (r.hasHeader ("Content-Type"));
    EXPECT_TRUE (r.body.empty());
}

TEST_F (EngineHttpClientTest, LeaseCredentialsOfTheWrongShapeLeaveNoLeaseHeaders)
{
    struct Case { juce::String lease, session, generation; bool kept; };
    // The three values stand or fall together: a bad generation token of "abc" also costs the
    // valid lease and session. An empty generation token is allowed and merely leaves out its
    // header. The rows ending in a line break have the right length, so a length check alone would
    // let them into the header block.
    const Case cases[] = {
        { lease32, token64, {}, true },
        { lease32, token64, token64, true },
        { lease32.toUpperCase(), token64, {}, false },
        { lease32, token64.dropLastCharacters (1), {}, false },
        { lease32, token64, "abc", false },
        { lease32.replace ("0", "g"), token64, {}, false },
        { lease32, token64.dropLastCharacters (2) + "\r\n", {}, false },
        { lease32, token64, token64.dropLastCharacters (1) + "\n", false },
        { {}, {}, {}, false },
    };
    for (const auto& c : cases)
    {
        // Valid credentials go in first, so a refused set must also remove the earlier ones.
        // Without this line a refusal that kept the old lease would go unnoticed.
        client.setLeaseCredentials (lease32, token64, {});
        client.setLeaseCredentials (c.lease, c.session, c.generation);
        const auto headers = client.buildHeaders (false);
        EXPECT_EQ (headers.contains ("X-MW-Lease-Id: "), c.kept) << c.lease << " " << c.session;
        EXPECT_EQ (headers.contains ("X-MW-Session-Token: "), c.kept);
        EXPECT_EQ (headers.contains ("X-MW-Generation-Token: "), c.kept && c.generation.isNotEmpty());
    }
}

TEST_F (EngineHttpClientTest, ABearerTokenThatCouldBreakItsHeaderLineIsRefusedAndNothingIsSent)
{
    const auto withCharacter = [] (juce::juce_wchar c) { return "bearer" + juce::String::charToString (c) + "tail"; };
    // Covers line breaks, tab, other low control characters, 0x7f and 0x85, which lies above ASCII
    // but is still a control character.
    const juce::String tokens[] = { "bearer\r\nX-Injected: 1", "bearer\n", "bearer\r", withCharacter (0x01), withCharacter (0x09),
                                    withCharacter (0x1b), withCharacter (0x7f), withCharacter (0x85) };
    for (const auto& token : tokens)
    {
        // A good endpoint is restored in each round so that the refusal has something to clear.
        // Afterwards the block holds just the Accept line: the old token and the lease are both
        // gone.
        ASSERT_TRUE (client.setEndpoint (server.baseUrl(), "bearer-token-1"));
        client.setLeaseCredentials (lease32, token64, {});
        EXPECT_FALSE (client.setEndpoint (server.baseUrl(), token)) << token.toStdString();
        EXPECT_EQ (client.buildHeaders (false), "Accept: application/json\r\n");
        const auto reply = client.sendGet ("/v1/health", 1000);
        EXPECT_EQ (reply.status, 0);
        EXPECT_TRUE (reply.body.isEmpty());
        qvtest::TempDir dir;
        juce::String error;
        int status = -1;
        // token64 has the length of a hash, so the error comes from the missing endpoint and not
        // from the hash check.
        EXPECT_FALSE (unpacked (client.downloadAudio ("/v1/artifacts/x/audio", dir / "a.wav", token64), error, &status));
        EXPECT_EQ (error, "Audio download failed.");
        EXPECT_EQ (status, 0);
    }
    // Counted once after the loop: eight tokens with two calls each must have left the server
    // without a single request.
    EXPECT_EQ (server.requestCount(), 0u);

    // Text beyond ASCII is no control character: it goes out as it was given.
    server.enqueue (Reply::json (200, "{}"));
    ASSERT_TRUE (client.setEndpoint (server.baseUrl(), juce::String::fromUTF8 ("bearer-\xc3\xa9")));
    EXPECT_EQ (client.sendGet ("/v1/health", 3000).status, 200);
    EXPECT_EQ (server.requests().at (0).header ("Authorization"), "Bearer bearer-\xc3\xa9");
}

TEST_F (EngineHttpClientTest, HeaderBlockOrderAndEndpointReset)
{
    client.setLeaseCredentials (lease32, token64, token64);
    // With all credentials set the block has six lines in a fixed order.
    EXPECT_EQ (client.buildHeaders (true),
               "Accept: application/json\r\nContent-Type: application/json\r\nAuthorization: Bearer bearer-token-1\r\n"
               "X-MW-Lease-Id: " + lease32 + "\r\nX-MW-Session-Token: " + token64 + "\r\nX-MW-Generation-Token: " + token64 + "\r\n");

    // Nothing is sent to this address. Setting an endpoint with an empty token drops the
    // Authorization line and also the lease headers set above, so credentials do not follow the
    // client to another server.
    client.setEndpoint ("http://127.0.0.1:9//", {});
    EXPECT_EQ (client.baseUrl(), "http://127.0.0.1:9");
    EXPECT_EQ (client.buildHeaders (false), "Accept: application/json\r\n");
}

TEST_F (EngineHttpClientTest, TrailingSlashesOfTheBaseUrlAreDropped)
{
    // The request paths begin with a slash themselves, so slashes kept from the base URL would
    // show up in the recorded path.
    client.setEndpoint (server.baseUrl() + "//", "t");
    server.enqueue (Reply::json (200, "{}"));
    EXPECT_EQ (client.sendGet ("/v1/health", 3000).status, 200);
    EXPECT_EQ (server.requests().at (0).path, "/v1/health");
}

TEST_F (EngineHttpClientTest, ReplyOfExactlyTheCapPassesAndOneByteMoreIsRefused)
{
    // One-byte characters, so the length in characters checked below equals the size in bytes.
    const std::string exact (EngineHttpClient::maxReplyBytes, 'a');
    server.enqueue (Reply::json (200, exact));
    auto ok = client.sendGet ("/v1/library", 3000);
    EXPECT_EQ (ok.status, 200);
    EXPECT_EQ (ok.body.length(), EngineHttpClient::maxReplyBytes);

    server.enqueue (Reply::json (200, exact + "a"));
    auto refused = client.sendGet ("/v1/library", 3000);
    // An oversized reply is not cut down to the cap: the status turns to 0 although the server
    // said 200, and a fixed sentence replaces the body.
    EXPECT_EQ (refused.status, 0);
    EXPECT_EQ (refused.body, "Response exceeded limit or was interrupted.");

    // The same without a declared length: the cap still holds.
    server.enqueue (Reply::raw ("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + exact + "a"));
    EXPECT_EQ (client.sendGet ("/v1/library", 3000).status, 0);
}

TEST_F (EngineHttpClientTest, RedirectIsReturnedNotFollowed)
{
    server.enqueue (Reply::http (302, "moved", "text/plain", "Location: /v1/elsewhere\r\n"));
    auto reply = client.sendGet ("/v1/health", 3000);
    EXPECT_EQ (reply.status, 302);
    EXPECT_EQ (reply.body, "moved");
    // A followed redirect would have shown up as a second request.
    EXPECT_EQ (server.requestCount(), 1u);
}

TEST_F (EngineHttpClientTest, ErrorStatusKeepsItsBody)
{
    // The body has to survive an error status, because the code inside it decides which sentence
    // the user gets.
    server.enqueue (Reply::json (409, "{\"error\":{\"code\":\"ARTIFACT_RETAINED\"}}"));
    auto reply = client.sendPost ("/v1/artifacts/x/feedback", juce::JSON::parse ("{\"decision\":\"keep\"}"), 3000);
    EXPECT_EQ (reply.status, 409);
    EXPECT_EQ (reply.body, "{\"error\":{\"code\":\"ARTIFACT_RETAINED\"}}");
}

TEST_F (EngineHttpClientTest, HostileRepliesComeBackAsStatusZero)
{
    struct Case { const char* name; Reply reply; juce::String body; };
    Reply closed;
    closed.closeWithoutReply = true;
    // A byte every 5 ms: never slow enough for the transport's own stall check, never done in time.
    auto trickling = Reply::json (200, "{\"status\":\"" + std::string (1000, 'x') + "\"}");
    trickling.trickleMs = 5;
    // The expected body tells two stages apart. Without a usable header block it is empty; once
    // the headers have arrived and the body is broken off or late, it is the fixed sentence. The
    // status is 0 in both.
    const Case cases[] = {
        { "garbage", Reply::raw ("this is not http at all\r\n\r\n"), "" },
        { "closed", closed, "" },
        { "truncated", Reply::raw ("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n{\"status\""),
          "Response exceeded limit or was interrupted." },
        { "stalled", Reply::stalled (200, "{\"sta", 50, 5000), "Response exceeded limit or was interrupted." },
        { "trickling", trickling, "Response exceeded limit or was interrupted." },
    };
    for (const auto& c : cases)
    {
        server.enqueue (c.reply);
        const auto started = juce::Time::getMillisecondCounterHiRes();
        auto reply = client.sendGet ("/v1/health", 1000);
        EXPECT_EQ (reply.status, 0) << c.name;
        EXPECT_EQ (reply.body, c.body) << c.name;
        // The trickled body is 1013 bytes, about 5 s at 5 ms each, so a client that waited for its
        // end would break this bound despite its time-out of 1000 ms.
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 4500.0) << c.name;
    }
}

TEST_F (EngineHttpClientTest, NoServerGivesStatusZeroAndEmptyBody)
{
    // Taken while the server still runs, so the client is pointed at an address where nothing
    // listens any more.
    const auto url = server.baseUrl();
    server.stop();
    client.setEndpoint (url, "t");
    auto reply = client.sendGet ("/v1/health", 1000);
    EXPECT_EQ (reply.status, 0);
    EXPECT_TRUE (reply.body.isEmpty());
}

TEST_F (EngineHttpClientTest, BrokenUtf8IsReplacedNotTrusted)
{
    // 0xff and 0xfe never occur in UTF-8, and 0xc3 opens a two-byte character that the quote after
    // it does not complete. Such bytes become U+FFFD and the reply still counts as a success.
    server.enqueue (Reply::json (200, std::string ("{\"a\":\"\xff\xfe\xc3\"}")));
    auto reply = client.sendGet ("/v1/health", 3000);
    EXPECT_EQ (reply.status, 200);
    EXPECT_TRUE (reply.body.startsWith ("{\"a\":\""));
    EXPECT_TRUE (reply.body.containsChar ((juce::juce_wchar) 0xfffd));
}

TEST_F (EngineHttpClientTest, CancelEndsAStalledRequestAndRefusesLaterOnes)
{
    server.enqueue (Reply::stalled (200, "{", 100, 20000));
    std::thread canceller ([this] {
        // Cancelled once the reply is under way and stalls, with the request waiting for the rest.
        server.waitForStalls (1, std::chrono::seconds (5));
        client.cancel();
    });
    const auto started = juce::Time::getMillisecondCounterHiRes();
    auto reply = client.sendGet ("/v1/bounce", 120000);
    canceller.join();
    EXPECT_EQ (reply.status, 0);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 5000.0);
    // The cancel has not been cleared, so this call is refused at once. The count below stays at
    // 1, which shows that it never reached the server.
    EXPECT_EQ (client.sendGet ("/v1/health", 1000).status, 0);
    EXPECT_EQ (server.requestCount(), 1u);
}

TEST_F (EngineHttpClientTest, AReplyWhoseHeadersNeverEndEndsAtItsDeadline)
{
    // A server that takes the request and never writes a byte, and one whose header block goes on and
    // on at 200 bytes a second, fast enough for any stall check of the transport.
    auto silent = Reply::raw ("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
    silent.delayMs = 60000;
    // 12000 filler bytes at 5 ms each take about a minute, far beyond the 300 ms time-out.
    auto endless = Reply::raw ("HTTP/1.1 200 OK\r\nX-Filler: " + std::string (12000, 'x') + "\r\n\r\n{}");
    endless.trickleMs = 5;
    struct Case { const char* name; Reply reply; };
    const Case cases[] = { { "silent", silent }, { "endless headers", endless } };
    constexpr int timeoutMs = 300;
    for (const auto& c : cases)
    {
        server.enqueue (c.reply);
        // Queued twice, once for the GET and once for the download. Two cases with two calls each
        // make the four requests counted at the end.
        server.enqueue (c.reply);
        // Only that each call ends with its deadline: the bound leaves a wide margin and is no speed figure.
        auto started = juce::Time::getMillisecondCounterHiRes();
        const auto reply = client.sendGet ("/v1/health", timeoutMs);
        EXPECT_EQ (reply.status, 0) << c.name;
        EXPECT_TRUE (reply.body.isEmpty()) << c.name;
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, timeoutMs + 5000.0) << c.name;

        qvtest::TempDir dir;
        juce::String error;
        int status = -1;
        started = juce::Time::getMillisecondCounterHiRes();
        EXPECT_FALSE (unpacked (client.downloadAudio ("/v1/artifacts/x/audio", dir / "a.wav", token64, timeoutMs), error, &status)) << c.name;
        EXPECT_EQ (error, "Audio download failed.") << c.name;
        // No header block was completed, so there is no status to report and the download fails in
        // its first stage, not with the integrity sentence.
        EXPECT_EQ (status, 0) << c.name;
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, timeoutMs + 5000.0) << c.name;
    }
    EXPECT_EQ (server.requestCount(), 4u);
}

TEST_F (EngineHttpClientTest, LateHeadersLeaveTheBodyOnlyWhatRemainsOfTheDeadline)
{
    // Headers after 600 ms of a 1000 ms time-out, then a body that takes another 600 ms or more (at a
    // few hundred bytes a second): each phase alone fits the time-out, the whole exchange does not.
    const auto slow = [] (Reply reply, size_t bodySize) {
        reply.delayMs = 600;
        reply.trickleFrom = reply.bytes.size() - bodySize;
        reply.trickleMs = 3;
        return reply;
    };
    const std::string json = "{\"status\":\"" + std::string (200, 'x') + "\"}";
    server.enqueue (slow (Reply::json (200, json), json.size()));
    const auto reply = client.sendGet ("/v1/health", 1000);
    EXPECT_EQ (reply.status, 0);
    EXPECT_EQ (reply.body, "Response exceeded limit or was interrupted.");

    // A download's allowance for its length (a millisecond per 1000 bytes) counts from the start too.
    const auto wav = wavBytes (1, 100);
    server.enqueue (slow (Reply::http (200, wav, "audio/wav"), wav.size()));
    qvtest::TempDir dir;
    juce::String error;
    int status = -1;
    EXPECT_FALSE (unpacked (client.downloadAudio ("/v1/artifacts/x/audio", dir / "a.wav", sha256 (wav), 1000), error, &status));
    EXPECT_EQ (error, "Audio integrity, WAV decode or cache write failed.");
    // Unlike sendGet, which turns a broken body into status 0, a download keeps the status it
    // received and reports the fault in its error text.
    EXPECT_EQ (status, 200);
    EXPECT_FALSE ((dir / "a.wav").exists());
}

TEST_F (EngineHttpClientTest, EachRequestGoesOutOnAFreshConnection)
{
    // Complete replies that keep their connection open and are never read from again: a second request
    // sent on the first one's connection would get no answer.
    auto kept = Reply::raw ("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
    kept.stallMs = 60000;
    for (int i = 0; i < 3; ++i)
        server.enqueue (kept);
    EXPECT_EQ (client.sendGet ("/v1/health", 3000).status, 200);
    EXPECT_EQ (client.sendPost ("/v1/jobs", juce::JSON::parse ("{}"), 3000).status, 200);
    EXPECT_EQ (client.sendGet ("/v1/models", 3000).status, 200);
    EXPECT_EQ (server.requestCount(), 3u);
}

TEST_F (EngineHttpClientTest, CancelWakesARequestWaitingForItsReply)
{
    // The server holds each reply: the headers of the first, the rest of the audio of the second. The
    // cancel comes from another thread once the call is seen waiting: once the server has the request,
    // or once the download's part file exists, which it does from the first byte of the audio on.
    auto held = Reply::raw ("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
    held.delayMs = 60000;
    server.enqueue (held);
    const auto wav = wavBytes (1, 100);
    // Declares the full length but sends half, so the download has written part of the audio and
    // is waiting for the rest when the cancel comes.
    auto halfAudio = Reply::raw ("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string (wav.size()) + "\r\n\r\n"
                                 + wav.substr (0, wav.size() / 2));
    halfAudio.stallMs = 60000;
    server.enqueue (halfAudio);

    qvtest::TempDir dir;
    const auto target = dir / "cache/a.wav";
    const auto partFiles = [&target] { return target.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.qvtmp"); };
    // The condition is taken and captured by value, because the std::function made from the
    // caller's lambda is gone once this returns, while the thread still runs. What that lambda
    // refers to must outlive the join.
    const auto cancelWhen = [this] (std::function<bool()> waiting) {
        return std::thread ([this, waiting] {
            // The wait is bounded and the cancel follows either way, so a condition that never
            // comes true costs about 10 s and not the full time-out of the call.
            qvtest::waitUntil (waiting, std::chrono::seconds (10));
            client.cancel();
        });
    };

    // Only that each call returns long before its time-out: the bounds are no speed figures.
    auto started = juce::Time::getMillisecondCounterHiRes();
    auto canceller = cancelWhen ([this] { return server.requestCount() == 1; });
    const auto reply = client.sendGet ("/v1/jobs/job_1", 120000);
    canceller.join();
    EXPECT_EQ (reply.status, 0);
    EXPECT_TRUE (reply.body.isEmpty());
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 30000.0);

    // Without this the download would be refused before it began, as the first cancel still holds.
    client.clearCancel();
    started = juce::Time::getMillisecondCounterHiRes();
    // Assigning over a thread that has not been joined ends the program, so the join above has to
    // come first.
    canceller = cancelWhen ([&partFiles] { return partFiles().size() == 1; });
    juce::String error;
    int status = -1;
    EXPECT_FALSE (unpacked (client.downloadAudio ("/v1/artifacts/x/audio", target, sha256 (wav), 120000), error, &status));
    canceller.join();
    EXPECT_EQ (error, "Audio integrity, WAV decode or cache write failed.");
    EXPECT_EQ (status, 200);
    EXPECT_FALSE (target.exists());
    EXPECT_TRUE (partFiles().isEmpty());
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 30000.0);
}

TEST_F (EngineHttpClientTest, ConcurrentCancelsEachEndTheHeldRequest)
{
    // Every reply is held: each request returns only through the cancel that another thread sends once
    // the server has it.
    server.setHandler ([] (const ScriptedHttpServer::Request&) {
        auto held = Reply::json (200, "{}");
        held.delayMs = 60000;
        return held;
    });
    constexpr size_t rounds = 20;
    std::thread canceller ([this] {
        // Requests are counted over the whole test, so cancel number i waits for request number i
        // and cannot fire early on the one before.
        for (size_t i = 1; i <= rounds; ++i)
            if (server.waitForRequests (i, std::chrono::seconds (10)))
                client.cancel();
    });
    for (size_t i = 0; i < rounds; ++i)
    {
        // This cannot wipe out the cancel meant for the coming request, since that one is not sent
        // until the server has the request.
        client.clearCancel();
        const auto reply = client.sendGet ("/v1/jobs/job_1", 60000);
        EXPECT_EQ (reply.status, 0) << i;
        // The flag is still set after the call has returned; returning does not reset it.
        EXPECT_TRUE (client.isCancelled()) << i;
    }
    canceller.join();
    EXPECT_EQ (server.requestCount(), rounds);
}

TEST_F (EngineHttpClientTest, ConcurrentCancelsNeverLetAPartOfAReplyThrough)
{
    // Replies of 1 MiB go out at once; another thread cancels every other request as soon as the server
    // has it, so the cancel lands anywhere in the exchange. A cancelled request comes back whole or
    // refused, never in part, and the requests between them are untouched.
    // Shared with the handler: the reply to a cancelled request may still be made as the test ends.
    const auto body = std::make_shared<const std::string> ("{\"items\":\"" + std::string (1 << 20, 'x') + "\"}");
    server.setHandler ([body] (const ScriptedHttpServer::Request&) { return Reply::json (200, *body); });
    constexpr size_t rounds = 40;
    std::atomic<size_t> roundsDone { 0 };
    std::thread canceller ([&] {
        for (size_t i = 1; i <= rounds; ++i)
        {
            if (server.waitForRequests (i, std::chrono::seconds (10)) && i % 2 == 1)
                client.cancel();
            // Set only after the cancel call has returned, so the main loop can tell that this
            // round has no cancel left to come.
            roundsDone = i;
        }
    });
    for (size_t i = 1; i <= rounds; ++i)
    {
        const auto reply = client.sendGet ("/v1/library", 10000);
        const bool cancelledRound = i % 2 == 1;
        // Even rounds must succeed. An odd round may come back with status 0, but if it reports
        // anything else it must be 200 with the full 1048588 characters.
        if (! cancelledRound || reply.status != 0)
        {
            EXPECT_EQ (reply.status, 200) << i;
            EXPECT_EQ (reply.body.length(), (int) body->size()) << i;
        }
        // Clearing before the canceller is done would let a late cancel land after clearCancel and
        // hit the next round, which is meant to be untouched.
        ASSERT_TRUE (qvtest::waitUntil ([&] { return roundsDone >= i; }, std::chrono::seconds (10)));
        client.clearCancel();
    }
    canceller.join();
}

namespace
{
// The "cache" folder is not created here, so a test can make it beforehand or check whether the
// client did.
struct DownloadTest : EngineHttpClientTest
{
    qvtest::TempDir dir;
    juce::File target() const { return dir / "cache/abc.wav"; }
    juce::Array<juce::File> partFiles() const
    {
        return target().getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.qvtmp");
    }
};
} // namespace

TEST_F (DownloadTest, VerifiedWavIsMovedIntoPlace)
{
    const auto wav = wavBytes (2, 4410);
    server.enqueue (Reply::http (200, wav, "audio/wav"));
    ASSERT_TRUE (target().getParentDirectory().createDirectory());
    ASSERT_TRUE (target().replaceWithText ("older"));   // replaced in one move
    juce::String error;
    int status = -1;
    ASSERT_TRUE (unpacked (client.downloadAudio ("/v1/artifacts/x/audio", target(), sha256 (wav)), error, &status)) << error;
    EXPECT_EQ (status, 200);
    juce::MemoryBlock onDisk;
    target().loadFileAsData (onDisk);
    // Compared by pointer and size because audio data can contain zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ (std::string (static_cast<const char*> (onDisk.getData()), onDisk.getSize()), wav);
    EXPECT_TRUE (partFiles().isEmpty());
    EXPECT_EQ (server.requests().at (0).header ("Accept"), "application/json");
}

TEST_F (DownloadTest, EveryFaultLeavesNoFileAndAnOlderTargetUntouched)
{
    const auto wav = wavBytes (1, 100);
    const auto threeChannels = wavBytes (3, 100);
    const auto emptyWav = wavBytes (2, 0);
    struct Case { const char* name; Reply reply; juce::String hash; juce::String error; int status; };
    const juce::String integrity = "Audio integrity, WAV decode or cache write failed.";
    // Each row breaks one thing and keeps the rest valid. The hash of the bad audio bodies
    // matches, so the WAV check has to refuse them; the truncated one also matches and falls only
    // because its declared length is 10 bytes too high. Status 206 is refused even with the
    // complete file. 268435457 is 256 MiB plus one byte, refused on the header alone as just two
    // bytes follow.
    const Case cases[] = {
        { "hash length", Reply::http (200, wav, "audio/wav"), "abc", "Missing content hash.", 0 },
        { "status 404", Reply::json (404, "{}"), sha256 (wav), "Audio download failed.", 404 },
        { "status 206", Reply::http (206, wav, "audio/wav"), sha256 (wav), "Audio download failed.", 206 },
        { "no length", Reply::raw ("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + wav), sha256 (wav),
          "Invalid audio content length.", 200 },
        { "too long", Reply::raw ("HTTP/1.1 200 OK\r\nContent-Length: 268435457\r\nConnection: close\r\n\r\nxx"), sha256 (wav),
          "Invalid audio content length.", 200 },
        { "wrong hash", Reply::http (200, wav, "audio/wav"), sha256 (wav + "x"), integrity, 200 },
        { "not a wav", Reply::http (200, "not audio", "audio/wav"), sha256 ("not audio"), integrity, 200 },
        { "three channels", Reply::http (200, threeChannels, "audio/wav"), sha256 (threeChannels), integrity, 200 },
        { "no samples", Reply::http (200, emptyWav, "audio/wav"), sha256 (emptyWav), integrity, 200 },
        { "truncated", Reply::raw ("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string (wav.size() + 10)
                                   + "\r\nConnection: close\r\n\r\n" + wav), sha256 (wav), integrity, 200 },
    };
    ASSERT_TRUE (target().getParentDirectory().createDirectory());
    ASSERT_TRUE (target().replaceWithText ("older"));
    for (const auto& c : cases)
    {
        // A hash of the wrong length is refused before anything is sent. Its reply would stay in
        // the queue and answer the next case, shifting the rest by one.
        if (c.hash.length() == 64)
            server.enqueue (c.reply);
        juce::String error;
        int status = -1;
        EXPECT_FALSE (unpacked (client.downloadAudio ("/v1/artifacts/x/audio", target(), c.hash), error, &status)) << c.name;
        EXPECT_EQ (error, c.error) << c.name;
        EXPECT_EQ (status, c.status) << c.name;
        EXPECT_EQ (target().loadFileAsString(), "older") << c.name;
        EXPECT_TRUE (partFiles().isEmpty()) << c.name;
    }
}

TEST_F (DownloadTest, ABodyThatTricklesInEndsAtItsDeadlineWithoutAFile)
{
    // The headers at once, then a byte every 2 ms: the transport's read of the body would wait for
    // all of its 8 KB, some 16 s, far past a deadline of 300 ms plus 8 ms for the length.
    const auto wav = wavBytes (1, 4000);
    auto reply = Reply::http (200, wav, "audio/wav");
    // Sending the headers at once lets the download get as far as the body, hence status 200 and
    // the integrity error below.
    reply.trickleFrom = reply.bytes.size() - wav.size();
    reply.trickleMs = 2;
    server.enqueue (reply);
    constexpr int timeoutMs = 300;
    juce::String error;
    int status = -1;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (unpacked (client.downloadAudio ("/v1/artifacts/x/audio", target(), sha256 (wav), timeoutMs), error, &status));
    // Only that it ends with its deadline: the bound leaves a wide margin and is no speed figure.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, timeoutMs + 5000.0);
    EXPECT_EQ (error, "Audio integrity, WAV decode or cache write failed.");
    EXPECT_EQ (status, 200);
    EXPECT_FALSE (target().exists());
    EXPECT_TRUE (partFiles().isEmpty());
}

TEST_F (DownloadTest, HostileWavsAreNotMovedIntoPlace)
{
    ASSERT_TRUE (target().getParentDirectory().createDirectory());
    for (const auto& c : qvtest::hostileWavCases())
    {
        // Built with an explicit size to keep zero bytes. The hash below covers the same bytes, so
        // it matches and the refusal must come from examining the WAV itself.
        const std::string body (static_cast<const char*> (c.bytes.getData()), c.bytes.getSize());
        server.enqueue (Reply::http (200, body, "audio/wav"));
        juce::String error;
        EXPECT_FALSE (unpacked (client.downloadAudio ("/v1/artifacts/x/audio", target(), sha256 (body)), error, nullptr)) << c.name;
        EXPECT_EQ (error, "Audio integrity, WAV decode or cache write failed.") << c.name;
        EXPECT_FALSE (target().exists()) << c.name;
        EXPECT_TRUE (partFiles().isEmpty()) << c.name;
    }
}

TEST_F (DownloadTest, MissingLengthCreatesNoFolder)
{
    server.enqueue (Reply::raw ("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nabc"));
    juce::String error;
    EXPECT_FALSE (unpacked (client.downloadAudio ("/v1/artifacts/x/audio", target(), sha256 ("abc")), error, nullptr));
    EXPECT_EQ (error, "Invalid audio content length.");
    // The length is judged before the disk is touched. A download that gets further creates this
    // folder itself, so its absence shows the order of the steps.
    EXPECT_FALSE (target().getParentDirectory().exists());
}
