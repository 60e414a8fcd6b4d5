#include "support/JackRecorder.h"

#include <algorithm>
#include <stdexcept>

namespace qvtest
{
JackRecorder::JackRecorder (const std::string& serverName, size_t capacityFrames)
{
    channels[0].assign (capacityFrames, 0.0f);
    channels[1].assign (capacityFrames, 0.0f);
    jack_status_t status {};
    client = jack_client_open ("qvtest-recorder", static_cast<jack_options_t> (JackNoStartServer | JackServerName), &status, serverName.c_str());
    if (client == nullptr)
        throw std::runtime_error ("the recorder could not reach the JACK server");
    ports[0] = jack_port_register (client, "in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    ports[1] = jack_port_register (client, "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback (client, &JackRecorder::process, this);
    jack_set_xrun_callback (client, &JackRecorder::overrun, this);
    if (ports[0] == nullptr || ports[1] == nullptr || jack_activate (client) != 0)
        throw std::runtime_error ("the recorder could not start");
}

JackRecorder::~JackRecorder()
{
    jack_deactivate (client);
    jack_client_close (client);
}

bool JackRecorder::connectFrom (const std::string& clientPrefix)
{
    const char** found = jack_get_ports (client, (clientPrefix + ".*").c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
    if (found == nullptr)
        return false;
    bool ok = found[0] != nullptr && found[1] != nullptr
              && jack_connect (client, found[0], jack_port_name (ports[0])) == 0
              && jack_connect (client, found[1], jack_port_name (ports[1])) == 0;
    jack_free (found);
    return ok;
}

int JackRecorder::overrun (void* self)
{
    static_cast<JackRecorder*> (self)->xruns.fetch_add (1, std::memory_order_acq_rel);
    return 0;
}

int JackRecorder::process (jack_nframes_t n, void* self)
{
    auto& r = *static_cast<JackRecorder*> (self);
    const size_t at = r.written.load (std::memory_order_relaxed);
    const size_t count = std::min<size_t> (n, r.channels[0].size() - at);
    for (int c = 0; c < 2; ++c)
    {
        const auto* in = static_cast<const float*> (jack_port_get_buffer (r.ports[c], n));
        std::copy (in, in + count, r.channels[c].begin() + (std::ptrdiff_t) at);
    }
    r.written.store (at + count, std::memory_order_release);
    return 0;
}
} // namespace qvtest
