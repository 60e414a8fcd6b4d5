/*
 * Defines the messages by which the UI asks the session thread for work. Each payload struct
 * carries its own data and a kind constant, and SessionCommand wraps one of them in a variant. A
 * handler can switch on kind() and then fetch the matching payload with as<T>(). A new request
 * takes an enumerator, a struct that names it and an entry in the variant, and these three must
 * agree.
 */
#pragma once

#include "session/OptionDrafts.h"
#include "session/RepairChoice.h"

#include <variant>

namespace marrowick
{
// One value for each payload struct below. It is not stored in the command but derived from the
// payload, so the two cannot disagree.
enum class SessionCommandKind
{
    connect,
    locateEngine,
    repairConnection,
    setPromptDraft,
    generate,
    cancelJob,
    selectResult,
    keepResult,
    requestLibrary,
    exportResult,
    changeGenerationOptions,
    chooseSourceFile,
    chooseSourceArtifact,
    clearGenerationSource,
    applyPlayRecipe,
    setSelectFirstResult,
    selectForPlay,
    bounceFileToLibrary
};

// One request of the UI to the session thread, copied onto its queue: one payload per kind, each
// holding only what its handler reads and naming its kind.
namespace session_command
{
struct Connect
{
    // Belongs to the type and takes no room in the object; kind() reads it from the payload's
    // type.
    static constexpr auto kind = SessionCommandKind::connect;
};

struct LocateEngine
{
    static constexpr auto kind = SessionCommandKind::locateEngine;

    juce::File engineFolder;
};

struct RepairConnection
{
    static constexpr auto kind = SessionCommandKind::repairConnection;

    RepairChoice choice;
    // Has to be true for a repair while changes are unsaved; otherwise repairConnection refuses
    // and asks for the confirmation.
    bool discardConfirmed = false;
};

struct SetPromptDraft
{
    static constexpr auto kind = SessionCommandKind::setPromptDraft;

    juce::String prompt;
    // The same starting length and count as in a new SavedSession.
    double durationSec = 4.0;
    int variants = 4;
};

struct Generate
{
    static constexpr auto kind = SessionCommandKind::generate;

    enum class Surface { braxel, lab, play };

    juce::String prompt;
    double durationSec = 4.0;
    int variants = 4;
    GenerationOptions options;
    Surface surface = Surface::braxel;
};

struct CancelJob
{
    static constexpr auto kind = SessionCommandKind::cancelJob;
};

struct SelectResult
{
    static constexpr auto kind = SessionCommandKind::selectResult;

    juce::String resultId;
};

struct KeepResult
{
    static constexpr auto kind = SessionCommandKind::keepResult;

    juce::String artifactId;
};

struct RequestLibrary
{
    static constexpr auto kind = SessionCommandKind::requestLibrary;
};

struct ExportResult
{
    static constexpr auto kind = SessionCommandKind::exportResult;

    juce::String artifactId;
    juce::File destination;
};

struct ChangeGenerationOptions
{
    static constexpr auto kind = SessionCommandKind::changeGenerationOptions;

    GenerationOptions options;
    // The Library sound to use as the source when the options switch to an audio operation; empty
    // when the text given with the options is no sound id.
    juce::String sourceArtifactId;
};

struct ChooseSourceFile
{
    static constexpr auto kind = SessionCommandKind::chooseSourceFile;

    juce::File wavFile;
};

struct ChooseSourceArtifact
{
    static constexpr auto kind = SessionCommandKind::chooseSourceArtifact;

    juce::String artifactId;
};

struct ClearGenerationSource
{
    static constexpr auto kind = SessionCommandKind::clearGenerationSource;
};

struct ApplyPlayRecipe
{
    static constexpr auto kind = SessionCommandKind::applyPlayRecipe;

    // Keeps prompt, length, count and options together, so the recipe arrives as one piece.
    ModeDraft recipe;
};

struct SetSelectFirstResult
{
    static constexpr auto kind = SessionCommandKind::setSelectFirstResult;

    bool selectFirst = true;
};

struct SelectForPlay
{
    static constexpr auto kind = SessionCommandKind::selectForPlay;

    juce::String soundId;
    bool quiet = false;
};

struct BounceFileToLibrary
{
    static constexpr auto kind = SessionCommandKind::bounceFileToLibrary;

    juce::File wavFile;
    juce::String name;
    // Copies of a var share the object it refers to, so the sender must not change the lineage
    // once the command is queued.
    juce::var lineage;
    juce::String requestId;
};
} // namespace session_command


// Holds one payload at a time. Made without one, it starts as Connect, the first alternative, so
// the order of the list matters.
struct SessionCommand
{
    using Payload = std::variant<session_command::Connect,
                                 session_command::LocateEngine,
                                 session_command::RepairConnection,
                                 session_command::SetPromptDraft,
                                 session_command::Generate,
                                 session_command::CancelJob,
                                 session_command::SelectResult,
                                 session_command::KeepResult,
                                 session_command::RequestLibrary,
                                 session_command::ExportResult,
                                 session_command::ChangeGenerationOptions,
                                 session_command::ChooseSourceFile,
                                 session_command::ChooseSourceArtifact,
                                 session_command::ClearGenerationSource,
                                 session_command::ApplyPlayRecipe,
                                 session_command::SetSelectFirstResult,
                                 session_command::SelectForPlay,
                                 session_command::BounceFileToLibrary>;

    Payload payload;

    SessionCommandKind kind() const
    {
        // decay_t strips const and the reference from the argument's type, leaving the struct
        // whose kind is read. An alternative without a kind member would not compile.
        return std::visit ([] (const auto& p) { return std::decay_t<decltype (p)>::kind; }, payload);
    }

    // Gives null when another payload is held: for a Generate command, as<CancelJob>() is null.
    // The pointer leads into the command and must not outlive it.
    template <typename T>
    const T* as() const { return std::get_if<T> (&payload); }
};
} // namespace marrowick
