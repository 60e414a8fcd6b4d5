// Every reader of a file the program did not write itself, on whatever stands at its path: the
// input's first byte picks a special file (a FIFO, a link to /dev/zero, a folder, a 3 GiB sparse
// file) or a plain file holding the rest of the input, its second byte the reader. A reader that
// blocks or reads without end shows as a time-out.

#include "FuzzInput.h"

#include "audio/ClipPitchTime.h"
#include "audio/MediaImport.h"
#include "audio/MediaLoad.h"
#include "audio/RenderProvenance.h"
#include "braxel/WaveformCache.h"
#include "braxel/workbench/QuickStartMarker.h"
#include "core/FileHelpers.h"
#include "model/ProjectPackage.h"
#include "session/GenerationSourceAnalysis.h"
#include "session/SavedSession.h"
#include "session/SoundCache.h"
#include "support/SpecialFiles.h"

#include <array>
#include <cstdlib>
#include <functional>

namespace
{
using namespace marrowick;

const juce::String id = juce::String::repeatedString ("ab", 32);

// Only the path and content id matter: every reader refuses the file at its hash check at the latest.
lab::Asset inputAsset()
{
    lab::Asset asset;
    asset.path = "assets/input.wav";
    asset.sha256 = id;
    return asset;
}

struct Reader
{
    const char* path; // inside the scratch folder
    std::function<void (const juce::File& root, const juce::File& file)> read;
};

const std::array<Reader, 11>& readers()
{
    static const std::array<Reader, 11> list { {
        { "state/quick-start-v1.txt", [] (const juce::File&, const juce::File& f) { QuickStartFlags flags; readQuickStartMarker (f, flags); } },
        { "state/session.json", [] (const juce::File&, const juce::File& f) { (void) readSavedSession (f.getParentDirectory(), true); } },
        { "Song.kestrap/project.json", [] (const juce::File&, const juce::File& f) { (void) lab::openPackage (f.getParentDirectory()); } },
        { "Song.kestrap/assets/input.wav", [] (const juce::File& root, const juce::File&) {
             (void) lab::loadProjectMedia (root.getChildFile ("Song.kestrap"), inputAsset(), 48000);
         } },
        { "Song.kestrap/assets/input.wav", [] (const juce::File& root, const juce::File&) {
             lab::PitchTimeSettings settings;
             settings.pitchSemitones = 3.0;
             (void) lab::renderClipPitchTime (root.getChildFile ("Song.kestrap"), inputAsset(), 0, 4800, 48000, settings, nullptr, {});
         } },
        { "input.wav", [] (const juce::File& root, const juce::File& f) { (void) lab::importWav (f, root.getChildFile ("Song.kestrap")); } },
        { "input.wav", [] (const juce::File& root, const juce::File& f) {
             (void) commitContentAddressed (f, root.getChildFile ("Song.kestrap/assets/" + id + ".wav"), id);
         } },
        { "render.wav.json", [] (const juce::File&, const juce::File& f) { (void) lab::readProvenanceSidecar (f); } },
        { "state/cache/abababababababababababababababababababababababababababababababab.wav",
          [] (const juce::File& root, const juce::File&) { (void) verifyCachedAudio (soundCacheFile (root.getChildFile ("state"), id), id); } },
        { "state/cache/abababababababababababababababababababababababababababababababab.wav",
          [] (const juce::File& root, const juce::File&) { (void) WaveformCache::computeThumbnail (root.getChildFile ("state"), id, {}); } },
        { "source.wav", [] (const juce::File&, const juce::File& f) { (void) analyseSourceWav (f); } },
    } };
    return list;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static const auto root = qvfuzz::scratchFolder().getChildFile ("special");
    const auto& reader = readers()[data[1] % readers().size()];
    const auto file = root.getChildFile (reader.path);
    const auto& kinds = qvtest::specialFileCases();
    const auto pick = (size_t) data[0] % (kinds.size() + 1);
    // What an earlier input's reader made (copies, moved-aside files) goes with it.
    root.deleteRecursively();
    if (pick == kinds.size())
        qvfuzz::writeInput (qvfuzz::inputFile ("special/" + juce::String (reader.path)), data + 2, size - 2);
    else if (! qvtest::placeSpecialFile (kinds[pick].kind, file))
        std::abort();
    reader.read (root, file);
    return 0;
}
