/*
 * Records two JACK inputs into buffers of fixed size. JACK's process thread does the writing,
 * while the test's thread asks for restarts, waits on counters and reads the result. The two share
 * atomics instead of a lock, so the audio callback does not block on the test. Samples are to be
 * read only up to the published frame count.
 */
#include "support/JackRecorder.h"

#include "support/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace qvtest
{
JackRecorder::JackRecorder (const std::string& serverName, size_t capacityFrames)
{
    // Filled to full size here, so the process callback can copy samples without allocating.
    channels[0].assign (capacityFrames, 0.0f);
    channels[1].assign (capacityFrames, 0.0f);
    jack_status_t status {};
    client = jack_client_open ("qvtest-recorder", static_cast<jack_options_t> (JackNoStartServer | JackServerName), &status, serverName.c_str());
    if (client == nullptr)
        throw std::runtime_error ("the recorder could not reach the JACK server");
    ports[0] = jack_port_register (client, "in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    ports[1] = jack_port_register (client, "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    // Callbacks have to be set before jack_activate, as JACK refuses to change them on an active
    // client.
    jack_set_process_callback (client, &JackRecorder::process, this);
    jack_set_xrun_callback (client, &JackRecorder::overrun, this);
    if (ports[0] == nullptr || ports[1] == nullptr || jack_activate (client) != 0)
        throw std::runtime_error ("the recorder could not start");
}

JackRecorder::~JackRecorder()
{
    // Ends the callbacks before the buffers they write to are destroyed.
    jack_deactivate (client);
    jack_client_close (client);
}

bool JackRecorder::connectFrom (const std::string& clientPrefix, std::chrono::milliseconds timeout)
{
    // The other client's ports may appear a little after it opened.
    const bool connected = waitUntil ([&] {
        const char** found = jack_get_ports (client, (clientPrefix + ".*").c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
        if (found == nullptr)
            return false;
        bool ok = found[0] != nullptr && found[1] != nullptr;
        for (int c = 0; ok && c < 2; ++c)
        {
            const int rc = jack_connect (client, found[c], jack_port_name (ports[c]));
            // A retry may find the first connection already made by the round before; EEXIST
            // counts as success so that the second can still be completed.
            ok = rc == 0 || rc == EEXIST;
        }
        jack_free (found);
        return ok;
    }, timeout);
    // jack_connect returns before the server switches the connection into its graph, often a
    // cycle later for the second one: only the recorder's own cycle tells when both are live.
    return connected && waitUntil ([&] { return liveCycles.load (std::memory_order_acquire) >= 3; }, timeout) && restart();
}

bool JackRecorder::restart()
{
    // Requests are numbered: if two were asked before, this one is 3 and is done once restartsDone
    // reaches 3. The process thread does the reset, so it can't collide with a block being
    // written.
    const int asked = restartsAsked.fetch_add (1, std::memory_order_acq_rel) + 1;
    return waitUntil ([&] { return restartsDone.load (std::memory_order_acquire) >= asked; }, std::chrono::seconds (10));
}

bool JackRecorder::waitForCycles (int count, std::chrono::milliseconds timeout) const
{
    const long target = cycles.load (std::memory_order_acquire) + count;
    return waitUntil ([&] { return cycles.load (std::memory_order_acquire) >= target; }, timeout);
}

JackRecorder::Heard JackRecorder::heardFrom (size_t from) const
{
    // The count is read once, so both channels end at the same frame even while recording goes on.
    // A start beyond it is clamped and gives two empty channels.
    const size_t n = frames();
    size_t first = std::min (from, n);
    while (first < n && channels[0][first] == 0.0f && channels[1][first] == 0.0f)
        ++first;
    const auto part = [&] (int c) {
        return std::vector<float> (channels[c].begin() + (std::ptrdiff_t) first, channels[c].begin() + (std::ptrdiff_t) n);
    };
    return { part (0), part (1) };
}

int JackRecorder::overrun (void* self)
{
    static_cast<JackRecorder*> (self)->xruns.fetch_add (1, std::memory_order_acq_rel);
    return 0;
}

int JackRecorder::process (jack_nframes_t n, void* self)
{
    auto& r = *static_cast<JackRecorder*> (self);
    const bool live = jack_port_connected (r.ports[0]) > 0 && jack_port_connected (r.ports[1]) > 0;
    r.liveCycles.store (live ? r.liveCycles.load (std::memory_order_relaxed) + 1 : 0, std::memory_order_release);

    // Cycles follow each other without a gap in frame time unless the recorder missed one.
    const jack_nframes_t cycleStart = jack_last_frame_time (r.client);
    // With 256-frame cycles, a start at 1000 must be followed by one at 1256; 1512 means a cycle
    // was missed. The unsigned sum wraps as the frame time does. The first cycle has no
    // predecessor and is no break.
    const bool broken = r.lastCycleFrames != 0 && cycleStart != r.lastCycleStart + r.lastCycleFrames;
    r.lastCycleStart = cycleStart;
    r.lastCycleFrames = n;

    const int asked = r.restartsAsked.load (std::memory_order_acquire);
    if (asked != r.restartsDone.load (std::memory_order_relaxed))
    {
        // The counters are cleared before restartsDone is released, so a caller returning from
        // restart() can't see the old take's values. A break found in this same cycle lies before
        // frame 0 and is not counted.
        r.written.store (0, std::memory_order_release);
        r.xruns.store (0, std::memory_order_release);
        r.breaks.store (0, std::memory_order_release);
        r.restartsDone.store (asked, std::memory_order_release);
    }
    else if (broken)
    {
        r.breaks.fetch_add (1, std::memory_order_acq_rel);
    }

    const size_t at = r.written.load (std::memory_order_relaxed);
    // The last block is cut to the room left: at 900 of 1000 frames, 100 of 256 are copied. Once
    // full, the count is 0 and cycles still run.
    const size_t count = std::min<size_t> (n, r.channels[0].size() - at);
    for (int c = 0; c < 2; ++c)
    {
        const auto* in = static_cast<const float*> (jack_port_get_buffer (r.ports[c], n));
        std::copy (in, in + count, r.channels[c].begin() + (std::ptrdiff_t) at);
    }
    // Published after the copy, so a reader that sees the new count also sees the samples. The
    // cycle count follows, so a wait for cycles covers their frames.
    r.written.store (at + count, std::memory_order_release);
    r.cycles.fetch_add (1, std::memory_order_acq_rel);
    return 0;
}
} // namespace qvtest
