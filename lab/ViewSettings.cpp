/*
 * Reads and writes named settings held as one dynamic object in the project's view state. Reads
 * look the name up directly; writes copy the whole set, change the copy and swap it in, so a
 * project copy that shares the old set keeps its values.
 */
#include "lab/ViewSettings.h"

#include "model/TempoGrid.h"

namespace marrowick::lab
{
namespace
{
juce::DynamicObject::Ptr copyOfSettings (const Project& project)
{
    juce::DynamicObject::Ptr copy = new juce::DynamicObject();
    // Without a stored set the copy stays empty, so the first setting written creates one.
    if (const auto* members = project.uiState.keptKeys.members())
        for (const auto& property : *members)
            copy->setProperty (property.name, property.value);
    return copy;
}
} // namespace

std::optional<juce::var> viewSetting (const Project& project, const juce::Identifier& name)
{
    if (const auto* members = project.uiState.keptKeys.members())
        if (const auto* value = members->getVarPointer (name))
            return *value;
    return std::nullopt;
}

juce::String viewSettingText (const Project& project, const juce::Identifier& name, const juce::String& fallback)
{
    const auto value = viewSetting (project, name);
    // A stored value of another type is treated like a missing one.
    return value.has_value() && value->isString() ? value->toString() : fallback;
}

void setViewSetting (Project& project, const juce::Identifier& name, const juce::var& value)
{
    auto copy = copyOfSettings (project);
    copy->setProperty (name, value);
    project.uiState.keptKeys = juce::var (copy.get());
}

void removeViewSetting (Project& project, const juce::Identifier& name)
{
    // Without this check, removing an unknown name would still replace the shared set with an
    // equal copy.
    if (! viewSetting (project, name).has_value())
        return;
    auto copy = copyOfSettings (project);
    copy->removeProperty (name);
    project.uiState.keptKeys = juce::var (copy.get());
}

bool barsRulerActive (const Project& project)
{
    return viewSettingText (project, "rulerMode", "time") == "bars" && tempoGrid (project).has_value();
}
} // namespace marrowick::lab
