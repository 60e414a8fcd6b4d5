#include "session/EngineHttpClient.h"

#include "core/WavChecks.h"
#include "core/ContentId.h"
#include "core/Utf8Text.h"
#include "core/AtomicWrite.h"

#include <curl/curl.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>

namespace marrowick
{
const char* const EngineHttpClient::refusedReplyText = "Response exceeded limit or was interrupted.";

namespace
{
// Decodes bytes as UTF-8; a hostile reply with broken sequences gets U+FFFD in their place instead of
// being read past its end.
juce::String decodeUtf8 (const char* data, size_t size)
{
    juce::String text;
    if (size == 0 || decodeUtf8Text (data, size, text))
        return text;

    juce::String out;
    out.preallocateBytes (size);
    size_t i = 0;
    while (i < size)
    {
        const auto c = static_cast<unsigned char> (data[i]);
        const auto length = c != 0 && c < 0x80 ? 1 : (size_t) utf8SequenceLength (data + i, size - i);
        if (length > 0)
        {
            out += juce::String::fromUTF8 (data + i, (int) length);
            i += length;
        }
        else
        {
            out += (juce::juce_wchar) 0xfffd;
            ++i;
        }
    }
    return out;
}

// curl's global set-up runs once per process, before its first handle.
CURLM* newMultiHandle()
{
    static const bool ready = curl_global_init (CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void) ready;
    return curl_multi_init();
}
} // namespace

bool EngineHttpClient::isHeaderValueSafe (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
            return false;
    }
    return true;
}

bool EngineHttpClient::setEndpoint (const juce::String& baseUrl, const juce::String& bearerToken)
{
    leaseId.clear();
    sessionToken.clear();
    generationToken.clear();
    if (! isHeaderValueSafe (bearerToken))
    {
        base.clear();
        bearer.clear();
        return false;
    }
    auto trimmed = baseUrl;
    while (trimmed.endsWithChar ('/'))
        trimmed = trimmed.dropLastCharacters (1);
    base = trimmed;
    bearer = bearerToken;
    return true;
}

void EngineHttpClient::setLeaseCredentials (const juce::String& newLeaseId, const juce::String& newSessionToken,
                                            const juce::String& newGenerationToken)
{
    leaseId.clear();
    sessionToken.clear();
    generationToken.clear();
    if (isLowerHex (newLeaseId, 32) && isLowerHex (newSessionToken, 64)
        && (newGenerationToken.isEmpty() || isLowerHex (newGenerationToken, 64)))
    {
        leaseId = newLeaseId;
        sessionToken = newSessionToken;
        generationToken = newGenerationToken;
    }
}

juce::String EngineHttpClient::buildHeaders (bool hasBody) const
{
    juce::String h;
    h << "Accept: application/json\r\n";
    if (hasBody)
        h << "Content-Type: application/json\r\n";
    if (bearer.isNotEmpty())
        h << "Authorization: Bearer " << bearer << "\r\n";
    if (sessionToken.isNotEmpty())
        h << "X-MW-Lease-Id: " << leaseId << "\r\n"
          << "X-MW-Session-Token: " << sessionToken << "\r\n";
    if (generationToken.isNotEmpty())
        h << "X-MW-Generation-Token: " << generationToken << "\r\n";
    return h;
}

// One request on the wire: its easy handle, the state of its reply and the deadline it must meet.
// run() drives it on the client's multi handle until it is over, late or cancelled.
class EngineHttpClient::Exchange
{
public:
    using Clock = std::chrono::steady_clock;
    // Gets each piece of the body as it arrives; false ends the transfer there.
    using BodySink = std::function<bool (const char*, size_t)>;

