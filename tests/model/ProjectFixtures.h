#pragma once

#include "model/EffectCatalogue.h"
#include "model/Project.h"

namespace modeltest
{
// A UUID text numbered n, so fixtures can name ids they check.
inline juce::String uuid (int n) { return juce::String::formatted ("00000000-0000-4000-8000-%012d", n); }

// An insert of the given kind with the catalogue's default values.
inline marrowick::lab::InsertSlot slotOf (const char* kind, int n)
{
    marrowick::lab::InsertSlot s;
    s.instanceId = uuid (n);
    s.kind = kind;
    s.parameters = marrowick::lab::findEffectType (kind)->defaultParameters();
    return s;
}
} // namespace modeltest
