#pragma once

#include <atomic>
#include <chrono>
#include <jack/jack.h>
#include <string>
#include <vector>

namespace qvtest
{
// A JACK client with two input ports that records what arrives on them, for checking what a
// program under test really sent to the device. Connect it to the output ports of another client,
// then record takes (support/JackTake.h) and compare what was heard.
class JackRecorder
{
public:
    JackRecorder (const std::string& serverName, size_t capacityFrames);
    ~JackRecorder();
    JackRecorder (const JackRecorder&) = delete;
    JackRecorder& operator= (const JackRecorder&) = delete;

    // Connects the first two audio output ports whose name starts with clientPrefix and returns once
    // the recorder's own cycles have seen both connections live for two cycles more, with the
    // recording started afresh; false when the ports or the connections did not come in time.
    bool connectFrom (const std::string& clientPrefix, std::chrono::milliseconds timeout = std::chrono::seconds (10));

    // Starts the recording afresh: from the next cycle on it fills from frame 0, and the overrun and
    // cycle break counts start at zero. Returns once a cycle has taken it up.
    bool restart();
    // Waits until the recorder's process callback has run `count` more times. The server runs the
    // recorder after the clients it listens to, so each of its cycles follows one of theirs.
    bool waitForCycles (int count, std::chrono::milliseconds timeout = std::chrono::seconds (10)) const;

    // Frames recorded so far (at most the capacity) and the recorded channels.
    size_t frames() const { return written.load (std::memory_order_acquire); }
    const std::vector<float>& left() const { return channels[0]; }
    const std::vector<float>& right() const { return channels[1]; }

    // Both channels from the first frame at or after `from` where either one sounds, up to the
    // frames recorded: one offset for both, so neither side can slip against the other.
    struct Heard
    {
        std::vector<float> left, right;
        const std::vector<float>& channel (int index) const { return index == 0 ? left : right; }
    };
    Heard heardFrom (size_t from = 0) const;

    // Since the recording started: cycles the server reported as overrun, and breaks in the
    // recorder's own run of cycles. The test server runs in sync mode, where each cycle waits for
    // every client: an overrun there is a cycle that ended late with all its data. A block skipped
    // or replaced shows as a break, and a recording spanning one is no exact copy of what the
    // program sent.
    int overruns() const { return xruns.load (std::memory_order_acquire); }
    int cycleBreaks() const { return breaks.load (std::memory_order_acquire); }
    bool missedACycle() const { return cycleBreaks() > 0; }

private:
    static int process (jack_nframes_t n, void* self);
    static int overrun (void* self);

    jack_client_t* client = nullptr;
    jack_port_t* ports[2] {};
    std::vector<float> channels[2];
    std::atomic<size_t> written { 0 };
    std::atomic<int> xruns { 0 };
    std::atomic<int> breaks { 0 };
    std::atomic<long> cycles { 0 };
    std::atomic<long> liveCycles { 0 };  // consecutive cycles with both inputs connected
    std::atomic<int> restartsAsked { 0 };
    std::atomic<int> restartsDone { 0 };
    // Process thread only: where the last cycle began, to tell a missed cycle.
    jack_nframes_t lastCycleStart = 0;
    jack_nframes_t lastCycleFrames = 0;
};
} // namespace qvtest
