#pragma once

// The channel EQ the channel views' pictures show: switched on, every band moved.

#include "model/Project.h"

namespace labtest
{
inline marrowick::lab::ChannelEq editedChannelEq (marrowick::lab::ChannelEq eq)
{
    eq.on = true;
    eq.bands[0] = { 90.0, 4.5, 0.707 };
    eq.bands[1] = { 350.0, -6.0, 1.4 };
    eq.bands[2] = { 3200.0, 3.0, 2.0 };
    eq.bands[3] = { 9000.0, -2.5, 0.707 };
    return eq;
}
} // namespace labtest
