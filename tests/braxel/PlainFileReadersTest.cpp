// Every reader of a file the program did not just write, given each kind of special file where it
// expects a plain one: it answers (no pipe holds it, no endless or huge file is read to its end)
// and refuses what it found, and nothing it refused is copied aside.

#include "audio/ClipPitchTime.h"
#include "audio/MediaImport.h"
#include "audio/MediaLoad.h"
#include "audio/RenderProvenance.h"
#include "braxel/WaveformCache.h"
#include "braxel/workbench/QuickStartMarker.h"
#include "core/ContentId.h"
#include "core/FileHelpers.h"
#include "core/WavChecks.h"
#include "model/ProjectPackage.h"
#include "platform/DurableFiles.h"
#include "session/GenerationSourceAnalysis.h"
#include "session/SavedSession.h"
#include "session/SoundCache.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// Sixty-four hex digits, the length of a SHA-256 in hex, so it can stand both as a digest and as
// the file name that the content-addressed cases build from it.
const juce::String someId = juce::String::repeatedString ("ab", 32);

// One row of the table. The test puts the special file at root/path and then calls readAndCheck
// with both, so a row needs no setup code of its own.
struct Reader
{
    const char* name;
    juce::String path; // where the special file goes, inside the case's folder
    // Holds the expectations as well as the call, because each reader refuses in its own way:
    // false, an empty string, a null pointer, a failed result or an untouched default.
    std::function<void (const juce::File& root, const juce::File& file)> readAndCheck;
};

// Describes one second of mono sound, 48000 frames at 48000 Hz, under a path relative to the
// package folder. Fields are filled in so that the record looks like that of an ordinary local
// asset.
lab::Asset assetAt (const juce::String& path)
{
    lab::Asset asset;
    asset.path = path;
    asset.kind = "local";
    asset.sourceName = "input.wav";
    asset.sha256 = someId;
    asset.sampleRate = 48000;
    asset.channels = 1;
    asset.frames = 48000;
    return asset;
}

// Looks at direct children only, and counts folders too, since what gets copied aside need not be
// a plain file.
int countCopiesAside (const juce::File& folder)
{
    return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "project.json.unreadable-*");
}

