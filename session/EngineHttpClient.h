#pragma once

#include "session/AudioDownload.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <optional>

namespace marrowick
{
// One reply of the engine. Status 0: no reply could be obtained, or it was refused (body empty or
// the fixed refusal text).
struct EngineReply
{
    int status = 0;
    juce::String body;
};

// The only HTTP client that talks to the ORVEX engine: JSON requests to the engine's loopback address,
// replies read whole (capped at 4 MiB) and the engine's credentials carried in headers. Owned and used
// by the session thread; only cancel() may be called from another thread. Every request goes out on a
// fresh connection of its own (libcurl, driven by one multi handle that cancel() can wake).
class EngineHttpClient
{
public:
    EngineHttpClient();
    ~EngineHttpClient();
    EngineHttpClient (const EngineHttpClient&) = delete;
    EngineHttpClient& operator= (const EngineHttpClient&) = delete;

    static constexpr int maxReplyBytes = 4 * 1024 * 1024;
    static constexpr juce::int64 maxAudioBytes = 256LL * 1024 * 1024;
    static constexpr int audioTimeoutMs = 15000;

    static const char* const refusedReplyText;   // "Response exceeded limit or was interrupted."

    // A bearer token holding a control character could end its header line and start another: it is
    // refused, the client is left without an endpoint (no request goes out) and the result is false.
    bool setEndpoint (const juce::String& baseUrl, const juce::String& bearerToken);
    void setLeaseCredentials (const juce::String& leaseId, const juce::String& sessionToken,
                              const juce::String& generationToken);

    // True when the text holds no control character (C0, DEL or C1), so it can stand in a header line.
    static bool isHeaderValueSafe (const juce::String& text);

    const juce::String& baseUrl() const { return base; }
    bool hasLeaseHeaders() const { return sessionToken.isNotEmpty(); }

    // The extra header lines of a request, each ending in CR LF.
    juce::String buildHeaders (bool hasBody) const;

    // The whole exchange (connection, headers and body) must be over within `timeoutMs`.
    EngineReply sendRequest (const juce::String& method, const juce::String& path,
                             const std::optional<juce::String>& body, int timeoutMs);
    EngineReply sendGet (const juce::String& path, int timeoutMs);
    EngineReply sendPost (const juce::String& path, const juce::var& value, int timeoutMs);
    EngineReply sendDelete (const juce::String& path, int timeoutMs);

    // Streams a WAV from the engine into `targetFile` through a part file beside it; the target appears
    // only once its bytes hash to `expectedSha256` and open as a mono or stereo WAV with samples. The
    // headers must arrive within `timeoutMs`, the whole audio within `timeoutMs` plus a millisecond per
    // 1000 bytes of its declared length (1 MB/s after the wait), both counted from the request's start.
    AudioDownload downloadAudio (const juce::String& path, const juce::File& targetFile, const juce::String& expectedSha256,
                                 int timeoutMs = audioTimeoutMs);

    // Any thread: ends the request in flight at once and refuses every later one (status 0), so that a
    // stopping session thread is never held by the engine.
    void cancel();
    bool isCancelled() const { return cancelled.load(); }
    // Session thread: lets requests through again (the short ones of an orderly exit).
    void clearCancel() { cancelled = false; }

private:
    class Exchange;

    juce::String base, bearer, leaseId, sessionToken, generationToken;

    std::atomic<bool> cancelled { false };
    // The CURLM handle every request runs on. It lives as long as the client, so that cancel() can
    // always wake the wait of the session thread without a lock.
    void* const multi;
};
} // namespace marrowick
