/*
 * Sends requests to one engine endpoint and hands back a reply only if it came whole, in time and
 * within the size limit. setEndpoint must come first, then setLeaseCredentials, because a new
 * endpoint drops the lease. Requests and downloads share openStream, which publishes the stream as
 * inFlight so that cancel and the ReadDeadline thread can end a blocked read; streamLock guards
 * that pointer. A stream is given up through release, which withdraws the pointer before
 * destroying the object. Downloads go to a temporary file and reach their target only after hash
 * and format checks.
 */
#include "engine/EngineHttpClient.h"

#include "audio/WavChecks.h"
#include "model/ContentId.h"
#include "platform/DurableFiles.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <thread>

namespace marrowick
{
// Comes with status 0 when a reply began but could not be used; a request that got no reply
// returns a default EngineReply without this text.
const char* const EngineHttpClient::refusedReplyText = "Response exceeded limit or was interrupted.";

namespace
{
bool isLowerHex (const juce::String& text, int length)
{
    return text.length() == length && text.containsOnly ("0123456789abcdef");
}

// Decodes bytes as UTF-8; a hostile reply with broken sequences gets U+FFFD in their place instead of
// being read past its end.
juce::String decodeUtf8 (const char* data, size_t size)
{
    // A zero byte also leads to the slow path, because the validity test stops at it and would not
    // look at the bytes behind it.
    if (std::memchr (data, 0, size) == nullptr && juce::CharPointer_UTF8::isValidString (data, (int) size))
        return juce::String::fromUTF8 (data, (int) size);

    juce::String out;
    out.preallocateBytes (size);
    const auto* p = reinterpret_cast<const unsigned char*> (data);
    size_t i = 0;
    while (i < size)
    {
        const unsigned char c = p[i];
        // The lead byte gives the sequence length: 0xC3 shifted by 5 is 0x6, so 2 bytes. A stray
        // 0x80 matches nothing and gives 0. For 0xC3 0x41 the validity test fails, one U+FFFD is
        // added and the walk resumes at 0x41, so the letter A survives.
        const size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        if (length > 0 && i + length <= size && juce::CharPointer_UTF8::isValidString (data + i, (int) length))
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

bool isMonoOrStereoWav (const juce::File& file)
{
    const auto reader = lab::openWavReader (file);
    return reader != nullptr && reader->lengthInSamples > 0 && (reader->numChannels == 1 || reader->numChannels == 2);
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
    // Lease credentials belong to the engine that issued them, so they are dropped before the new
    // address is even looked at.
    leaseId.clear();
    sessionToken.clear();
    generationToken.clear();
    // A carriage return or line feed in the token would start a new header line. Clearing base as
    // well makes openStream refuse to send until a good endpoint is set.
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
    // All or nothing: one malformed value leaves the three cleared, and requests then go out
    // without lease headers. The generation token alone may be empty.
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
    // setLeaseCredentials sets the lease id and session token together, so testing one covers
    // both.
    if (sessionToken.isNotEmpty())
        h << "X-MW-Lease-Id: " << leaseId << "\r\n"
          << "X-MW-Session-Token: " << sessionToken << "\r\n";
    if (generationToken.isNotEmpty())
        h << "X-MW-Generation-Token: " << generationToken << "\r\n";
    return h;
}

std::unique_ptr<juce::WebInputStream> EngineHttpClient::openStream (const juce::String& method, const juce::String& path,
                                                                   const std::optional<juce::String>& body, int timeoutMs)
{
    // Without an endpoint (none set, or its credential refused) nothing goes out.
    if (base.isEmpty())
        return {};
    juce::URL url (base + path);
    if (body.has_value())
    {
        // sizeInBytes counts the closing zero, which must not be part of the body.
        const auto utf8 = body->toUTF8();
        url = url.withPOSTData (juce::MemoryBlock (utf8.getAddress(), utf8.sizeInBytes() - 1));
    }

    // Without "Expect:" curl would hold a larger body back for a "100 Continue" the engine never sends;
    // the empty form only removes curl's own header and never reaches the wire.
    auto headers = buildHeaders (body.has_value());
    if (body.has_value())
        headers << "Expect:\r\n";

    // Redirects are not followed: the headers carry credentials meant for this endpoint alone, and
    // a redirect reply is returned with its own status.
    auto stream = std::make_unique<juce::WebInputStream> (url, body.has_value());
    stream->withExtraHeaders (headers)
        .withCustomRequestCommand (method)
        .withConnectionTimeout (timeoutMs)
        .withNumRedirectsToFollow (0);

    {
        // The test and the publishing share one lock with cancel(). A cancel therefore either
        // comes first and stops the request here, or finds the stream in inFlight and ends it; it
        // cannot fall in between.
        std::lock_guard<std::mutex> g (streamLock);
        if (cancelled)
            return {};
        inFlight = stream.get();
    }
    // A transport that "connects" without an HTTP status line got no reply at all.
    if (! stream->connect (nullptr) || stream->getStatusCode() <= 0)
    {
        release (stream);
        return {};
    }
    return stream;
}

void EngineHttpClient::release (std::unique_ptr<juce::WebInputStream>& stream)
{
    {
        // The pointer is withdrawn under the lock before the stream is destroyed, so neither
        // cancel() nor the watch can reach a dead object. A null stream is accepted.
        std::lock_guard<std::mutex> g (streamLock);
        if (inFlight == stream.get())
            inFlight = nullptr;
    }
    stream.reset();
}

void EngineHttpClient::cancel()
{
    std::lock_guard<std::mutex> g (streamLock);
    cancelled = true;
    if (inFlight != nullptr)
        inFlight->cancel();
}

// Ends the stream in flight once its time is up. The transport's read only returns once its buffer is
// full or the reply has ended, so a reply that trickles in would hold the caller far past any check
// made between reads; this watch ends it at the deadline itself.
class EngineHttpClient::ReadDeadline
{
public:
    // A time-out of zero or less counts as 1 ms. The client and the stream must outlive this
    // object, whose thread uses both.
    ReadDeadline (EngineHttpClient& client, const juce::WebInputStream& stream, double timeoutMs)
        : until (std::chrono::steady_clock::now()
                 + std::chrono::duration_cast<std::chrono::steady_clock::duration> (
                     std::chrono::duration<double, std::milli> (juce::jmax (timeoutMs, 1.0)))),
          watcher ([this, &client, &stream] { watch (client, stream); })
    {
    }

    ~ReadDeadline() { stop(); }

    bool passed() const { return std::chrono::steady_clock::now() > until; }

    // Ends the watch; true when the deadline came first and the stream was ended by it.
    bool stop()
    {
        {
            std::lock_guard<std::mutex> l (lock);
            done = true;
        }
        wake.notify_one();
        // After the join the thread no longer touches the stream, and fired can be read without
        // the lock. The joinable test lets the destructor call stop() again after an explicit
        // call.
        if (watcher.joinable())
            watcher.join();
        return fired;
    }

private:
    void watch (EngineHttpClient& client, const juce::WebInputStream& stream)
    {
        std::unique_lock<std::mutex> l (lock);
        if (wake.wait_until (l, until, [this] { return done; }))
            return;
        fired = true;
        // Holding streamLock while comparing and cancelling keeps release() from destroying the
        // stream in the middle. If inFlight no longer names this stream, nothing is cancelled.
        std::lock_guard<std::mutex> g (client.streamLock);
        if (client.inFlight == &stream)
            client.inFlight->cancel();
    }

    const std::chrono::steady_clock::time_point until;
    std::mutex lock;
    std::condition_variable wake;
    bool done = false;
    bool fired = false;
    std::thread watcher;   // last, so that it starts once everything it uses exists
};

EngineReply EngineHttpClient::sendRequest (const juce::String& method, const juce::String& path,
                                           const std::optional<juce::String>& body, int timeoutMs)
{
    EngineReply reply;
    auto stream = openStream (method, path, body, timeoutMs);
    if (stream == nullptr)
        return reply;

    const int status = stream->getStatusCode();
    juce::MemoryBlock data;
    bool refused = false;
    {
        // The whole body must arrive within the call's time-out: a reply that trickles in is refused
        // like one that stalls.
        ReadDeadline deadline (*this, *stream, timeoutMs);
        bool late = false;
        // One byte more than is allowed, so that a reply of exactly maxReplyBytes passes and a
        // longer one is noticed without being read to its end.
        constexpr int limit = maxReplyBytes + 1;
        char buffer[16384];
        while (data.getSize() < (size_t) limit)
        {
            const int want = juce::jmin ((int) sizeof (buffer), limit - (int) data.getSize());
            const int got = stream->read (buffer, want);
            if (got <= 0)
                break;
            data.append (buffer, (size_t) got);
            if (deadline.passed())
            {
                late = true;
                break;
            }
        }
        // stop() comes first so that its verdict is always collected, even if the loop has already
        // set late.
        late = deadline.stop() || late;
        const auto declared = stream->getTotalLength();
        // A reply shorter than its declared length was cut off. A negative length means none was
        // declared, and then the end of the stream is accepted as the end of the body.
        refused = late || data.getSize() > (size_t) maxReplyBytes || stream->isError() || cancelled
                  || (declared >= 0 && (juce::int64) data.getSize() < declared);
    }
    // Must follow the block above, whose end guarantees that the deadline's thread is gone.
    release (stream);

    if (refused)
        return { 0, refusedReplyText };
    reply.status = status;
    reply.body = decodeUtf8 (static_cast<const char*> (data.getData()), data.getSize());
    return reply;
}

EngineReply EngineHttpClient::sendGet (const juce::String& path, int timeoutMs)
{
    return sendRequest ("GET", path, std::nullopt, timeoutMs);
}

EngineReply EngineHttpClient::sendPost (const juce::String& path, const juce::var& value, int timeoutMs)
{
    // Written on one line, with up to 15 decimal places for numbers.
    return sendRequest ("POST", path, juce::JSON::toString (value, true, 15), timeoutMs);
}

EngineReply EngineHttpClient::sendDelete (const juce::String& path, int timeoutMs)
{
    return sendRequest ("DELETE", path, std::nullopt, timeoutMs);
}

bool EngineHttpClient::downloadAudio (const juce::String& path, const juce::File& targetFile,
                                      const juce::String& expectedSha256, juce::String& errorOut, int* statusOut,
                                      int timeoutMs)
{
    if (statusOut != nullptr)
        *statusOut = 0;
    if (expectedSha256.length() != 64)
    {
        errorOut = "Missing content hash.";
        return false;
    }

    auto stream = openStream ("GET", path, std::nullopt, timeoutMs);
    const int status = stream != nullptr ? stream->getStatusCode() : 0;
    if (statusOut != nullptr)
        *statusOut = status;
    if (stream == nullptr || status != 200)
    {
        release (stream);
        errorOut = "Audio download failed.";
        return false;
    }

    const auto length = stream->getTotalLength();
    // An undeclared length is negative and is refused too, since both the copy loop and its
    // deadline depend on a known size.
    if (length < 1 || length > maxAudioBytes)
    {
        release (stream);
        errorOut = "Invalid audio content length.";
        return false;
    }

    if (! targetFile.getParentDirectory().createDirectory().wasOk())
    {
        release (stream);
        errorOut = "Cannot create audio cache.";
        return false;
    }

    // A sibling, so the final move stays within one folder; the random part of the name keeps
    // parallel downloads of one target from writing to the same file.
    const auto part = targetFile.getSiblingFile (targetFile.getFileName() + "." + juce::Uuid().toString() + ".part");
    bool good = false;
    {
        // The inner scope closes the file before it is hashed, decoded and moved.
        juce::FileOutputStream out (part, 16384);
        if (out.openedOk())
        {
            // A trickling reply is given up too: the audio must come at 1 MB/s or better after the wait.
            ReadDeadline deadline (*this, *stream, timeoutMs + (double) length / 1000.0);
            // For 5000000 bytes the deadline is timeoutMs plus 5000 ms. Reading stops at the
            // declared length even if the stream has more.
            juce::int64 copied = 0;
            char buffer[16384];
            while (copied < length && ! deadline.passed())
            {
                const int got = stream->read (buffer, (int) juce::jmin ((juce::int64) sizeof (buffer), length - copied));
                if (got <= 0 || ! out.write (buffer, (size_t) got))
                    break;
                copied += got;
            }
            deadline.stop();
            // Buffered bytes are written only now, so a full disk may first show in the status
            // read on the next line. A copy cut off by the deadline shows as copied below length.
            out.flush();
            good = copied == length && out.getStatus().wasOk() && ! stream->isError() && ! cancelled;
        }
    }
    release (stream);

    // The order matters: the move comes last, so the target never receives content that failed the
    // hash or the WAV check. On failure only the temporary file is deleted.
    if (good && sha256OfFile (part) == expectedSha256 && isMonoOrStereoWav (part) && platform::moveFileWriteThrough (part, targetFile, true))
        return true;

    part.deleteFile();
    errorOut = "Audio integrity, WAV decode or cache write failed.";
    return false;
}
} // namespace marrowick
