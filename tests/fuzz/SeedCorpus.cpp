// Writes the seed inputs of every fuzz target, made with the tests' own fixtures and the project's
// writers, into <folder>/<target>/: fuzz-seeds <folder>

#include "support/WavCases.h"
#include "support/WavFixtures.h"
#include "engine/EngineInstallation.h"
#include "engine/EngineTestSupport.h"
#include "session/GenerationOptions.h"
#include "session/OptionDrafts.h"
#include "session/SavedSession.h"
#include "model/EditFixtures.h"
#include "core/JsonText.h"
#include "model/ProjectFixtures.h"
#include "session/SessionFixtures.h"
#include "standin/DiscoveryFile.h"
#include "support/TempDir.h"
#include "support/WavBytes.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstring>
#include <iostream>

using namespace marrowick;

namespace
{
// Set by main before any seeds are written; every seed path is resolved below it.
juce::File seedRoot;

// The other overloads end here. The target's name becomes the folder, and an existing seed of the
// same name is replaced. A failure throws, which main reports and turns into exit code 1.
void seed (const char* target, const juce::String& name, const void* data, size_t size)
{
    const auto file = seedRoot.getChildFile (target).getChildFile (name);
    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (data, size))
        throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());
}

void seed (const char* target, const juce::String& name, const juce::MemoryBlock& bytes)
{
    seed (target, name, bytes.getData(), bytes.getSize());
}

