// bench-deps: qv_model
// Writing, reading, saving and opening a large LAB project (200 tracks of 40 clips, inserts on every
// track), each beside the same document written and parsed by rapidjson in the same run, so the
// cost of project.json can be watched as projects grow; validating it, the check behind every edit;
// and validating one track of 40,000 crossfaded clips, where the overlap check dominates.
// Run with --benchmark_repetitions=N: after the table the minimum and median of each benchmark and
// each ratio to its rapidjson anchor are printed.
#include "model/EffectCatalogue.h"
#include "core/JsonText.h"
#include "model/ProjectFile.h"
#include "model/ProjectPackage.h"
#include "model/ProjectValidation.h"
#include "platform/DurableFiles.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

using namespace marrowick;
using namespace marrowick::lab;

namespace
{
// Pads n to twelve digits, so distinct non-negative numbers give distinct ids of a fixed shape:
// uuid (100) is 00000000-0000-4000-8000-000000000100. The same n gives the same id on every run,
// which keeps the documents repeatable.
juce::String uuid (int n) { return juce::String::formatted ("00000000-0000-4000-8000-%012d", n); }

// assetCount sounds shared by the 8000 clips (8000: every clip plays its own take).
Project largeProject (int assetCount)
{
    Project p;
    p.projectId = uuid (1);
    p.title = "Large";
    p.createdAt = p.updatedAt = "2026-12-31T00:00:00.000+00:00";
    p.projectSampleRate = 48000;
    p.tempoBpm = 120.0;
    // One counter numbers tracks, clips and inserts, so no two share an id. Each track takes 1 +
    // 40 + 3 numbers, so 200 tracks use 100 to 8899, clear of the project's own id 1.
    int next = 100;
    for (int a = 0; a < assetCount; ++a)
    {
        Asset asset;
        asset.sha256 = juce::String::toHexString (a + 1).paddedLeft ('0', 64);
        asset.path = "assets/" + asset.sha256 + ".wav";
        asset.kind = "local";
        asset.sourceName = "Sound " + juce::String (a);
        asset.sampleRate = 48000;
        asset.channels = 2;
        // Ten seconds at 48 kHz, so the clips' source range of 1000 to 49000 lies well inside each
        // sound.
        asset.frames = 480000;
        p.assets.push_back (asset);
    }
    const char* kinds[] = { "osken", "stereo-filter", "distortion", "chorus", "reverb", "delay" };
    for (int t = 0; t < 200; ++t)
    {
        Track track;
        track.trackId = uuid (next++);
        track.name = "Track " + juce::String (t + 1);
        track.gainDb = -0.1 * t;
        // The remainder runs from 0 to 20, so pan sweeps -1.0 to 1.0 in steps of 0.1 and then
        // starts again: t = 0 is -1.0, t = 10 is 0.0, t = 20 is 1.0.
        track.pan = (t % 21 - 10) / 10.0;
        for (int c = 0; c < 40; ++c)
        {
            Clip clip;
            clip.clipId = uuid (next++);
            // Numbers the clips 0 to 7999 across the whole project and wraps at assetCount, which
            // must be at least 1. With 50 sounds, track 1 clip 15 is number 55 and plays sound 5.
            clip.assetSha256 = p.assets[(size_t) ((t * 40 + c) % assetCount)].sha256;
            // Clips last 48000 frames but start 60000 apart, which leaves a gap of 12000 frames,
            // so no two clips on these tracks overlap.
            clip.timelineStartFrame = c * 60000;
            clip.sourceInFrame = 1000;
            clip.sourceOutFrame = 49000;
            // Equal to the source range, 49000 - 1000, so source and timeline lengths agree.
            clip.timelineDurationFrames = 48000;
            clip.fadeInFrames = 480;
            clip.fadeOutFrames = 960;
            clip.gainDb = -1.25;
            track.clips.push_back (clip);
        }
        for (int i = 0; i < 3; ++i)
        {
            InsertSlot slot;
            slot.instanceId = uuid (next++);
            // Rotates through the six kinds, so a track gets three different ones: track 0 has
            // osken, stereo-filter and distortion, while track 5 has delay, osken and
            // stereo-filter.
            slot.kind = kinds[(t + i) % 6];
            // The lookup result is dereferenced at once, so each name in kinds must be one the
            // catalogue knows.
            slot.parameters = findEffectType (slot.kind)->defaultParameters();
            track.inserts.push_back (slot);
        }
        p.tracks.push_back (track);
    }
    return p;
}

const Project& project()
{
    // Built on the first call and shared from then on by const reference. A benchmark that needs a
    // project it can change takes a copy.
    static const Project p = largeProject (50);
    return p;
}

const Project& projectWithOwnTakes()
{
    // 8000 is 200 tracks times 40 clips, so the clip number never wraps and no sound is used
    // twice. Changing either count in largeProject means changing this one too.
    static const Project p = largeProject (8000);
    return p;
}

constexpr juce::int64 maximumBytes = 512LL * 1024 * 1024;

const std::string& projectText()
{
    // The common source text: the rapidjson document is parsed from it, both read benchmarks parse
    // it and BM_OpenRapidJson puts it on disk, so each side handles the same content.
    static const std::string text = writeProjectText (project(), JsonLayout::multiLineLf).toStdString();
    return text;
}

// The same document as rapidjson holds it, for the anchors.
const rapidjson::Document& rapidDocument()
{
    // A rapidjson document cannot be copied, so the lambda hands it over by move. Its strings are
    // its own, because this kind of parse leaves the source text untouched.
    static const rapidjson::Document document = []
    {
        rapidjson::Document d;
        d.Parse<rapidjson::kParseFullPrecisionFlag> (projectText().data(), projectText().size());
        return d;
    }();
    return document;
}

void writeRapid (const rapidjson::Document& document, rapidjson::StringBuffer& buffer)
{
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer (buffer);
    // PrettyWriter indents by four spaces unless told otherwise, which would make the anchor write
    // a larger text.
    writer.SetIndent (' ', 2);
    document.Accept (writer);
}

// Full precision makes rapidjson round numbers correctly instead of taking its faster, less exact
// route. The same flag builds rapidDocument. Returns false on a parse error.
bool parseRapid (const char* text, size_t size, rapidjson::Document& document)
{
    document.Parse<rapidjson::kParseFullPrecisionFlag> (text, size);
    return ! document.HasParseError();
}

// A package folder holding the large project's media, for the disk benchmarks.
const juce::File& packageFolder()
{
    // Created on first use and shared by the four disk benchmarks; main deletes it once they have
    // run. The time in the name keeps a run from picking up a folder left by an earlier one.
    static const juce::File folder = []
    {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("qv-bench-project-" + juce::String (juce::Time::currentTimeMillis()) + ".kestrap");
        // Creates the package folder as well, since missing parents are made too. It has to come
        // before the loop, whose asset paths lie inside "assets".
        f.getChildFile ("assets").createDirectory();
        for (const auto& asset : project().assets)
            f.getChildFile (asset.path).replaceWithText ("media");
        return f;
    }();
    return folder;
}

void BM_WriteProjectText (benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state)
    {
        auto text = writeProjectText (project(), JsonLayout::multiLineLf);
        bytes = text.getNumBytesAsUTF8();
        benchmark::DoNotOptimize (text);
    }
    state.counters["file_bytes"] = (double) bytes;
    state.counters["file_MiB"] = (double) bytes / (1024.0 * 1024.0);
}

