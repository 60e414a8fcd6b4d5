/*
 * Makes a Library sound or a local WAV the session's source, and turns a source into what a job
 * needs. Both ways of choosing analyse the file first and then meet in useChosenSource, which
 * updates the draft, its options and the per-operation drafts together. prepareSourceCopy compares
 * the job's options with that draft, chooses the named source if the draft has none, verifies the
 * content again and points the job at a private copy. prepareLabClipSource makes such a copy too,
 * but works from the clip's path and does not touch the session's draft.
 */
#include "session/GenerationSourceChoice.h"

#include "session/GenerationSourceAnalysis.h"
#include "session/GenerationSourceCopy.h"
#include "session/OptionDrafts.h"
#include "session/SoundCacheFetch.h"

namespace marrowick
{
namespace
{
// The model that made a Library sound, as its metadata tells.
juce::String sourceModelFromMetadata (const juce::var& record)
{
    // A record without generation data, or with another backend, gives an empty model id. For this
    // backend, anything but "small-music" counts as "small-sfx", a missing modelId included.
    const auto& generation = record["generation"];
    if (generation["backend"].toString() != "orvex-small")
        return {};
    return generation["modelId"].toString() == "small-music" ? "small-music" : "small-sfx";
}

// The order matters: the options get their source fields and a fitted region before saveModeDraft
// stores them, and the view is published once everything is in place. The result is always true,
// so a caller can return it directly.
bool useChosenSource (GenerationHost& host, SourceDraft& draft, const GenerationSource& chosen)
{
    draft.source = chosen;
    draft.userMessage.clear();
    setSource (draft.options, draft.source);
    if (draft.source.valid)
        fitRegionToSource (draft.options, draft.source.duration);
    saveModeDraft (draft.modeDrafts, draft.options, draft.source);
    host.markDirty (500);
    host.publishView();
    return true;
}

bool fail (juce::String& message, const juce::String& text)
{
    message = text;
    return false;
}
} // namespace

bool chooseSourceSound (GenerationHost& host, SourceDraft& draft, const juce::String& artifactId)
{
    SoundItem item;
    if (! fetchArtifact (host, draft.metadata, artifactId, item, true, nullptr).tellInto (draft.userMessage))
        return false;
    auto analysed = analyseSourceWav (item.file);
    // A Library sound's id is the hash of its content, so the hash just computed must equal it.
    // draft.source is replaced only after this check, so a sound that fails it does not displace
    // the earlier choice.
    if (analysed.failed() || analysed.value().sha256 != item.artifactId)
        return fail (draft.userMessage, "The source sound failed integrity validation.");
    auto chosen = std::move (analysed).value();
    chosen.artifactId = item.artifactId;
    chosen.title = item.title;
    chosen.sampleClass = item.sampleClass;
    // The lookup comes after the fetch, which is given the same metadata. A sound without a record
    // gets an empty model id.
    const auto record = draft.metadata.find (artifactId);
    chosen.modelId = record != draft.metadata.end() ? sourceModelFromMetadata (record->second) : juce::String();
    return useChosenSource (host, draft, chosen);
}

// The source keeps an empty artifactId, which is how prepareSourceCopy later tells a local file
// from a Library sound.
bool chooseLocalWav (GenerationHost& host, SourceDraft& draft, const juce::File& file)
{
    auto analysed = analyseSourceWav (file);
    if (analysed.failed())
        return fail (draft.userMessage, analysed.getErrorMessage());
    return useChosenSource (host, draft, analysed.value());
}

bool prepareSourceCopy (GenerationHost& host,
                        SourceDraft& draft,
                        GenerationOptions& jobOptions,
                        GenerationSource& jobSource)
{
    // These refer into jobOptions, whose source fields setSource rewrites further down, so they
    // describe the request only until that call.
    const auto& namedId = jobOptions.sourceArtifactId;
    const auto& namedPath = jobOptions.sourcePath;
    if (namedId.isNotEmpty() && namedPath.isNotEmpty())
        return fail (draft.userMessage, "Choose one source sound or local WAV, not both.");

    const auto& current = draft.source;
    const bool hasFile = current.file != juce::File();
    // A source already in the draft may be repeated by the job or left unnamed, but not replaced.
    // With Library sound A chosen, naming A or nothing passes, while naming B or any path is
    // refused; with a local file chosen, only its own full path passes.
    if (hasFile || current.artifactId.isNotEmpty())
    {
        const bool otherSound = namedId.isNotEmpty() && namedId != current.artifactId;
        const bool otherFile = namedPath.isNotEmpty()
                               && (current.artifactId.isNotEmpty() || ! hasFile
                                   || current.file.getFullPathName() != namedPath);
        if (otherSound || otherFile)
            return fail (draft.userMessage, "The source selection changed. Review it before generating.");
    }
    else if (namedId.isNotEmpty())
    {
        // With an empty draft, naming a sound also makes it the session's source, with the same
        // checks and updates as choosing it directly.
        if (! chooseSourceSound (host, draft, namedId))
            return false;
    }
    else if (namedPath.isNotEmpty())
    {
        if (! isAbsoluteSourcePath (namedPath))
            return fail (draft.userMessage, "Choose an absolute local WAV path.");
        if (! chooseLocalWav (host, draft, juce::File (namedPath)))
            return false;
    }

    // This also catches a job that names nothing while the draft is empty, since a default source
    // is not valid.
    if (! draft.source.valid)
        return fail (draft.userMessage, "Choose a valid source before generating.");
    // A hash in the job's options pins the content: the same path with different bytes is refused.
    // An empty hash pins nothing.
    if (jobOptions.sourceSha256.isNotEmpty() && jobOptions.sourceSha256 != draft.source.sha256)
        return fail (draft.userMessage, "The source selection changed. Review it before generating.");

    juce::MemoryBlock bytes;
    // The file may have changed since it was chosen, so it is read and hashed again. The bytes
    // that pass are the ones copied below, with no further read of the file in between.
    if (const auto proved = reverifySource (draft.source, &bytes); proved.failed())
    {
        draft.userMessage = proved.getErrorMessage();
        return false;
    }
    setSource (jobOptions, draft.source);
    // A class the job already has wins over the source's.
    if (jobOptions.sampleClass.isEmpty())
        jobOptions.sampleClass = draft.source.sampleClass;

    const auto copy = ensurePrivateSourceCopy (host.clientStateFolder(),
                                               draft.source.sha256,
                                               bytes,
                                               "Cannot prepare a private source comparison copy.",
                                               "The source comparison copy could not be saved.");
    if (copy.failed())
        return fail (draft.userMessage, copy.getErrorMessage());
    // Only the file differs from the draft: the session keeps the chosen file, while the job gets
    // the copy, which later edits of that file do not reach.
    jobSource = draft.source;
    jobSource.file = copy.value();
    return true;
}

juce::Result prepareLabClipSource (GenerationHost& host, GenerationOptions& jobOptions, GenerationSource& jobSource, juce::File& clipFile)
{
    // A path that is not absolute becomes an empty File, because juce::File expects absolute
    // paths. clipFile is set before the analysis, so the caller has it even when a later step
    // fails.
    clipFile = isAbsoluteSourcePath (jobOptions.sourcePath) ? juce::File (jobOptions.sourcePath) : juce::File();
    if (clipFile == juce::File())
        return juce::Result::fail ("The LAB clip could not be prepared as a source.");
    juce::MemoryBlock bytes;
    // The clip is taken as it is now, with no earlier hash to match; this one read supplies both
    // the analysis and the copy.
    auto analysed = analyseSourceWav (clipFile, &bytes);
    if (analysed.failed())
        return juce::Result::fail (analysed.getErrorMessage());
    auto clip = std::move (analysed).value();
    clip.title = "LAB clip";
    setSource (jobOptions, clip);
    // Cleared after setSource, so the job names no source model whatever the options held before.
    jobOptions.sourceModelId.clear();

    const auto copy = ensurePrivateSourceCopy (host.clientStateFolder(),
                                               clip.sha256,
                                               bytes,
                                               "Cannot prepare a private source copy.",
                                               "The source copy could not be saved.");
    if (copy.failed())
        return juce::Result::fail (copy.getErrorMessage());
    jobSource = clip;
    jobSource.file = copy.value();
    return juce::Result::ok();
}
} // namespace marrowick