void seed (const char* target, const juce::String& name, const juce::String& text)
{
    // The byte count leaves out the terminating NUL, which the text readers would refuse.
    seed (target, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// For values that still have to be written as JSON. Text that is already JSON is passed as a
// juce::String and takes the overload above, so it is not quoted a second time.
void seed (const char* target, const juce::String& name, const juce::var& value)
{
    seed (target, name, writeJsonText (value, JsonLayout::singleLine));
}

juce::MemoryBlock bytesOf (const std::string& text) { return { text.data(), text.size() }; }

// A 24-bit file with the metadata chunks real recordings carry ("bext", "smpl", "inst", "cue ").
juce::MemoryBlock wavWithMetadata()
{
    // juce::Time counts months from 0, so the 0 here is January.
    auto metadata = juce::WavAudioFormat::createBWAVMetadata ("take 1", "Quorvane", "ref", juce::Time (2026, 0, 1, 12, 0), 0, "A=PCM");
    metadata.set ("NumSampleLoops", "1");
    metadata.set ("Loop0Type", "0");
    // The loop from 10 to 400 and the cue at 100 lie within the 800 frames written below.
    metadata.set ("Loop0Start", "10");
    metadata.set ("Loop0End", "400");
    metadata.set ("MidiUnityNote", "60");
    metadata.set ("LowNote", "0");
    metadata.set ("HighNote", "127");
    metadata.set ("NumCuePoints", "1");
    metadata.set ("Cue0Identifier", "1");
    metadata.set ("Cue0Offset", "100");
    juce::MemoryBlock block;
    juce::WavAudioFormat wav;
    // The writer takes over the stream, and the stream refers to block, so block has to outlive
    // the writer.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::MemoryOutputStream (block, false), 8000.0, 1, 24, metadata, 0));
    juce::AudioBuffer<float> buffer (1, 800);
    for (int i = 0; i < 800; ++i)
        buffer.setSample (0, i, 0.5f * std::sin ((float) i * 0.05f));
    writer->writeFromAudioSampleBuffer (buffer, 0, 800);
    // Destroying the writer completes the WAV header and closes the stream, which trims block to
    // the bytes written. Returning block before this could hand out an unfinished file.
    writer.reset();
    return block;
}

// Collects all WAV files first and then writes the whole set for each target that takes WAV bytes,
// so a file added to the list reaches all four.
void wavSeeds()
{
    std::vector<std::pair<juce::String, juce::MemoryBlock>> files;
    files.emplace_back ("float-mono.wav", bytesOf (qvtest::wavBytes (1, 2400, 0, 16000.0)));
    files.emplace_back ("float-stereo.wav", bytesOf (qvtest::wavBytes (2, 1000, 1, 8000.0)));
    files.emplace_back ("pcm16-stereo.wav", qvtest::toneWav (2, 22050, 1200));
    // One shape is changed from file to file. Whatever makes a file special is set back before the
    // next one, while the rate of 8000 stays to the end. A new case placed in between has to
    // restore what it changes.
    qvtest::WavShape shape;
    shape.sampleRate = 8000;
    shape.frames = 800;
    files.emplace_back ("pcm16-mono.wav", qvtest::makeWav (shape));
    {
        auto list = qvtest::wavChunk ("LIST", 4);
        // The four-byte body holds just the list type, so the chunk is a list without entries. The
        // copy needs the body size of 4 given above.
        std::memcpy (list.body.getData(), "INFO", 4);
        shape.chunksBefore = { list };
        files.emplace_back ("list-chunk.wav", qvtest::makeWav (shape));
        shape.chunksBefore.clear();
    }
    shape.dataBytesCut = 300;
    files.emplace_back ("cut-data.wav", qvtest::makeWav (shape));
    // Set back so that the next file differs only in its bits field.
    shape.dataBytesCut = 0;
    shape.bitsField = 12;
    files.emplace_back ("bits-12.wav", qvtest::makeWav (shape));
    shape.bitsField = 0;
    shape.floatSamples = true;
    shape.channels = 2;
    shape.frames = 500;
    // Puts one NaN at frame 250 of 500, in both channels because the channel argument is ignored.
    // The other samples are an ordinary 0.1.
    shape.sample = [] (juce::int64 f, int) { return f == 250 ? std::numeric_limits<float>::quiet_NaN() : 0.1f; };
    files.emplace_back ("nan-sample.wav", qvtest::makeWav (shape));
    files.emplace_back ("metadata-chunks.wav", wavWithMetadata());
    // Case names become file names, with each space or slash turned into a dash, since a slash
    // would start a subfolder. Names that differ only in those characters would overwrite each
    // other.
    for (auto cases : { qvtest::hostileWavCases(), qvtest::validEdgeWavCases() })
        for (auto& c : cases)
            files.emplace_back (juce::String (c.name).replaceCharacters (" /", "--") + ".wav", c.bytes);
    for (const char* target : { "WavChecksFuzz", "MediaImportFuzz", "MediaLoadFuzz", "SourceAnalysisFuzz" })
        for (const auto& [name, bytes] : files)
            seed (target, name, bytes);
}

// Fills many optional parts of a project, such as effects, fades, a render range and a selection,
// so that a fuzz run starts with input that already reaches the code reading them.
lab::Project sampleProject()
{
    using namespace lab::fixtures;
    auto project = makeProject (48000, 2);
    // The accented letter and the quotation marks make the writer handle non-ASCII text and JSON
    // escapes.
    project.title = juce::CharPointer_UTF8 ("Caf\xc3\xa9 \"night\"");
    project.tempoBpm = 123.5;
    project.hasTimeSignature = true;
    project.numerator = 7;
    project.denominator = 8;
    project.renderRange = lab::RenderRange { 480, 96000 };
    // Each asset is named by a letter that placeClip uses again below. The second has a rate of
    // 44100, unlike the project's 48000.
    addAsset (project, 'a', 48000, 96000);
    addAsset (project, 'b', 44100, 44100);
    placeClip (project, 0, 'a', 0, 0, 48000);
    placeClip (project, 1, 'b', 1000, 100, 44100);
    // The clip at index 0 exists only after the placeClip calls above.
    project.tracks[0].clips[0].fadeOutFrames = 4800;
    project.tracks[0].clips[0].fadeCurve = "equal-power";
    project.tracks[0].inserts = { modeltest::slotOf ("stereo-filter", 1), modeltest::slotOf ("delay", 2) };
    project.masterInserts = { modeltest::slotOf ("osken", 3) };
    project.masterEq.on = true;
    // Taken from the placed clip, so the selection names a clip that the project holds.
    project.uiState.selectedClipIds = { project.tracks[0].clips[0].clipId };
    return project;
}

// Builds each value through the project's writers or the test fixtures and reuses it in later,
// larger ones: the options go into the draft, and both go into the session. A change to an early
// value therefore alters several seeds.
void jsonSeeds()
{
    const auto project = sampleProject();
    const auto projectText = lab::writeProjectText (project, JsonLayout::multiLineLf);
    seed ("ProjectFileFuzz", "project.json", projectText);
    seed ("ProjectFileFuzz", "two-tracks.json", lab::writeProjectText (lab::fixtures::makeProject (44100, 2), JsonLayout::singleLine));
    seed ("StrictJsonFuzz", "project.json", projectText);

    const auto artifactId = juce::String (qvtest::sha256Hex ("seed"));
    auto artifact = qvtest::artifactRecord (artifactId, 2.5);
    seed ("ArtifactRecordFuzz", "artifact.json", artifact);
    // This points at the object that artifact itself refers to, so the properties set below appear
    // in artifact. The plain record had to be written before this.
    auto* extra = artifact.getDynamicObject();
    extra->setProperty ("postprocess", juce::JSON::parse (R"({"applied":[{"op":"prompt_tempo","params":{"bpm":120}}]})"));
    extra->setProperty ("measured", juce::JSON::parse (R"({"tempo":{"bpm":119.5}})"));
    extra->setProperty ("qc", juce::JSON::parse (R"({"flags":["clipping"]})"));
    extra->setProperty ("feedback", juce::JSON::parse (R"({"decision":"keep"})"));
    seed ("ArtifactRecordFuzz", "artifact-full.json", artifact);
    seed ("StrictJsonFuzz", "artifact.json", artifact);

    GenerationOptions options;
    seed ("GenerationOptionsFuzz", "defaults.json", writeGenerationOptions (options));
    // The same options object was just written with its defaults and is now filled in for the
    // second seed.
    options.operation = "inpaint";
    options.sampleClass = soundClasses()[0];
    options.sourcePath = "/tmp/source.wav";
    options.sourceSha256 = artifactId;
    options.sourceModelId = "small-music";
    // The range from 0.5 to 1.5 seconds fits in the 2.0 seconds given to the source below.
    options.startSec = 0.5;
    options.endSec = 1.5;
    options.seed = 1234;
    options.bpm = 96.0;
    options.rootMidi = 60;
    options.beats = 8;
    options.loop = true;
    options.modelId = "small-music";
    options.trackType = "instrument";
    options.genres = "ambient, techno";
    seed ("GenerationOptionsFuzz", "inpaint.json", writeGenerationOptions (options));
    ModeDraft draft;
    draft.prompt = "deep kick";
    draft.options = options;
    seed ("GenerationOptionsFuzz", "draft.json", writeModeDraft (draft));
    GenerationSource source;
    source.artifactId = artifactId;
    source.sha256 = artifactId;
    source.title = "Kick";
    source.file = juce::File ("/tmp/source.wav");
    source.duration = 2.0;
    source.modelId = "small-sfx";
    seed ("GenerationOptionsFuzz", "source.json", writeGenerationSource (source));

    // The session as the client writes it.
    qvtest::TempDir folder;
    SavedSession session;
    session.prompt = "glass shatter";
    session.selectedId = artifactId;
    session.jobId = "job-1";
    session.jobState = "done";
    session.resultIds.add (artifactId);
    session.selectedMetadata = qvtest::artifactRecord (artifactId);
    session.options = options;
    session.source = source;
    session.modeDrafts = juce::JSON::parse (R"({"play":{"prompt":"loop","durationSec":8.0,"variants":2}})");
    session.playRecipe = draft;
    // Stops on a failed write, since the seed is read back from the file this call makes.
    if (const auto written = writeSavedSession (folder.file(), session, true); written.failed())
        throw std::runtime_error ("session: " + written.getErrorMessage().toStdString());
    juce::MemoryBlock sessionBytes;
    // Reads the file's bytes back instead of building the JSON here, so the seed has exactly the
    // layout the client stores.
    folder.file().getChildFile ("session.json").loadFileAsData (sessionBytes);
    seed ("SavedSessionFuzz", "session.json", sessionBytes);
    seed ("StrictJsonFuzz", "session.json", sessionBytes);
}

void engineSeeds()
{
    const auto engine = juce::File ("/tmp/OrvexEngine");
    auto connection = qvtest::runtimeConnectionObject (engine.getChildFile (orvex::launcherPath), juce::File ("/tmp/state"),
                                                       juce::File ("/tmp/Library"));
    seed ("RuntimeConnectionFuzz", "runtime.json", juce::var (connection.get()));
    // Extends the object that was just written, so the first seed lacks the identities and the
    // second has them beside the same base fields.
    connection->setProperty ("stateIdentity", "dev:1/ino:2");
    connection->setProperty ("libraryIdentity", "dev:1/ino:3");
    connection->setProperty ("sharedLibraryIdentity", "dev:1/ino:4");
    connection->setProperty ("sharedLibraryRoot", "/tmp/SharedLibrary");
    seed ("RuntimeConnectionFuzz", "runtime-identities.json", juce::var (connection.get()));

    // The configuration of the stand-in installation that this build made.
    juce::MemoryBlock config;
    if (! juce::File (QV_BINARY_DIR "/standin/installation").getChildFile (orvex::configPath).loadFileAsData (config))
        throw std::runtime_error ("the stand-in installation's configuration is missing");
    seed ("EngineConfigFuzz", "config.local.toml", config);
    seed ("LibraryRootFuzz", "config.local.toml", config);

    standin::DiscoveryRecord discovery;
    discovery.port = 43117;
    discovery.token = "a1b2c3d4e5f6";
    // A new random id on each run, so this seed's bytes differ from one run to the next.
    discovery.instanceId = juce::Uuid().toDashedString().toStdString();
    discovery.pid = 4242;
    discovery.codeHash = qvtest::sha256Hex ("code");
    seed ("DiscoveryRecordFuzz", "discovery.json", bytesOf (discovery.toJson()));

    // The first byte is the exit code; then the launcher's output as the stand-in prints it.
    const juce::String discoveryPath = "/tmp/local/" + juce::String (orvex::discoveryPath);
    // The NUL byte is built by count, because a string made from the literal would end before it.
    // The fuzz target takes the first byte modulo 4, so this seed gives exit code 0.
    seed ("LauncherReplyFuzz", "started.txt",
          bytesOf (std::string (1, '\0') + "{\"protocolVersion\":1,\"discovery\":\"" + discoveryPath.toStdString() + "\"}\n"));
    // Exit code 1, with the reply placed between plain log lines. One of those contains an opening
    // brace but no JSON, so a decoder cannot simply start at the first brace.
    seed ("LauncherReplyFuzz", "error.txt",
          bytesOf (std::string (1, '\1') + "orvex-standin launcher: starting\n[info] {not an object\n"
                   "{\"protocolVersion\":1,\"error\":{\"code\":\"ENGINE_START_FAILED\",\"message\":\"fault switch\"}}\n"
                   "orvex-standin launcher: done\n"));

    // The registry file is an object of keys, each holding an object of values. The raw pointers
    // are handed to a juce::var, which shares ownership by reference count, so nothing is deleted
    // by hand.
    auto* values = new juce::DynamicObject();
    values->setProperty (orvex::registryLauncherPath, engine.getChildFile (orvex::launcherPath).getFullPathName());
    values->setProperty (orvex::registryProtocolVersion, orvex::launcherProtocolVersion);
    auto* keys = new juce::DynamicObject();
    keys->setProperty (orvex::registryKey, juce::var (values));
    seed ("RegistryFuzz", "registry.json", juce::JSON::toString (juce::var (keys)));
}
} // namespace

// Returns 2 for wrong usage, 1 when a seed could not be made and 0 on success. Seeds written
// before a failure stay in the folder.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: fuzz-seeds <folder>\n";
        return 2;
    }
    // A relative argument is resolved against the working directory, while an absolute one is used
    // as it is.
    seedRoot = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    try
    {
        wavSeeds();
        jsonSeeds();
        engineSeeds();
    }
    catch (const std::exception& e)
    {
        std::cerr << "fuzz-seeds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