void BM_WriteRapidJson (benchmark::State& state)
{
    // Fetched before the loop, so parsing the document is not counted as writing. The buffer, by
    // contrast, is new in each iteration, so its growth is part of the measured time.
    const auto& document = rapidDocument();
    for (auto _ : state)
    {
        rapidjson::StringBuffer buffer;
        writeRapid (document, buffer);
        benchmark::DoNotOptimize (buffer.GetString());
    }
}

void BM_ReadProjectText (benchmark::State& state)
{
    const juce::String text (projectText());
    for (auto _ : state)
    {
        const auto doc = parseJsonText (text);
        // Carries a parse error over into the Outcome that readProject would return, so the one
        // check below covers both stages and doc.value() is not touched after a failed parse.
        const auto p = doc.wasOk() ? readProject (doc.value()) : Outcome<Project>::failure (doc.getErrorMessage());
        if (p.failed())
        {
            // SkipWithError marks the run as failed but does not leave the loop, hence the break.
            state.SkipWithError (p.getErrorMessage().toRawUTF8());
            break;
        }
        benchmark::DoNotOptimize (p.value());
    }
    state.counters["file_bytes"] = (double) text.getNumBytesAsUTF8();
}

void BM_ReadRapidJson (benchmark::State& state)
{
    const auto& text = projectText();
    for (auto _ : state)
    {
        rapidjson::Document document;
        if (! parseRapid (text.data(), text.size(), document))
        {
            state.SkipWithError ("rapidjson refused the text");
            break;
        }
        benchmark::DoNotOptimize (document);
    }
}

