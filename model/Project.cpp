/*
 * Checks names against the project's fixed tables and an equaliser against its defaults. Both
 * comparisons are exact: "Orange" is no colour token, and the slightest change to a band makes the
 * equaliser count as non-default.
 */
#include "model/Project.h"

namespace marrowick::lab
{

namespace
{
template <size_t N>
bool isOneOf (const std::array<const char*, N>& table, const juce::String& text)
{
    for (auto* entry : table)
        if (text == entry)
            return true;
    return false;
}
} // namespace

bool isTrackColourToken (const juce::String& token) { return isOneOf (trackColourTokens, token); }
bool isFadeCurveName (const juce::String& name) { return isOneOf (fadeCurveNames, name); }
bool isAssetSourceKind (const juce::String& kind) { return isOneOf (assetSourceKinds, kind); }

bool ChannelEq::isDefault() const
{
    return *this == ChannelEq {};
}

} // namespace marrowick::lab
