// bench-deps: qv_core
// SHA-256 of a 256 MiB file: the project's sha256OfFile beside the framework's SHA256 and plain
// OpenSSL, in one run, as MB/s each and as ratios; and of the same bytes in memory through
// sha256Hex (libcrypto for a buffer this large) and through the program's own hasher.
#include "RunCounterReporter.h"

#include "core/ContentId.h"
#include "core/Sha256.h"

#include <benchmark/benchmark.h>
#include <juce_cryptography/juce_cryptography.h>
#include <openssl/evp.h>

#include <cstdio>

namespace
{
constexpr juce::int64 fileBytes = 256LL * 1024 * 1024;

// The file is built on the first call and the same File is returned from then on, so the file
// benchmarks all hash identical bytes. The millisecond time in the name keeps a new run from
// appending to a file left by an earlier one.
const juce::File& testFile()
{
    static const juce::File file = []
    {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("qv-bench-sha256-" + juce::String (juce::Time::currentTimeMillis()) + ".bin");
        juce::FileOutputStream out (f);
        // A fixed seed gives the same byte sequence in each run, so results from different runs
        // compare like with like.
        juce::Random random (1);
        juce::HeapBlock<char> block (1 << 20);
        // Written in 1 MiB blocks: 256 rounds of 1,048,576 bytes make the 268,435,456 of
        // fileBytes.
        for (juce::int64 written = 0; written < fileBytes; written += 1 << 20)
        {
            for (int i = 0; i < (1 << 20); ++i)
                block[i] = (char) random.nextInt (256);
            out.write (block, 1 << 20);
        }
        out.flush();
        return f;
    }();
    return file;
}

void record (benchmark::State& state)
{
    // One iteration hashes the whole file once. This total is what the library turns into
    // bytes_per_second, the counter main asks the reporter for.
    state.SetBytesProcessed (state.iterations() * fileBytes);
}

void projectSha256OfFile (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (marrowick::sha256OfFile (testFile()));
    record (state);
}

void juceSha256 (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (juce::SHA256 (testFile()).toHexString());
    record (state);
}

void openSslSha256 (benchmark::State& state)
{
    // Allocated once, outside the loop, so the passes reuse it.
    std::vector<char> buffer (1 << 20);
    for (auto _ : state)
    {
        std::FILE* f = std::fopen (testFile().getFullPathName().toRawUTF8(), "rb");
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_DigestInit_ex (context, EVP_sha256(), nullptr);
        // A short read passes on only the bytes it got, and a read of zero ends the loop.
        for (size_t got; (got = std::fread (buffer.data(), 1, buffer.size(), f)) > 0;)
            EVP_DigestUpdate (context, buffer.data(), got);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex (context, digest, &length);
        EVP_MD_CTX_free (context);
        std::fclose (f);
        benchmark::DoNotOptimize (digest);
    }
    record (state);
}

// Reads the file into memory on first use and keeps the block until exit, so the in-memory
// benchmarks do no disk reads once it is loaded.
const juce::MemoryBlock& testBytes()
{
    static const juce::MemoryBlock bytes = []
    {
        juce::MemoryBlock b;
        testFile().loadFileAsData (b);
        return b;
    }();
    return bytes;
}

void projectSha256HexInMemory (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (marrowick::sha256Hex (testBytes().getData(), testBytes().getSize()));
    record (state);
}

// The program's own FIPS code over the same bytes, for scale.
void projectSha256HasherInMemory (benchmark::State& state)
{
    marrowick::Sha256 hasher;
    for (auto _ : state)
    {
        hasher.update (testBytes().getData(), testBytes().getSize());
        benchmark::DoNotOptimize (hasher.finishHex());
    }
    record (state);
}

// main looks rates up by these function names as strings, so renaming a benchmark means changing
// the string there too.
BENCHMARK (projectSha256OfFile)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (juceSha256)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (openSslSha256)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (projectSha256HexInMemory)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (projectSha256HasherInMemory)->Unit (benchmark::kMillisecond)->MinTime (2.0);

} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    // MB here is a million bytes: a pass of 0.5 s over the 268,435,456 bytes is about 536.9 MB/s.
    benchreport::RunCounterReporter reporter ("bytes_per_second", 1.0e6);  // in MB/s
    benchmark::RunSpecifiedBenchmarks (&reporter);
    // Must follow the run, because the file benchmarks open the file again in each pass.
    testFile().deleteFile();
    for (const auto& [name, rate] : reporter.values)
        std::printf ("%-34s %9.1f MB/s\n", name.c_str(), rate);
    const auto rate = [&] (const char* name) { return reporter.valueOf (name); };
    // Both divisors are checked before dividing. A ratio above 1 means the project's function was
    // faster: 1500 against 500 MB/s prints 3.00x.
    if (rate ("juceSha256") > 0 && rate ("openSslSha256") > 0)
        std::printf ("sha256OfFile / JUCE SHA256: %.2fx   sha256OfFile / OpenSSL: %.2fx\n",
                     rate ("projectSha256OfFile") / rate ("juceSha256"), rate ("projectSha256OfFile") / rate ("openSslSha256"));
    if (rate ("projectSha256HasherInMemory") > 0)
        std::printf ("sha256Hex / own hasher (in memory): %.2fx\n", rate ("projectSha256HexInMemory") / rate ("projectSha256HasherInMemory"));
    return 0;
}
