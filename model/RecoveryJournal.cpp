#include "model/RecoveryJournal.h"

#include "core/AtomicWrite.h"
#include "core/JsonText.h"
#include "core/JsonValues.h"
#include "model/ProjectFile.h"
#include "model/ProjectPackage.h"
#include "model/ProjectQueries.h"
#include "core/Utf8Text.h"
#include "platform/DurableFiles.h"
#include "platform/PathRules.h"

#include <algorithm>

namespace marrowick::lab
{
namespace
{
const char* const journalSchema = "marrowick.lab_recovery.v1";
constexpr juce::int64 maximumJournalBytes = 512LL * 1024 * 1024;

// The temporary name the journal was written through before it used AtomicWrite's scheme.
juce::File legacyPartOf (const juce::File& folder, const juce::String& projectId)
{
    return folder.getChildFile (projectId + ".json.part");
}

// The id names a file: only a project id in its UUID form may, so no id can reach outside the folder.
bool isJournalId (const juce::String& projectId)
{
    return isUuidText (projectId);
}

juce::File recoveryFolder (const juce::File& root)
{
    return root.getChildFile ("recovery");
}

// A file counts as unreadable unless it is UTF-8 text without NUL bytes: a document followed by a
// NUL would otherwise be read without what follows it.
bool readJsonFile (const juce::File& file, juce::var& value)
{
    juce::MemoryBlock bytes;
    juce::String text;
    if (! platform::readWholeFile (file, bytes, maximumJournalBytes) || ! decodeUtf8Text (bytes.getData(), bytes.getSize(), text))
        return false;
    auto parsed = parseJsonText (text);
    if (parsed.failed())
        return false;
    value = std::move (parsed).value();
    return true;
}

// Whether the journal's project holds nothing that the saved "project.json" lacks.
bool matchesSavedProject (const Project& journalProject, const juce::File& package)
{
    juce::var saved;
    if (! package.getChildFile ("project.json").existsAsFile() || ! readJsonFile (package.getChildFile ("project.json"), saved))
        return false; // an unreadable saved file does not hide the journal
    const auto read = readProject (saved);
    if (read.failed())
        return false;
    const auto& savedProject = read.value();
    auto compared = journalProject;
    compared.updatedAt = savedProject.updatedAt;
    return writeProjectText (compared, JsonLayout::singleLine) == writeProjectText (savedProject, JsonLayout::singleLine);
}
} // namespace

juce::Result writeRecoveryJournal (const juce::File& root, const Project& project, const juce::String& packageFolder)
{
    if (root == juce::File() || ! isJournalId (project.projectId))
        return juce::Result::fail ("No LAB folder for the recovery journal.");
    const auto folder = recoveryFolder (root);
    if (! folder.createDirectory())
        return juce::Result::fail ("The recovery folder could not be created.");
    // Written straight from the project, as "project.json" is: building a JSON value of a large
    // project first takes several times as long.
    std::string text;
    JsonTextWriter writer (text, JsonLayout::singleLine);
    writer.beginObject();
    writer.key ("schema").string (journalSchema);
    writer.key ("writtenAt").string (isoTimeNow());
    if (packageFolder.isEmpty())
        writer.key ("package").null();
    else
        writer.key ("package").string (packageFolder);
    writeProjectValue (writer.key ("project"), project);
    writer.endObject();

    // Earlier versions wrote the journal through "<id>.json.part"; one a crash left behind goes.
    legacyPartOf (folder, project.projectId).deleteFile();
    AtomicWrite write (folder.getChildFile (project.projectId + ".json"));
    if (write.write (text.data(), text.size()).failed())
        return juce::Result::fail ("The recovery journal could not be written.");
    if (! write.moveOverTarget (true))
        return juce::Result::fail ("The recovery journal could not be finalised.");
    return juce::Result::ok();
}

void deleteRecoveryJournal (const juce::File& root, const juce::String& projectId)
{
    if (root == juce::File() || ! isJournalId (projectId))
        return;
    const auto folder = recoveryFolder (root);
    folder.getChildFile (projectId + ".json").deleteFile();
    legacyPartOf (folder, projectId).deleteFile();
}

std::vector<RecoveryEntry> scanRecoveryJournals (const juce::File& root)
{
    std::vector<RecoveryEntry> entries;
    if (root == juce::File())
        return entries;
    for (const auto& file : recoveryFolder (root).findChildFiles (juce::File::findFiles, false, "*.json"))
    {
        juce::var document;
        // Only the text itself counts: the framework's loose comparison takes false for any text.
        if (! readJsonFile (file, document) || jsonText (jsonMember (document, "schema")) != journalSchema)
            continue;
        auto read = readProject (document.getProperty ("project", {}));
        if (read.failed())
            continue;
        auto project = std::move (read).value();
        const auto package = document.getProperty ("package", {});
        if (! package.isString() || ! platform::isAbsolutePathText (package.toString()))
            continue;
        const juce::File folder (package.toString());
        if (! folder.isDirectory() || matchesSavedProject (project, folder))
            continue;
        entries.push_back ({ file, folder, std::move (project), file.getLastModificationTime() });
    }
    std::stable_sort (entries.begin(), entries.end(),
                      [] (const RecoveryEntry& a, const RecoveryEntry& b) { return a.journalTime > b.journalTime; });
    return entries;
}
} // namespace marrowick::lab
