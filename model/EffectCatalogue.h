#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace marrowick::lab
{

enum class ParamKind : int32_t
{
    continuous = 0,
    choice = 1,
    toggle = 2
};

struct ParamDescriptor
{
    juce::String id;
    juce::String label;
    ParamKind kind = ParamKind::continuous;
    float min = 0.0f;
    float max = 1.0f;
    float defaultValue = 0.0f;
    juce::String unit;        // a "%" parameter is stored as a fraction 0..1
    bool logarithmic = false;
    std::vector<juce::String> choices;
    juce::String group;       // "HEADER" places the control in the editor's header

    // The value a project may store for this parameter.
    float normalise (double value) const;
};

struct EffectType
{
    juce::String id;
    juce::String name;
    juce::String category;
    juce::String description;
    int32_t version = 1;
    std::vector<juce::String> groups;
    std::vector<ParamDescriptor> params;  // position = index in every parameter vector

    // The descriptors' default values, in catalogue order: the parameters of a new insert.
    std::vector<float> defaultParameters() const;
    // Position of the parameter with this id, or -1.
    int paramIndex (const juce::String& paramId) const;
};

// The six insert effect types in browser order; the same object on every call.
const std::vector<EffectType>& effectCatalogue();

// Exact, case-sensitive lookup by id; nullptr when unknown ("channel-eq" is not a catalogue type).
const EffectType* findEffectType (const juce::String& id);

// True for the effect types whose output rings on after their input stops (delay, chorus, reverb).
bool isTimeBasedEffect (const juce::String& kind);

// Length in quarter notes of the delay's "division" choice at this index (0 for an index out of range).
double delayDivisionBeats (int divisionIndex);

// The channel equaliser's processor is created under this factory id and is not in the catalogue.
inline const juce::String channelEqEffectId { "channel-eq" };

} // namespace marrowick::lab
