#pragma once

#include "audio/effects/EffectNode.h"

namespace marrowick::lab
{
// The live node's value of the parameter with this id (the id of the effect catalogue's
// descriptor): the value at the position of the first descriptor of that id, looked for only as
// far as both the catalogue's list and the node's values reach; 0 for an unknown effect type or
// parameter, or a node holding fewer values than the catalogue lists.
float effectParameterValue (const EffectNode& node, const juce::String& parameterId);
} // namespace marrowick::lab
