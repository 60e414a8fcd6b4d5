#include "lab/EffectParameterValue.h"
#include "model/EffectCatalogue.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;

namespace
{
// A live node of the type with the given values (not playing, so nothing fades in).
std::unique_ptr<EffectNode> node (const juce::String& kind, const std::vector<float>& values)
{
    return std::make_unique<EffectNode> ("insert-1", kind, values, false, 48000.0, false);
}

// The catalogue's defaults of the type with one value changed to mark it.
std::vector<float> marked (const juce::String& kind, const juce::String& parameterId, float value)
{
    const auto* type = findEffectType (kind);
    auto values = type->defaultParameters();
    values.at ((size_t) type->paramIndex (parameterId)) = value;
    return values;
}
} // namespace

TEST (EffectParameterValue, ReadsTheNodesValueAtTheCataloguePositionOfTheId)
{
    // The first, a middle and the last parameter of two types, each holding a value no default has.
    struct Case
    {
        const char* kind;
        const char* parameterId;
        float value;
    };
    for (const auto& c : { Case { "delay", "sync", 0.0f }, Case { "delay", "feedback", 0.71f }, Case { "delay", "mix", 0.93f },
                           Case { "reverb", "algorithm", 3.0f }, Case { "chorus", "mix", 0.17f } })
    {
        const auto n = node (c.kind, marked (c.kind, c.parameterId, c.value));
        EXPECT_FLOAT_EQ (effectParameterValue (*n, c.parameterId), c.value) << c.kind << " " << c.parameterId;
    }

    // The node's live value, not the one it was built with: an edit in progress shows at once.
    const auto delay = node ("delay", marked ("delay", "mix", 0.2f));
    delay->setParams (marked ("delay", "mix", 0.8f));
    EXPECT_FLOAT_EQ (effectParameterValue (*delay, "mix"), 0.8f);
}

TEST (EffectParameterValue, IsZeroForAnUnknownIdTypeOrAValueTheNodeDoesNotHold)
{
    const auto delay = node ("delay", marked ("delay", "mix", 0.5f));
    EXPECT_EQ (effectParameterValue (*delay, "Mix"), 0.0f) << "ids match exactly";
    EXPECT_EQ (effectParameterValue (*delay, ""), 0.0f);
    EXPECT_EQ (effectParameterValue (*delay, "gone"), 0.0f);
    // The label is not the id.
    EXPECT_EQ (effectParameterValue (*delay, "Feedback"), 0.0f);

    // The channel EQ has a processor but no catalogue entry.
    const auto eq = node (channelEqEffectId, std::vector<float> (8, 0.5f));
    EXPECT_EQ (effectParameterValue (*eq, "mix"), 0.0f);

    // A node holding fewer values than the catalogue lists (saved by an older version): what it
    // holds is read, the rest is 0, never a value past its end.
    const auto* type = findEffectType ("delay");
    auto values = marked ("delay", "timeMs", 640.0f);
    values.resize ((size_t) type->paramIndex ("timeMs") + 1);
    const auto shorter = node ("delay", values);
    EXPECT_FLOAT_EQ (effectParameterValue (*shorter, "timeMs"), 640.0f);
    EXPECT_EQ (effectParameterValue (*shorter, "feedback"), 0.0f);
    EXPECT_EQ (effectParameterValue (*shorter, "mix"), 0.0f);
    EXPECT_EQ (effectParameterValue (*node ("delay", {}), "sync"), 0.0f);

    // More values than the catalogue lists: the extra ones answer to no id.
    auto longer = marked ("delay", "mix", 0.25f);
    longer.push_back (0.9f);
    EXPECT_FLOAT_EQ (effectParameterValue (*node ("delay", longer), "mix"), 0.25f);
}