// A save that replaces an earlier version, as every save after the first does; the checkpoints
// it leaves are removed between iterations, untimed.
void BM_SaveToPackage (benchmark::State& state)
{
    const auto& folder = packageFolder();
    auto p = project();
    // An untimed first save, so that even the first timed one replaces an existing version.
    if (const auto saved = saveToPackage (p, folder); saved.failed())
    {
        state.SkipWithError (saved.getErrorMessage().toRawUTF8());
        return;
    }
    for (auto _ : state)
    {
        if (const auto saved = saveToPackage (p, folder); saved.failed())
        {
            state.SkipWithError (saved.getErrorMessage().toRawUTF8());
            break;
        }
        state.PauseTiming();
        folder.getChildFile ("checkpoints").deleteRecursively();
        state.ResumeTiming();
    }
}

// The anchor: the text written by rapidjson and taken through the save's durable steps: written
// flushed beside the file, read back and compared, and moved over the file with write-through.
void BM_SaveRapidJson (benchmark::State& state)
{
    const auto& document = rapidDocument();
    const auto target = packageFolder().getChildFile ("rapid.json");
    const auto temporary = packageFolder().getChildFile ("rapid.json.tmp");
    for (auto _ : state)
    {
        rapidjson::StringBuffer buffer;
        writeRapid (document, buffer);
        // Clears a temporary file left by an iteration that failed before its move.
        temporary.deleteFile();
        juce::MemoryBlock back;
        // The steps run in order and stop at the first failure, so the target is replaced after
        // the bytes read back have matched. Sizes are compared before memcmp, which would
        // otherwise read past the end of a shorter buffer.
        if (! platform::writeFileFlushed (temporary, buffer.GetString(), buffer.GetSize(), true)
            || ! platform::readWholeFile (temporary, back, maximumBytes) || back.getSize() != buffer.GetSize()
            || std::memcmp (back.getData(), buffer.GetString(), buffer.GetSize()) != 0
            || ! platform::moveFileWriteThrough (temporary, target, true))
        {
            state.SkipWithError ("the rapidjson save failed");
            break;
        }
    }
}

void BM_OpenPackage (benchmark::State& state)
{
    const auto& folder = packageFolder();
    auto saved = project();
    // Saves its own package first, so the benchmark also works when a filter runs it alone.
    if (const auto written = saveToPackage (saved, folder); written.failed())
    {
        state.SkipWithError (written.getErrorMessage().toRawUTF8());
        return;
    }
    for (auto _ : state)
    {
        const auto p = openPackage (folder);
        if (p.failed())
        {
            state.SkipWithError (p.getErrorMessage().toRawUTF8());
            break;
        }
        benchmark::DoNotOptimize (p.value());
    }
}

void BM_OpenRapidJson (benchmark::State& state)
{
    const auto file = packageFolder().getChildFile ("rapid.json");
    // Written here rather than taken from BM_SaveRapidJson, so neither benchmark depends on the
    // other having run.
    file.replaceWithData (projectText().data(), projectText().size());
    for (auto _ : state)
    {
        juce::MemoryBlock bytes;
        rapidjson::Document document;
        if (! platform::readWholeFile (file, bytes, maximumBytes)
            || ! parseRapid (static_cast<const char*> (bytes.getData()), bytes.getSize(), document))
        {
            state.SkipWithError ("the rapidjson open failed");
            break;
        }
        benchmark::DoNotOptimize (document);
    }
}

// Validation runs on every structural edit, so its cost on a large project is watched too.
void BM_ValidateProject (benchmark::State& state)
{
    // 50 selects the shared sounds; another argument selects the project with a sound per clip.
    // Either is built here, before timing starts.
    const auto& p = state.range (0) == 50 ? project() : projectWithOwnTakes();
    for (auto _ : state)
    {
        if (const auto valid = validateProject (p); valid.failed())
        {
            state.SkipWithError (valid.getErrorMessage().toRawUTF8());
            break;
        }
    }
    state.counters["assets"] = (double) p.assets.size();
}

// One sound under 40,000 clips on one track, each crossfading with the next over 480 frames.
const Project& longTrackProject()
{
    static const Project p = []
    {
        auto project = largeProject (1);
        auto& track = project.tracks[0];
        track.clips.clear();
        for (int c = 0; c < 40000; ++c)
        {
            Clip clip;
            // Starts far above the numbers largeProject hands out, so the new clips cannot repeat
            // an id of the track or its inserts.
            clip.clipId = uuid (1000000 + c);
            clip.assetSha256 = project.assets[0].sha256;
            // 47520 is 48000 - 480, so clip 0 ends at 48000 while clip 1 starts at 47520, and the
            // overlap equals both fades. The product is computed as int: the last start, 39999 *
            // 47520 = 1,900,752,480, still fits, but beyond about 45,000 clips it would overflow.
            clip.timelineStartFrame = c * 47520;
            clip.sourceInFrame = 1000;
            clip.sourceOutFrame = 49000;
            clip.timelineDurationFrames = 48000;
            // The first clip has no predecessor to fade from.
            clip.fadeInFrames = c == 0 ? 0 : 480;
            clip.fadeOutFrames = 480;
            track.clips.push_back (clip);
        }
        project.tracks.resize (1);
        return project;
    }();
    return p;
}