    Exchange (EngineHttpClient& owner, const juce::String& method, const juce::String& path,
              const std::optional<juce::String>& body, int timeoutMs)
        : client (owner),
          deadline (Clock::now() + std::chrono::milliseconds (juce::jmax (timeoutMs, 1))),
          easy (curl_easy_init())
    {
        // Without an endpoint (none set, or its credential refused) nothing goes out.
        if (easy == nullptr || client.base.isEmpty())
            return;
        curl_easy_setopt (easy, CURLOPT_URL, (client.base + path).toRawUTF8());
        curl_easy_setopt (easy, CURLOPT_PROTOCOLS_STR, "http");
        // The engine is on the loopback address: a proxy from the environment must never stand between.
        curl_easy_setopt (easy, CURLOPT_PROXY, "");
        curl_easy_setopt (easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt (easy, CURLOPT_HTTP_VERSION, (long) CURL_HTTP_VERSION_1_1);
        curl_easy_setopt (easy, CURLOPT_USERAGENT, userAgent().c_str());
        curl_easy_setopt (easy, CURLOPT_CUSTOMREQUEST, method.toRawUTF8());
        curl_easy_setopt (easy, CURLOPT_FOLLOWLOCATION, 0L);
        // A fresh connection per request: on a kept connection to a server that does not set
        // TCP_NODELAY (the stand-in engine's does not) each reply waits some 40 ms (Nagle against
        // delayed ACK), while a new loopback connection costs a fraction of a millisecond.
        curl_easy_setopt (easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt (easy, CURLOPT_FORBID_REUSE, 1L);

        auto lines = juce::StringArray::fromLines (client.buildHeaders (body.has_value()));
        lines.removeEmptyStrings();
        if (body.has_value())
        {
            requestBody = body->toStdString();
            // Our own length line keeps the request's bytes as they always were; the empty "Expect:"
            // only removes curl's own, which would hold a larger body back for a "100 Continue" the
            // engine never sends, and never reaches the wire.
            lines.add ("Content-length: " + juce::String ((juce::int64) requestBody.size()));
            lines.add ("Expect:");
            curl_easy_setopt (easy, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t) requestBody.size());
            curl_easy_setopt (easy, CURLOPT_POSTFIELDS, requestBody.c_str());
        }
        for (const auto& line : lines)
            headerLines = curl_slist_append (headerLines, line.toRawUTF8());
        curl_easy_setopt (easy, CURLOPT_HTTPHEADER, headerLines);

        curl_easy_setopt (easy, CURLOPT_HEADERFUNCTION, &Exchange::onHeader);
        curl_easy_setopt (easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt (easy, CURLOPT_WRITEFUNCTION, &Exchange::onBody);
        curl_easy_setopt (easy, CURLOPT_WRITEDATA, this);
        ready = true;
    }

    ~Exchange()
    {
        if (easy != nullptr)
            curl_easy_cleanup (easy);
        curl_slist_free_all (headerLines);
    }

    Exchange (const Exchange&) = delete;
    Exchange& operator= (const Exchange&) = delete;

    void run (BodySink sink)
    {
        if (! ready || client.cancelled)
            return;
        bodySink = std::move (sink);
        if (curl_multi_add_handle (client.multi, easy) != CURLM_OK)
            return;
        for (;;)
        {
            // Checked before every wait: a cancel() that came in between has left a wake-up behind, so
            // the wait after it returns at once and the next round ends here.
            if (client.cancelled)
                break;
            int running = 0;
            if (curl_multi_perform (client.multi, &running) != CURLM_OK)
                break;
            int queued = 0;
            if (const auto* message = curl_multi_info_read (client.multi, &queued);
                message != nullptr && message->msg == CURLMSG_DONE)
            {
                finishedWhole = message->data.result == CURLE_OK;
                break;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds> (deadline - Clock::now()).count();
            if (left <= 0)
                break;
            if (curl_multi_poll (client.multi, nullptr, 0, (int) left, nullptr) != CURLM_OK)
                break;
        }
        curl_multi_remove_handle (client.multi, easy);
        // A transfer that curl finished in the same round as our cancel still counts as cut short.
        finishedWhole = finishedWhole && ! client.cancelled;
    }

    // The HTTP status once the whole header block of the final reply has arrived; 0 before.
    int status() const
    {
        long code = 0;
        if (headersDone)
            curl_easy_getinfo (easy, CURLINFO_RESPONSE_CODE, &code);
        return (int) code;
    }

    bool hasHeaders() const { return headersDone; }
    // The reply arrived whole, in time, and neither a cancel nor the body sink stopped it.
    bool isWhole() const { return finishedWhole; }

    // The declared Content-Length, or -1 when the reply declares none.
    juce::int64 declaredLength() const
    {
        curl_off_t length = -1;
        if (curl_easy_getinfo (easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
            return -1;
        return (juce::int64) length;
    }

    void extendDeadline (double ms)
    {
        deadline += std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double, std::milli> (ms));
    }

private:
    static const std::string& userAgent()
    {
        static const std::string agent = std::string ("curl/") + curl_version_info (CURLVERSION_NOW)->version;
        return agent;
    }

    static size_t onHeader (char* data, size_t size, size_t count, void* self)
    {
        auto& exchange = *static_cast<Exchange*> (self);
        const auto bytes = size * count;
        // The blank line ends a header block; an interim 1xx reply is followed by the real one.
        if ((bytes == 2 && data[0] == '\r' && data[1] == '\n') || (bytes == 1 && data[0] == '\n'))
        {
            long code = 0;
            curl_easy_getinfo (exchange.easy, CURLINFO_RESPONSE_CODE, &code);
            exchange.headersDone = code >= 200;
        }
        return bytes;
    }

    static size_t onBody (char* data, size_t size, size_t count, void* self)
    {
        auto& exchange = *static_cast<Exchange*> (self);
        const auto bytes = size * count;
        return exchange.bodySink (data, bytes) ? bytes : 0;   // a short count ends the transfer
    }

    EngineHttpClient& client;
    Clock::time_point deadline;
    CURL* const easy;
    curl_slist* headerLines = nullptr;
    std::string requestBody;   // curl reads it in place during the transfer
    BodySink bodySink;
    bool ready = false, headersDone = false, finishedWhole = false;
};

EngineHttpClient::EngineHttpClient()
    : multi (newMultiHandle())
{
}

EngineHttpClient::~EngineHttpClient()
{
    curl_multi_cleanup (multi);
}

void EngineHttpClient::cancel()
{
    cancelled = true;
    curl_multi_wakeup (multi);
}

EngineReply EngineHttpClient::sendRequest (const juce::String& method, const juce::String& path,
                                           const std::optional<juce::String>& body, int timeoutMs)
{
    std::string data;
    bool overflow = false;
    Exchange exchange (*this, method, path, body, timeoutMs);
    exchange.run ([&data, &overflow] (const char* bytes, size_t size) {
        if (data.size() + size > (size_t) maxReplyBytes)
        {
            overflow = true;
            return false;
        }
        data.append (bytes, size);
        return true;
    });

    if (! exchange.hasHeaders())
        return {};
    // A reply that was cut short, came late or trickled in past the time-out is refused whole.
    if (overflow || ! exchange.isWhole())
        return { 0, refusedReplyText };
    return { exchange.status(), decodeUtf8 (data.data(), data.size()) };
}

EngineReply EngineHttpClient::sendGet (const juce::String& path, int timeoutMs)
{
    return sendRequest ("GET", path, std::nullopt, timeoutMs);
}

EngineReply EngineHttpClient::sendPost (const juce::String& path, const juce::var& value, int timeoutMs)
{
    return sendRequest ("POST", path, juce::JSON::toString (value, true, 15), timeoutMs);
}

EngineReply EngineHttpClient::sendDelete (const juce::String& path, int timeoutMs)
{
    return sendRequest ("DELETE", path, std::nullopt, timeoutMs);
}

AudioDownload EngineHttpClient::downloadAudio (const juce::String& path, const juce::File& targetFile,
                                               const juce::String& expectedSha256, int timeoutMs)
{
    AudioDownload download;
    if (expectedSha256.length() != 64)
    {
        download.result = juce::Result::fail ("Missing content hash.");
        return download;
    }

    Exchange exchange (*this, "GET", path, std::nullopt, timeoutMs);
    juce::String refusal = "Audio download failed.";
    std::optional<AtomicWrite> part;
    std::unique_ptr<juce::FileOutputStream> out;
    juce::int64 length = -1, copied = 0;

    // The headers are judged before the first byte is stored (or once the reply ends without one): only
    // a 200 with a sane length gets a folder and a part file.
    bool judged = false;
    const auto accept = [&] {
        judged = true;
        if (exchange.status() != 200)
            return false;
        length = exchange.declaredLength();
        if (length < 1 || length > maxAudioBytes)
        {
            refusal = "Invalid audio content length.";
            return false;
        }
        if (! targetFile.getParentDirectory().createDirectory().wasOk())
        {
            refusal = "Cannot create audio cache.";
            return false;
        }
        part.emplace (targetFile);
        out = std::make_unique<juce::FileOutputStream> (part->temporary(), 16384);
        // A trickling reply is given up too: the audio must come at 1 MB/s or better after the wait.
        exchange.extendDeadline ((double) length / 1000.0);
        return true;
    };

    exchange.run ([&] (const char* bytes, size_t size) {
        if (! judged && ! accept())
            return false;
        if (out == nullptr || ! out->openedOk() || copied + (juce::int64) size > length || ! out->write (bytes, size))
            return false;
        copied += (juce::int64) size;
        return true;
    });
    if (! judged && exchange.hasHeaders())
        accept();

    download.status = exchange.status();
    if (out == nullptr)
    {
        download.result = juce::Result::fail (refusal);
        return download;
    }

    bool good = out->openedOk() && copied == length && exchange.isWhole();
    if (good)
    {
        out->flush();
        good = out->getStatus().wasOk();
    }
    out.reset();

    if (good && sha256OfFile (part->temporary()) == expectedSha256
        && isMonoOrStereoWithSamples (openWavReader (part->temporary()).get()) && part->moveOverTarget (true))
        return download;

    part->discard();
    download.result = juce::Result::fail ("Audio integrity, WAV decode or cache write failed.");
    return download;
}
} // namespace marrowick