// The list is built on the first call and then shared by reference. That call comes from a running
// test, after someId has been initialised, so the paths joined with it are complete.
const std::vector<Reader>& readers()
{
    static const std::vector<Reader> list = {
        { "readWholeFile", "file.json", [] (const juce::File&, const juce::File& file) {
             // The limit is 1 << 20, which is 1048576 bytes.
             juce::MemoryBlock bytes;
             EXPECT_FALSE (platform::readWholeFile (file, bytes, 1 << 20));
         } },
        { "copyToNewFile", "file.wav", [] (const juce::File& root, const juce::File& file) {
             // The copy would land beside the source in the case's folder. Returning false is not
             // enough: the next line also requires that no started destination is left there.
             EXPECT_FALSE (platform::copyToNewFile (file, root.getChildFile ("copy.wav"), 1 << 20));
             EXPECT_FALSE (root.getChildFile ("copy.wav").exists());
         } },
        { "sha256OfFile", "file.wav", [] (const juce::File&, const juce::File& file) {
             EXPECT_EQ (sha256OfFile (file), "");
         } },
        { "openWavReader", "file.wav", [] (const juce::File&, const juce::File& file) {
             // Starts at the value for a good file, so the check for unreadable passes only if
             // openWavReader sets the layout itself on the failing path.
             WavLayout layout = WavLayout::sound;
             EXPECT_EQ (openWavReader (file, &layout), nullptr);
             EXPECT_EQ (layout, WavLayout::unreadable);
         } },
        { "commitContentAddressed", "source.wav", [] (const juce::File& root, const juce::File& file) {
             // The source is offered under an id as if its content matched it. Neither the answer
             // nor the assets folder may show it as stored.
             EXPECT_FALSE (commitContentAddressed (file, root.getChildFile ("assets/" + someId + ".wav"), someId));
             EXPECT_FALSE (root.getChildFile ("assets/" + someId + ".wav").exists());
         } },
        { "quick-start marker", "state/quick-start-v1.txt", [] (const juce::File&, const juce::File& file) {
             QuickStartFlags flags;
             readQuickStartMarker (file, flags);
             EXPECT_FALSE (flags.pending || flags.completed);
         } },
        { "session.json", "state/session.json", [] (const juce::File&, const juce::File& file) {
             // The reader takes the state folder, not the file. A refusal shows as the prompt of a
             // default-built session, so nothing of the file has reached the session.
             const auto read = readSavedSession (file.getParentDirectory(), true);
             EXPECT_EQ (read.session.prompt, SavedSession().prompt);
         } },
        { "project.json", "Song.kestrap/project.json", [] (const juce::File&, const juce::File& file) {
             // Opening works on the package folder, hence the parent of project.json. The failure
             // must also leave no project.json.unreadable-* entry in that folder.
             EXPECT_TRUE (lab::openPackage (file.getParentDirectory()).failed());
             EXPECT_EQ (countCopiesAside (file.getParentDirectory()), 0);
         } },
        { "project asset", "Song.kestrap/assets/input.wav", [] (const juce::File&, const juce::File& file) {
             // Two steps up from Song.kestrap/assets/input.wav is the package, against which the
             // asset's relative path is resolved.
             const auto package = file.getParentDirectory().getParentDirectory();
             // Which refusal is given does not matter here; every status but loaded passes.
             EXPECT_NE (lab::loadProjectMedia (package, assetAt ("assets/input.wav"), 48000).status, lab::DecodeResult::loaded);
         } },
        { "pitch/time source", "Song.kestrap/assets/input.wav", [] (const juce::File&, const juce::File& file) {
             const auto package = file.getParentDirectory().getParentDirectory();
             lab::PitchTimeSettings settings;
             // A shift of 2 semitones asks for a changed sound rather than the source as it is.
             settings.pitchSemitones = 2.0;
             const auto render = lab::renderClipPitchTime (package, assetAt ("assets/input.wav"), 0, 1000, 48000, settings, nullptr, {});
             EXPECT_FALSE (render.ok);
         } },
        { "WAV import", "input.wav", [] (const juce::File& root, const juce::File& file) {
             EXPECT_FALSE (lab::importWav (file, root.getChildFile ("Song.kestrap")).ok);
         } },
        { "render sidecar", "render.wav.json", [] (const juce::File&, const juce::File& file) {
             EXPECT_TRUE (lab::readProvenanceSidecar (file).isVoid());
         } },
        { "sound cache", "state/cache/" + someId + ".wav", [] (const juce::File& root, const juce::File&) {
             // The file is found again from the state folder and the id, not taken from the second
             // argument. The row's path must therefore name the same place as soundCacheFile, or
             // the special file would not be the one verified.
             EXPECT_TRUE (verifyCachedAudio (soundCacheFile (root.getChildFile ("state"), someId), someId).failed());
         } },
        { "generation source", "source.wav", [] (const juce::File&, const juce::File& file) {
             EXPECT_TRUE (analyseSourceWav (file).failed());
         } },
        { "waveform cache", "state/cache/" + someId + ".wav", [] (const juce::File& root, const juce::File&) {
             // The thumbnail is also looked up by state folder and id, so this row depends on the
             // cache layout in its path. An empty list of peaks is the refusal.
             EXPECT_TRUE (WaveformCache::computeThumbnail (root.getChildFile ("state"), someId, {}).empty());
         } },
    };
    return list;
}

// Crosses each kind of special file with each reader, so a new row in readers() is tried against
// all kinds without further code.
TEST (PlainFileReaders, EveryReaderRefusesASpecialFileAndReturns)
{
    for (const auto& kind : qvtest::specialFileCases())
        for (const auto& reader : readers())
        {
            const auto what = juce::String (reader.name) + " on a " + kind.name;
            SCOPED_TRACE (what.toStdString());
            // Each pair gets its own folder, so a copy or asset left by one reader cannot change
            // what the next one finds.
            qvtest::TempDir temp;
            const auto file = temp / reader.path;
            // Without the special file in place the reader would only meet a missing file, so the
            // test stops here if it cannot be made.
            ASSERT_TRUE (qvtest::placeSpecialFile (kind.kind, file));
            // Opening a pipe that has no writer can block for good, so the call runs under a time
            // limit and is named by the same text as the trace.
            qvtest::finishesWithin (what, [&] { reader.readAndCheck (temp.file(), file); });
        }
}
} // namespace
