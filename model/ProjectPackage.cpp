#include "model/ProjectPackage.h"

#include "core/FileHelpers.h"
#include "core/JsonText.h"
#include "core/JsonValues.h"
#include "model/ProjectFile.h"
#include "model/ProjectValidation.h"
#include "core/Utf8Text.h"
#include "platform/DurableFiles.h"

#include <cstring>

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

using DocumentReader = bool (*) (const juce::var&, Project&, juce::String&);

// Reads bytes already taken from a project file as a project. On false, damaged tells whether the
// bytes are at fault rather than this build being too old for them.
bool readProjectBytes (const juce::MemoryBlock& bytes, Project& project, juce::String& error, bool& damaged,
                       DocumentReader read = readProject)
{
    damaged = true;
    // Only well-formed text is parsed: a NUL would end it early and the rest go unread.
    juce::String text;
    if (! decodeUtf8Text (bytes.getData(), bytes.getSize(), text))
    {
        error = unreadableSentence;
        return false;
    }
    juce::var document;
    juce::String parseError;
    if (! parseJsonText (text, document, parseError))
    {
        error = "The project file is damaged (" + parseError + ").";
        return false;
    }
    if (read (document, project, error))
    {
        damaged = false;
        return true;
    }
    damaged = ! needsNewerReader (document);
    return false;
}

// Parses the file's text and reads it as a project; false with the sentence of the failure.
bool readProjectFile (const juce::File& file, Project& project, juce::String& error, bool& damaged)
{
    juce::MemoryBlock bytes;
    if (! platform::readWholeFile (file, bytes, maximumProjectBytes))
    {
        damaged = true;
        error = unreadableSentence;
        return false;
    }
    return readProjectBytes (bytes, project, error, damaged);
}

void deleteQuietly (const juce::File& file)
{
    file.deleteFile();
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

bool openPackage (const juce::File& folder, Project& project, juce::String& error)
{
    const auto file = folder.getChildFile ("project.json");
    if (! file.existsAsFile())
    {
        error = "No project.json in " + folder.getFullPathName() + ".";
        return false;
    }
    Project read;
    bool damaged = false;
    if (readProjectFile (file, read, error, damaged))
    {
        project = std::move (read);
        return true;
    }
    // The file itself always stays as it was. A damaged one also gets a copy set aside; one that only
    // needs a newer build does not, or every attempt to open it would add another.
    if (! damaged)
    {
        error += keptHint;
        return false;
    }
    const auto copy = folder.getNonexistentChildFile ("project.json.unreadable-" + fileStampNow(), ".json", false);
    error += safeCopy (file, copy) ? keptHint : notCopiedHint;
    return false;
}

bool saveToPackage (Project& project, const juce::File& folder, juce::String& error)
{
    if (! folder.isDirectory())
    {
        error = "The project folder is unavailable. Nothing was saved.";
        return false;
    }
    for (const auto& asset : project.assets)
    {
        const auto media = folder.getChildFile (asset.path);
        if (asset.path.isEmpty() || ! media.existsAsFile() || media.getSize() <= 0)
        {
            error = "Project media is missing (" + asset.sourceName + "). Nothing was saved.";
            return false;
        }
    }
    juce::String sentence;
    if (! validateProject (project, sentence))
    {
        error = "The project is not valid and was not saved: " + sentence;
        return false;
    }

    auto saved = project;
    saved.updatedAt = isoTimeNow();
    const auto text = writeProjectUtf8 (saved, JsonLayout::multiLineLf);

    const auto target = folder.getChildFile ("project.json");
    const auto temporary = folder.getChildFile ("project.json.tmp");
    deleteQuietly (temporary);
    const auto written = platform::writeFileFlushed (temporary, text.data(), text.size(), true);
    if (! written)
    {
        const juce::String reason = written.result.getErrorMessage();
        deleteQuietly (temporary);
        error = written.failedStage == platform::WriteStage::flush
                    ? "The project could not be written (" + reason + "). The last saved version is unchanged."
                    : juce::String ("The project could not be written. The last saved version is unchanged.");
        return false;
    }

    // Read back from the disk: the bytes must be those written and must read as a project. The
    // project was validated above; only the reading is checked again.
    {
        juce::MemoryBlock back;
        Project reread;
        bool damaged = false, verified = false;
        if (! platform::readWholeFile (temporary, back, maximumProjectBytes))
            sentence = "it could not be read back";
        else if (back.getSize() != text.size() || std::memcmp (back.getData(), text.data(), text.size()) != 0)
            sentence = "the file on disk differs from what was written";
        else
            verified = readProjectBytes (back, reread, sentence, damaged, readProjectUnvalidated); // on false the reader's sentence
        if (! verified)
        {
            deleteQuietly (temporary);
            error = "The written project did not verify (" + sentence + "). The last saved version is unchanged.";
            return false;
        }
    }

    if (target.existsAsFile())
    {
        const auto checkpoints = folder.getChildFile ("checkpoints");
        const auto checkpoint = checkpoints.getNonexistentChildFile ("project-" + fileStampNow(), ".json", false);
        if (! checkpoints.createDirectory() || ! safeCopy (target, checkpoint))
        {
            deleteQuietly (temporary);
            error = "The previous version could not be checkpointed. Nothing was replaced.";
            return false;
        }
    }
    if (! replaceFile (temporary, target, true))
    {
        deleteQuietly (temporary);
        error = "The project could not be committed. The last saved version is unchanged.";
        return false;
    }
    project.updatedAt = saved.updatedAt;
    return true;
}
} // namespace marrowick::lab