void BM_ValidateLongTrack (benchmark::State& state)
{
    const auto& p = longTrackProject();
    for (auto _ : state)
    {
        if (const auto valid = validateProject (p); valid.failed())
        {
            state.SkipWithError (valid.getErrorMessage().toRawUTF8());
            break;
        }
    }
    state.counters["clips"] = (double) p.tracks[0].clips.size();
}

void BM_SingleLineCanonicalText (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (writeProjectText (project(), JsonLayout::singleLine));
}

// Collects the time of every repetition (aggregates left out) so minimum, median and the ratios to
// the anchors can be printed after the table.
std::map<std::string, std::vector<double>> milliseconds;

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        // Prints the usual table; without this call the console would show the closing summary
        // alone.
        ConsoleReporter::ReportRuns (runs);
        // Times are keyed by run name, arguments included, so BM_ValidateProject/50 and
        // BM_ValidateProject/8000 stay apart. They are per iteration and in each benchmark's own
        // unit, so every registration below must keep kMillisecond for the summary to be right.
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && ! run.error_occurred && run.iterations > 0)
                milliseconds[run.run_name.str()].push_back (run.GetAdjustedRealTime()); // in the unit of the benchmark: ms
    }
};

double minimumOf (std::vector<double> v) { return v.empty() ? 0.0 : *std::min_element (v.begin(), v.end()); }

// Sorts its own copy, so the recorded times keep their order. An odd count gives the middle value,
// an even count the mean of the middle two: 4, 1, 3, 2 gives 2.5.
double medianOf (std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort (v.begin(), v.end());
    return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}
} // namespace

BENCHMARK (BM_WriteProjectText)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_WriteRapidJson)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReadProjectText)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReadRapidJson)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SaveToPackage)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SaveRapidJson)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_OpenPackage)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_OpenRapidJson)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SingleLineCanonicalText)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ValidateProject)->Arg (50)->Arg (8000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ValidateLongTrack)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    // Must wait until the benchmarks are done, as they share the folder. If a filter left out the
    // disk benchmarks, this call creates the folder and then removes it.
    packageFolder().deleteRecursively();

    std::printf ("\n%-34s %10s %10s %6s\n", "benchmark", "min ms", "median ms", "runs");
    for (const auto& [name, times] : milliseconds)
        std::printf ("%-34s %10.2f %10.2f %6zu\n", name.c_str(), minimumOf (times), medianOf (times), times.size());
    // These names must match the registered functions exactly, since they are the keys looked up
    // in milliseconds.
    const char* pairs[][2] = { { "BM_WriteProjectText", "BM_WriteRapidJson" }, { "BM_ReadProjectText", "BM_ReadRapidJson" },
                               { "BM_SaveToPackage", "BM_SaveRapidJson" }, { "BM_OpenPackage", "BM_OpenRapidJson" } };
    // A pair is left out when a filter dropped either side or the anchor's median is zero. Testing
    // count first also keeps operator[] from adding empty entries. Above 1 means slower than
    // rapidjson: 30 ms against 20 ms prints 1.50x. Adding 3 to the name skips "BM_".
    for (const auto& [ours, anchor] : pairs)
        if (milliseconds.count (ours) && milliseconds.count (anchor) && medianOf (milliseconds[anchor]) > 0)
            std::printf ("%-20s / rapidjson: %5.2fx (median), %5.2fx (min)\n", ours + 3, medianOf (milliseconds[ours]) / medianOf (milliseconds[anchor]),
                         minimumOf (milliseconds[ours]) / minimumOf (milliseconds[anchor]));
    // Adds the two medians and the two minimums, taken separately; it is not the median of paired
    // save and open runs.
    if (milliseconds.count ("BM_SaveToPackage") && milliseconds.count ("BM_OpenPackage"))
        std::printf ("save + open of the large project: %.1f ms (median), %.1f ms (min)\n",
                     medianOf (milliseconds["BM_SaveToPackage"]) + medianOf (milliseconds["BM_OpenPackage"]),
                     minimumOf (milliseconds["BM_SaveToPackage"]) + minimumOf (milliseconds["BM_OpenPackage"]));
    return 0;
}
