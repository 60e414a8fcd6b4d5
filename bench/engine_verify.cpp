// bench-deps: qv_engine
// Verification of an engine installation of 2,000 runtime files and 1 GiB of model files (the
// hashing of the model manifest's files and the runtime integrity check with its four workers),
// beside a plain `sha256sum` of the same files in the same run.

#include "engine/EngineFileChecks.h"
#include "engine/EngineVerification.h"
#include "engine/RuntimeFileList.h"
#include "engine/RuntimeIntegrity.h"
#include "platform/ChildProgram.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace marrowick;

namespace
{
constexpr int runtimeFiles = 2000;
constexpr int assetFiles = 16;
constexpr size_t assetBytes = (size_t) 64 << 20; // 16 x 64 MiB = 1 GiB

// The installation on disk and the values it must verify against. The constructor writes the files
// first and takes the digests from them afterwards, so files and expected values agree as long as
// nothing changes the folder in between.
struct Installation
{
    juce::File folder;
    juce::String manifestSha;
    int runtimeCount = 0;
    juce::String runtimeDigest;
    // Every file written, manifest included: 2,000 + 16 + 1 = 2,017 paths, the same set that
    // sha256sum is given and that totalBytes adds up.
    juce::Array<juce::File> files;
    juce::int64 totalBytes = 0;

    Installation()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("qv-engine-verify", "");
        // The fixed seed gives the same file sizes and contents on each run, so results of
        // different runs stay comparable.
        juce::Random random (1);
        folder.getChildFile ("qc").createDirectory(); // the three runtime folders must all exist
        folder.getChildFile ("launcher").createDirectory();
        for (int i = 0; i < runtimeFiles; ++i)
        {
            // Spreads the files over 40 folders of 50 each: number 83 becomes pkg3/mod83.py.
            const auto file = folder.getChildFile ("runtime/lib/pkg" + juce::String (i % 40) + "/mod" + juce::String (i) + ".py");
            file.getParentDirectory().createDirectory();
            // Sizes run from 512 to 16,895 bytes, since nextInt leaves out its upper bound.
            juce::MemoryBlock bytes ((size_t) (512 + random.nextInt (16384)));
            random.fillBitsRandomly (bytes.getData(), bytes.getSize());
            file.replaceWithData (bytes.getData(), bytes.getSize());
            files.add (file);
        }
        juce::Array<juce::var> entries;
        // One 64 MiB buffer serves all the model files; it is refilled for each, so no two share
        // contents or digest.
        juce::MemoryBlock block (assetBytes);
        for (int i = 0; i < assetFiles; ++i)
        {
            random.fillBitsRandomly (block.getData(), block.getSize());
            const auto file = folder.getChildFile ("assets/models/part" + juce::String (i) + ".bin");
            file.getParentDirectory().createDirectory();
            file.replaceWithData (block.getData(), block.getSize());
            files.add (file);
            auto entry = new juce::DynamicObject();
            // The manifest's paths are relative to the assets folder, not to the installation
            // folder.
            entry->setProperty ("path", "models/part" + juce::String (i) + ".bin");
            entry->setProperty ("sha256", fileSha256 (file, {}));
            entry->setProperty ("size", (juce::int64) block.getSize());
            entries.add (entry);
        }
        auto manifest = new juce::DynamicObject();
        manifest->setProperty ("files", entries);
        const auto manifestFile = folder.getChildFile ("assets/manifest.json");
        manifestFile.replaceWithText (juce::JSON::toString (juce::var (manifest)), false, false, "\n");
        files.add (manifestFile);
        // Hashed from the file as written, so it must come after replaceWithText.
        manifestSha = fileSha256 (manifestFile, {});

        // Count and digest come from the folder itself, so this has to follow the last runtime
        // file.
        RuntimeFileList list;
        collectRuntimeFiles (folder, {}, list);
        runtimeCount = (int) list.hashed.size();
        runtimeDigest = runtimeListDigest (list, {});
        for (const auto& f : files)
            totalBytes += f.getSize();
    }

    ~Installation() { folder.deleteRecursively(); }
};

// Returns the elapsed time whether or not the work succeeded; the caller must look at ok before
// using it.
double secondsOf (const std::function<bool()>& work, bool& ok)
{
    const auto start = std::chrono::steady_clock::now();
    ok = work();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

void BM_VerifyInstallationVsSha256sum (benchmark::State& state)
{
    // Static, so the files are written and hashed before the timed loop and only once per process;
    // the folder is deleted at normal exit.
    static Installation installation;
    platform::ChildProgramRequest sha256sum;
    sha256sum.arguments = { "/usr/bin/sha256sum" };
    for (const auto& f : installation.files)
        sha256sum.arguments.push_back (f.getFullPathName().toStdString());
    sha256sum.environment = platform::currentEnvironment();
    sha256sum.outputLimit = 1024;
    sha256sum.deadline = std::chrono::minutes (10);

    double verifySeconds = 0, sumSeconds = 0;
    for (auto _ : state)
    {
        bool verified = false, summed = false;
        // A failed model check skips the runtime check, leaving a time that covers only part of
        // the work; it is dropped below.
        const double v = secondsOf ([&] {
            return verifyModelAssets (installation.folder, {}, installation.manifestSha, assetFiles)
                   && verifyRuntimeIntegrity (installation.folder, {}, false, installation.runtimeCount,
                                              installation.runtimeDigest).wasOk();
        }, verified);
        const double s = secondsOf ([&] {
            const auto result = platform::runChildProgram (sha256sum);
            return result.finished && result.exitCode == 0;
        }, summed);
        if (! verified || ! summed)
        {
            state.SkipWithError (verified ? "sha256sum failed" : "verification failed");
            return;
        }
        // Only the verification counts as the benchmark's time; the sha256sum run shows up in the
        // counters alone.
        state.SetIterationTime (v);
        verifySeconds += v;
        sumSeconds += s;
    }
    const double mb = (double) installation.totalBytes / 1.0e6;
    const double n = (double) state.iterations();
    state.counters["verify_s"] = verifySeconds / n;
    state.counters["verify_MBps"] = mb * n / verifySeconds;
    state.counters["sha256sum_s"] = sumSeconds / n;
    state.counters["sha256sum_MBps"] = mb * n / sumSeconds;
    // Below 1 the verification is the faster: 3 s against 6 s in total gives 0.5.
    state.counters["verify_vs_sha256sum"] = verifySeconds / sumSeconds;
    state.SetBytesProcessed ((int64_t) installation.totalBytes * state.iterations());
}
} // namespace

BENCHMARK (BM_VerifyInstallationVsSha256sum)->UseManualTime()->Iterations (3)->Unit (benchmark::kMillisecond);
