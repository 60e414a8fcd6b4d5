/*
 * Converts and updates the drafts of prompts and options kept for the session. readModeDraft takes
 * back what writeModeDraft stored, but only as a whole. It and applyPlayRecipeOptions both pass
 * options through textOnlyOptions, so the recipes they fill carry no source id, path or hash.
 * saveModeDraft is separate and files options together with their source.
 */
#include "session/OptionDrafts.h"

#include "engine/DraftBounds.h"
#include "core/JsonValues.h"

namespace marrowick
{
juce::var writeModeDraft (const ModeDraft& draft)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("prompt", draft.prompt);
    object->setProperty ("durationSec", draft.durationSec);
    object->setProperty ("variants", draft.variants);
    object->setProperty ("options", writeGenerationOptions (draft.options));
    return juce::var (object);
}

ModeDraft readModeDraft (const juce::var& value, const ModeDraft& fallback)
{
    if (! value.isObject() || ! value["prompt"].isString())
        return fallback;
    const auto& length = value["durationSec"];
    const auto count = jsonIntegerIn (value["variants"], fewestDraftVariants, mostDraftVariants);
    // Nothing is taken until all checks pass: a good prompt with a count of 9 gives the complete
    // fallback, not a mixture.
    if (! isJsonNumber (length) || ! isDraftLength (static_cast<double> (length)) || ! count)
        return fallback;

    ModeDraft draft;
    draft.prompt = value["prompt"].toString();
    draft.durationSec = static_cast<double> (length);
    draft.variants = (int) *count;
    draft.options = textOnlyOptions (readGenerationOptions (value["options"]));
    return draft;
}

GenerationOptions textOnlyOptions (GenerationOptions options)
{
    options.operation = "text";
    options.sourceArtifactId.clear();
    options.sourcePath.clear();
    options.sourceSha256.clear();
    return options;
}

void applyPlayRecipeOptions (ModeDraft& recipe,
                             const juce::String& prompt,
                             double durationSec,
                             int variants,
                             const GenerationOptions& options)
{
    recipe.prompt = prompt;
    // A value out of range keeps the recipe's own: from length 4 and count 2, an update to 500 and
    // 3 leaves 4 and 3.
    if (isDraftLength (durationSec))
        recipe.durationSec = durationSec;
    if (isDraftCount (variants))
        recipe.variants = variants;
    recipe.options = textOnlyOptions (options);
}

void saveModeDraft (juce::var& modeDrafts, const GenerationOptions& options, const GenerationSource& source)
{
    // A fresh copy each time: the drafts may be shared with a saved-session value being written.
    modeDrafts = modeDrafts.isObject() ? modeDrafts.clone() : juce::var (new juce::DynamicObject());
    auto* entry = new juce::DynamicObject();
    entry->setProperty ("options", writeGenerationOptions (options));
    entry->setProperty ("source", writeGenerationSource (source));
    // Saving again under the same operation replaces its entry; the entries of other operations
    // stay as they were.
    modeDrafts.getDynamicObject()->setProperty (options.operation, juce::var (entry));
}
} // namespace marrowick
