#include "model/ProjectPackage.h"

#include "core/AtomicWrite.h"
#include "core/FileHelpers.h"
#include "core/JsonText.h"
#include "core/JsonValues.h"
#include "model/ProjectFile.h"
#include "model/ProjectValidation.h"
#include "core/Utf8Text.h"
#include "platform/DurableFiles.h"

#include <cstring>
#include <future>

namespace marrowick::lab
{
namespace
{
// A project document far beyond any real project is refused rather than read into memory.
constexpr juce::int64 maximumProjectBytes = 512LL * 1024 * 1024;

const char* const unreadableSentence = "The project file is damaged (it could not be read).";
const char* const keptHint = " The file was kept unchanged; earlier versions are in checkpoints/.";
const char* const notCopiedHint = " The file was kept unchanged, but no copy of it could be set aside; earlier versions are in checkpoints/.";

// A LAB project document that declares a feature level above this reader's: intact, only newer.
bool needsNewerReader (const juce::var& document)
{
    return jsonText (jsonMember (document, "schema")) == "marrowick.lab_project.v1"
           && jsonInteger (jsonMember (document, "minimumReaderVersion"), 0) > highestReaderVersion;
}

using DocumentReader = Outcome<Project> (*) (const juce::var&);

// Reads bytes already taken from a project file as a project. On failure, damaged tells whether the
// bytes are at fault rather than this build being too old for them.
Outcome<Project> readProjectBytes (const void* bytes, size_t size, bool& damaged, DocumentReader read = readProject)
{
    damaged = true;
    // Only well-formed text is parsed: a NUL would end it early and the rest go unread.
    if (! isWellFormedUtf8Text (bytes, size))
        return Outcome<Project>::failure (unreadableSentence);
    const auto parsed = parseJsonText (static_cast<const char*> (bytes), size);
    if (parsed.failed())
        return Outcome<Project>::failure ("The project file is damaged (" + parsed.getErrorMessage() + ").");
    const auto& document = parsed.value();
    auto project = read (document);
    damaged = project.failed() && ! needsNewerReader (document);
    return project;
}

// Parses the file's text and reads it as a project, or gives the sentence of the failure.
Outcome<Project> readProjectFile (const juce::File& file, bool& damaged)
{
    juce::MemoryBlock bytes;
    // A file refused unread (not a regular file, over the limit) or that failed to read has no
    // bytes to keep: a copy would read it again (a pipe forever, a huge file for minutes).
    if (! platform::readWholeFile (file, bytes, maximumProjectBytes))
    {
        damaged = false;
        return Outcome<Project>::failure (unreadableSentence);
    }
    return readProjectBytes (bytes.getData(), bytes.getSize(), damaged);
}
} // namespace

juce::String isoTimeNow()
{
    return juce::Time::getCurrentTime().toISO8601 (true);
}

juce::String fileStampNow()
{
    return juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S");
}

juce::String packageBaseName (const juce::String& title)
{
    auto name = juce::File::createLegalFileName (title).trim();
    if (name.isEmpty())
        name = "Untitled";
    return name.substring (0, 40).trim();
}

juce::File createPackageFolder (const juce::File& root, const juce::String& title)
{
    if (root == juce::File() || ! root.createDirectory())
        return {};
    const auto folder = root.getNonexistentChildFile (packageBaseName (title), ".kestrap", false);
    if (! folder.createDirectory())
        return {};
    return folder;
}

Project newProject (const juce::String& title, int32_t projectSampleRate)
{
    Project project;
    project.projectId = juce::Uuid().toDashedString();
    project.title = title;
    project.createdAt = isoTimeNow();
    project.updatedAt = project.createdAt;
    project.projectSampleRate = projectSampleRate;
    return project;
}

Outcome<Project> openPackage (const juce::File& folder)
{
    const auto file = folder.getChildFile ("project.json");
    if (! file.existsAsFile())
        return Outcome<Project>::failure ("No project.json in " + folder.getFullPathName() + ".");
    bool damaged = false;
    auto read = readProjectFile (file, damaged);
    if (read.wasOk())
        return read;
    // The file itself always stays as it was. A damaged one also gets a copy set aside; one that only
    // needs a newer build does not, or every attempt to open it would add another.
    if (! damaged)
        return Outcome<Project>::failure (read.getErrorMessage() + keptHint);
    const auto copy = folder.getNonexistentChildFile ("project.json.unreadable-" + fileStampNow(), ".json", false);
    return Outcome<Project>::failure (read.getErrorMessage() + (safeCopy (file, copy) ? keptHint : notCopiedHint));
}

juce::Result saveToPackage (Project& project, const juce::File& folder)
{
    if (! folder.isDirectory())
        return juce::Result::fail ("The project folder is unavailable. Nothing was saved.");
    for (const auto& asset : project.assets)
    {
        const auto media = folder.getChildFile (asset.path);
        if (asset.path.isEmpty() || ! media.existsAsFile() || media.getSize() <= 0)
            return juce::Result::fail ("Project media is missing (" + asset.sourceName + "). Nothing was saved.");
    }
    // Validating and writing the text only read the project, so they run side by side (or one after
    // the other where no thread can be had); the text is used only once the project passed.
    auto validation = std::async (std::launch::async | std::launch::deferred, [&project] { return validateProject (project); });
    auto saved = project;
    saved.updatedAt = isoTimeNow();
    const auto text = writeProjectUtf8 (saved, JsonLayout::multiLineLf);
    if (const auto valid = validation.get(); valid.failed())
        return juce::Result::fail ("The project is not valid and was not saved: " + valid.getErrorMessage());

    // The writer's text always reads back as this project: the model tests and the project file's
    // fuzz target hold it to that. Reading it again on every save cost more than the save's disk
    // work, so only debug builds do it, while the bytes go to the disk.
#if JUCE_DEBUG
    auto reading = std::async (std::launch::async | std::launch::deferred, [&text] {
        bool damaged = false;
        return readProjectBytes (text.data(), text.size(), damaged, readProjectUnvalidated).getErrorMessage();
    });
#endif

    const auto target = folder.getChildFile ("project.json");
    AtomicWrite write (target);
    if (const auto written = write.write (text.data(), text.size()); written.failed())
        return juce::Result::fail (write.failedStage() == platform::WriteStage::flush
                                       ? "The project could not be written (" + written.getErrorMessage() + "). The last saved version is unchanged."
                                       : juce::String ("The project could not be written. The last saved version is unchanged."));

    // Read back from the disk: the bytes must be exactly those written, which read as the project.
    {
        juce::MemoryBlock back;
        juce::String sentence;
        if (! platform::readWholeFile (write.temporary(), back, maximumProjectBytes))
            sentence = "it could not be read back";
        else if (back.getSize() != text.size() || std::memcmp (back.getData(), text.data(), text.size()) != 0)
            sentence = "the file on disk differs from what was written";
#if JUCE_DEBUG
        else
            sentence = reading.get(); // the reader's sentence, empty when the bytes read as a project
#endif
        if (sentence.isNotEmpty())
            return juce::Result::fail ("The written project did not verify (" + sentence + "). The last saved version is unchanged.");
    }

    if (target.existsAsFile())
    {
        const auto checkpoints = folder.getChildFile ("checkpoints");
        const auto checkpoint = checkpoints.getNonexistentChildFile ("project-" + fileStampNow(), ".json", false);
        if (! checkpoints.createDirectory() || ! keepPreviousVersion (target, checkpoint))
            return juce::Result::fail ("The previous version could not be checkpointed. Nothing was replaced.");
    }
    if (! write.moveOverTarget (true))
        return juce::Result::fail ("The project could not be committed. The last saved version is unchanged.");
    project.updatedAt = saved.updatedAt;
    return juce::Result::ok();
}
} // namespace marrowick::lab
