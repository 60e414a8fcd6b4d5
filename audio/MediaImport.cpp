#include "audio/MediaImport.h"

#include "core/WavChecks.h"
#include "core/AtomicWrite.h"
#include "core/ContentId.h"
#include "platform/PathRules.h"

namespace marrowick::lab
{
namespace
{
ImportResult failure (const juce::String& sentence)
{
    ImportResult result;
    result.error = sentence;
    return result;
}

// Opens the file and applies the header rules; a data chunk shorter than its header claims is
// refused as undecodable before anything is read from it.
juce::String openAccepted (const juce::File& file, std::unique_ptr<juce::AudioFormatReader>& reader)
{
    WavLayout layout;
    reader = openWavReader (file, &layout);
    if (layout == WavLayout::truncated)
        return "The WAV file could not be decoded.";
    return acceptWav (reader.get());
}

// Checks the copy in the project folder; on any sentence the copy is removed.
juce::String checkPart (const juce::File& part, const juce::String& hash)
{
    if (sha256OfFile (part) != hash)
        return "The source file changed while it was being added. Nothing was imported.";
    std::unique_ptr<juce::AudioFormatReader> reader;
    auto sentence = openAccepted (part, reader);
    if (sentence.isEmpty())
        sentence = verifyWavSamples (reader.get());
    return sentence;
}
} // namespace

ImportResult importWav (const juce::File& sourceFile, const juce::File& projectFolder)
{
    if (! sourceFile.existsAsFile() || ! sourceFile.getFileExtension().equalsIgnoreCase (".wav"))
        return failure ("Choose a WAV file.");
    const auto size = sourceFile.getSize();
    if (size <= 44 || size > maximumContentFileBytes)
        return failure ("The WAV file size is not supported.");
    {
        std::unique_ptr<juce::AudioFormatReader> reader;
        const auto sentence = openAccepted (sourceFile, reader);
        if (sentence.isNotEmpty())
            return failure (sentence);
    }
    const auto hash = sha256OfFile (sourceFile);
    if (! isContentId (hash)) // empty when the file could not be read
        return failure ("The WAV file could not be read.");

    const auto assets = projectFolder.getChildFile ("assets");
    if (! assets.createDirectory())
        return failure ("The project media folder could not be created.");

    const auto target = assets.getChildFile (hash + ".wav");
    const bool reused = target.existsAsFile() && sha256OfFile (target) == hash;
    if (! reused)
    {
        // Earlier versions copied through "<hash>.wav.part"; one a crash left behind goes.
        assets.getChildFile (hash + ".wav.part").deleteFile();
        AtomicWrite copy (target);
        const auto& part = copy.temporary();
        const int pathLength = part.getFullPathName().length();
        if (platform::isPathTooLong (part))
            return failure ("The project folder path is too long for Windows (" + juce::String (pathLength)
                            + " characters). Use a shorter LAB folder or project name.");
        if (! copy.copyFrom (sourceFile))
            return failure ("The sound could not be copied into the project (disk full or no write access?).");
        const auto sentence = checkPart (part, hash);
        if (sentence.isNotEmpty())
            return failure (sentence); // the copy removes its temporary
        // One atomic replace: a damaged or different file of that name is never missing in between.
        if (! copy.moveOverTarget (true))
            return failure ("The sound could not be stored in the project.");
    }

    auto reader = openWavReader (target);
    if (reader == nullptr)
        return failure ("The managed copy could not be read.");
    if (reused)
    {
        const auto sentence = verifyWavSamples (reader.get());
        if (sentence.isNotEmpty())
            return failure (sentence);
    }

    ImportResult result;
    result.ok = true;
    result.sha256 = hash;
    result.path = "assets/" + hash + ".wav";
    result.kind = "local";
    result.sourceName = sourceFile.getFileName();
    result.sampleRate = (int32_t) reader->sampleRate;
    result.channels = (int32_t) reader->numChannels;
    result.frames = reader->lengthInSamples;
    result.reused = reused;
    return result;
}
Asset assetRecordOf (const ImportResult& imported)
{
    Asset asset;
    asset.sha256 = imported.sha256;
    asset.path = imported.path;
    asset.kind = imported.kind;
    asset.sourceName = imported.sourceName;
    asset.artifactId = imported.artifactId;
    asset.sampleRate = imported.sampleRate;
    asset.channels = imported.channels;
    asset.frames = imported.frames;
    asset.extraProvenance = imported.extraProvenance;
    return asset;
}
} // namespace marrowick::lab
