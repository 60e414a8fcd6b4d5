#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::lab
{
// A JSON value that copies of a project and of its parts share instead of copying it (processor
// entries, effect parameters, provenance and view-state keys the project keeps as they were read),
// so that an edit's working copy or a selection's subset costs no deep copy. The handle gives only
// const access, so no edit can change the value in place under another copy; a change builds a new
// value and assigns it, which replaces this handle's value alone.
//
// What it guards is the shared value itself (its object's members, its array's items). A value read
// out of it is a plain juce::var again, whose objects the framework lets any holder change: build a
// new one from it instead.
class SharedJson
{
public:
    SharedJson() = default;
    SharedJson (juce::var value) : held (std::move (value)) {}               // a new value replaces the held one
    SharedJson (juce::Array<juce::var> items) : held (std::move (items)) {}

    const juce::var& value() const noexcept { return held; }
    operator const juce::var&() const noexcept { return held; }

    bool isVoid() const noexcept { return held.isVoid(); }
    bool isArray() const noexcept { return held.isArray(); }
    int size() const { return held.size(); }

    const juce::var& operator[] (int index) const { return held[index]; }
    const juce::var& operator[] (const char* name) const { return held[name]; }

    // The items when the value is an array, the members when it is an object; else nullptr.
    const juce::Array<juce::var>* getArray() const noexcept { return held.getArray(); }
    const juce::NamedValueSet* members() const noexcept
    {
        auto* object = held.getDynamicObject();
        return object != nullptr ? &object->getProperties() : nullptr;
    }

private:
    juce::var held;
};
} // namespace marrowick::lab
