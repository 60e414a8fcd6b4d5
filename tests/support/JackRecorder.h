#pragma once

#include <atomic>
#include <jack/jack.h>
#include <string>
#include <vector>

namespace qvtest
{
// A JACK client with two input ports that records what arrives on them, for checking what a
// program under test really sent to the device. Connect it to the output ports of another client.
class JackRecorder
{
public:
    JackRecorder (const std::string& serverName, size_t capacityFrames);
    ~JackRecorder();
    JackRecorder (const JackRecorder&) = delete;
    JackRecorder& operator= (const JackRecorder&) = delete;

    // Connects the first two audio output ports whose name starts with clientPrefix; false when
    // they are not there.
    bool connectFrom (const std::string& clientPrefix);

    // Frames recorded so far (at most the capacity) and the recorded channels.
    size_t frames() const { return written.load (std::memory_order_acquire); }
    const std::vector<float>& left() const { return channels[0]; }
    const std::vector<float>& right() const { return channels[1]; }

    // Cycles the server reported as overrun since the recorder started: the device then played
    // what it had instead of what the clients wrote, so a recording spanning one is no exact copy.
    int overruns() const { return xruns.load (std::memory_order_acquire); }

private:
    static int process (jack_nframes_t n, void* self);
    static int overrun (void* self);

    jack_client_t* client = nullptr;
    jack_port_t* ports[2] {};
    std::vector<float> channels[2];
    std::atomic<size_t> written { 0 };
    std::atomic<int> xruns { 0 };
};
} // namespace qvtest
