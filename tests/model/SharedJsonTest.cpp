// Compile-time checks: the shared JSON values of a project can be read and replaced, never changed in
// place. Each check asks whether an expression compiles; a handle that gained a non-const way in
// would fail the build here.
#include "model/Project.h"

#include <type_traits>
#include <utility>

using marrowick::lab::SharedJson;

namespace
{
template <typename, typename = void> struct assignsThroughValue : std::false_type {};
template <typename H>
struct assignsThroughValue<H, std::void_t<decltype (std::declval<H&>().value() = juce::var())>> : std::true_type {};

template <typename, typename = void> struct appendsThroughValue : std::false_type {};
template <typename H>
struct appendsThroughValue<H, std::void_t<decltype (std::declval<H&>().value().append (juce::var()))>> : std::true_type {};

template <typename, typename = void> struct assignsAnItem : std::false_type {};
template <typename H>
struct assignsAnItem<H, std::void_t<decltype (std::declval<H&>()[0] = juce::var())>> : std::true_type {};

template <typename, typename = void> struct assignsAMember : std::false_type {};
template <typename H>
struct assignsAMember<H, std::void_t<decltype (std::declval<H&>()["name"] = juce::var())>> : std::true_type {};

template <typename, typename = void> struct addsToItsArray : std::false_type {};
template <typename H>
struct addsToItsArray<H, std::void_t<decltype (std::declval<H&>().getArray()->add (juce::var()))>> : std::true_type {};

template <typename, typename = void> struct setsAMember : std::false_type {};
template <typename H>
struct setsAMember<H, std::void_t<decltype (std::declval<H&>().members()->set (juce::Identifier(), juce::var()))>>
    : std::true_type {};

template <typename, typename = void> struct reachesItsObject : std::false_type {};
template <typename H>
struct reachesItsObject<H, std::void_t<decltype (std::declval<H&>().getDynamicObject())>> : std::true_type {};

// A holder with non-const access passes every detector, so a false below means the handle refused.
struct PlainHolder
{
    juce::var& value();
    juce::var& operator[] (int);
    juce::var& operator[] (const char*);
    juce::Array<juce::var>* getArray();
    juce::NamedValueSet* members();
    juce::DynamicObject* getDynamicObject();
};
static_assert (assignsThroughValue<PlainHolder>::value && appendsThroughValue<PlainHolder>::value
               && assignsAnItem<PlainHolder>::value && assignsAMember<PlainHolder>::value
               && addsToItsArray<PlainHolder>::value && setsAMember<PlainHolder>::value
               && reachesItsObject<PlainHolder>::value);

static_assert (! assignsThroughValue<SharedJson>::value);
static_assert (! appendsThroughValue<SharedJson>::value);
static_assert (! assignsAnItem<SharedJson>::value);
static_assert (! assignsAMember<SharedJson>::value);
static_assert (! addsToItsArray<SharedJson>::value);
static_assert (! setsAMember<SharedJson>::value);
static_assert (! reachesItsObject<SharedJson>::value); // its object would hand out non-const members
static_assert (! std::is_convertible_v<SharedJson&, juce::var&>);
static_assert (std::is_same_v<decltype (std::declval<SharedJson&>().value()), const juce::var&>);

// A change is a replacement: a new value, or a whole array, is assigned to the handle.
static_assert (std::is_assignable_v<SharedJson&, juce::var>);
static_assert (std::is_assignable_v<SharedJson&, juce::Array<juce::var>>);

// Every JSON value a project copy shares is held through the handle.
static_assert (std::is_same_v<decltype (marrowick::lab::InsertSlot::extraParameters), SharedJson>);
static_assert (std::is_same_v<decltype (marrowick::lab::Clip::processors), SharedJson>);
static_assert (std::is_same_v<decltype (marrowick::lab::Asset::extraProvenance), SharedJson>);
static_assert (std::is_same_v<decltype (marrowick::lab::UiState::keptKeys), SharedJson>);
static_assert (std::is_same_v<decltype (marrowick::lab::Project::extensions), SharedJson>);
} // namespace
