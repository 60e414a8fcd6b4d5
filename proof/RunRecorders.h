#pragma once

#include "braxel/RunState.h"
#include "lab/LabWorkspace.h"
#include "session/GenerationOptions.h"

#include <functional>
#include <utility>

namespace marrowick
{
// A recorder swapped into a callback member for as long as this lives: the destructor (or
// restore) puts back the callback it replaced, unless keep() let the recorder stay for the rest
// of the program.
template <typename Signature>
class CallbackSwap
{
public:
    CallbackSwap (std::function<Signature>& member, std::function<Signature> recorder)
        : slot (&member), replaced (std::exchange (member, std::move (recorder)))
    {
    }
    ~CallbackSwap() { restore(); }
    CallbackSwap (CallbackSwap&& other) noexcept : slot (std::exchange (other.slot, nullptr)), replaced (std::move (other.replaced)) {}
    CallbackSwap (const CallbackSwap&) = delete;
    CallbackSwap& operator= (const CallbackSwap&) = delete;
    CallbackSwap& operator= (CallbackSwap&&) = delete;

    void restore()
    {
        if (auto* member = std::exchange (slot, nullptr))
            *member = std::move (replaced);
    }
    // The recorder stays; the replaced callback is discarded.
    void keep()
    {
        slot = nullptr;
        replaced = nullptr;
    }

private:
    std::function<Signature>* slot;
    std::function<Signature> replaced;
};

// What the recorders saw.
struct GenerationRecord
{
    bool requested = false;
    juce::String prompt;
    double durationSec = 0.0;
    int candidates = 0;
    GenerationOptions options;
};

struct SendRecord
{
    bool called = false;
    juce::File file;
};

struct LibraryBounceRecord
{
    bool called = false;
    juce::File file;
    juce::String name;
    juce::var value;
    juce::String text;
};

struct RegionRecord
{
    int calls = 0;
    double start = 0.0, end = 0.0;
};

struct OptionsRecord
{
    bool called = false;
    GenerationOptions options;
};

struct RecipeRecord
{
    bool called = false;
    GenerationOptions options;
    double value = 0.0;
    int count = 0;
};

// The fetch recorder: in place of the LAB workspace's retrieval of a Library sound for the rest of
// the program (the callback it replaces is discarded); each id asked for joins fetchRequests.
void installFetchRecorder (lab::LabWorkspace& lab, RunState& state);

// The generation, send and bounce-to-Library recorders, in place of the LAB workspace's outward
// callbacks while the returned swap lives.
using GenerationSwap = CallbackSwap<void (const juce::String&, double, int, const GenerationOptions&)>;
using SendSwap = CallbackSwap<void (const juce::File&)>;
using LibraryBounceSwap = CallbackSwap<void (const juce::File&, const juce::String&, const juce::var&, const juce::String&)>;
[[nodiscard]] GenerationSwap recordGeneration (lab::LabWorkspace& lab, GenerationRecord& record);
[[nodiscard]] SendSwap recordSendToBraxel (lab::LabWorkspace& lab, SendRecord& record);
[[nodiscard]] LibraryBounceSwap recordBounceToLibrary (lab::LabWorkspace& lab, LibraryBounceRecord& record);

// The recorders for components a run builds itself (the region editor's change callback, the
// advanced panel's apply callback, the recipe row's change callback).
std::function<void (double, double)> regionRecorder (RegionRecord& record);
std::function<void (GenerationOptions)> optionsRecorder (OptionsRecord& record);
std::function<void (GenerationOptions, double, int)> recipeRecorder (RecipeRecord& record);
} // namespace marrowick
