/*
 * Finds the parameter id in the catalogue's list for the node's kind and reads the node's atomic
 * at the same index, so both must keep one order.
 */
#include "lab/EffectParameterValue.h"

#include "model/EffectCatalogue.h"

#include <algorithm>

namespace marrowick::lab
{
float effectParameterValue (const EffectNode& node, const juce::String& parameterId)
{
    const auto* type = findEffectType (node.kind);
    if (type == nullptr)
        return 0.0f;
    // A negative paramCount becomes 0 before the cast, which would make it huge.
    const auto count = std::min (type->params.size(), (size_t) std::max (0, node.paramCount));
    for (size_t i = 0; i < count; ++i)
        if (type->params[i].id == parameterId)
            return node.params[i].load (std::memory_order_relaxed);
    return 0.0f;
}
} // namespace marrowick::lab
