// Jobs, artifacts, audio, keep, Library and bounce of the stand-in engine, used as a client uses them.
#include "StandinFixture.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <openssl/sha.h>

#include <atomic>
#include <thread>

namespace
{
using namespace std::chrono_literals;
using qvtest::EngineClient;
using qvtest::LaunchableInstallation;

// Gives the digest as lower-case hex without separators (the group size of 0 leaves out the
// spaces), which is the form the engine uses for artifact ids. The tests can therefore compare the
// result with an id directly.
std::string sha256 (const std::string& bytes)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256 ((const unsigned char*) bytes.data(), bytes.size(), digest);
    return juce::String::toHexString (digest, SHA256_DIGEST_LENGTH, 0).toStdString();
}

// Writes n in hex, padded with zeros to 32 digits, so 10 becomes thirty zeros followed by "0a". A
// repeated id is answered with the job already made, so each new job on one engine needs its own
// n.
std::string requestId (int n)
{
    return juce::String::toHexString (n).paddedLeft ('0', 32).toStdString();
}

// Builds a complete, valid request that the tests then change one property at a time. The prompt
// is spliced into the JSON text as it is, so it must hold no quotes or backslashes. The seed is
// fixed at 42, so two calls that differ only in n ask for the same sound. The returned var shares
// its object by reference, so edits through getDynamicObject() change the request itself.
juce::var textRequest (int n, const char* prompt = "dark kick", int variants = 1, double seconds = 1.0)
{
    return juce::JSON::parse (juce::String (R"({"schema":"marrowick.generation_request.v1","requestId":")") + requestId (n)
                              + R"(","prompt":")" + prompt + R"(","sampleClass":null,"variants":)" + juce::String (variants)
                              + R"(,"seed":42,"root":null,"tempo":null,"loop":false,"route":"neural",)"
                                R"("model":{"adapterId":"full-v1","strength":0.75},"output":{"sampleRate":44100,"bitDepth":"f32","channels":2},)"
                                R"("postprocess":{"trim":false,"fade":true,"normalize":"peak","pitchCorrect":false,"loopRepair":false},)"
                                R"("durationSec":)" + juce::String (seconds) + "}");
}

juce::var audioRequest (int n, const juce::String& audioInput)
{
    // Starts from the text request, so every other field stays valid. Only n and the audioInput
    // object differ between callers.
    auto request = textRequest (n, "glass texture", 1);
    // No duration is sent with a source: the length of the result then follows from the source or
    // its region, as the frame counts in the audio mode test show.
    request.getDynamicObject()->removeProperty ("durationSec");
    request.getDynamicObject()->setProperty ("audioInput", juce::JSON::parse (audioInput));
    return request;
}

// Reads the whole file as raw bytes for hashing or decoding. The size is passed to the string
// explicitly because audio data contains zero bytes, which would otherwise end it early.
std::string fileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return std::string ((const char*) block.getData(), block.getSize());
}

// Format and samples of a decoded WAV. The defaults are also what a failed decode returns, so a
// check on rate, channels or frame count fails for bytes that are no WAV.
struct Decoded
{
    double sampleRate = 0;
    int channels = 0;
    int bits = 0;
    bool isFloat = false;
    juce::AudioBuffer<float> audio;
};

Decoded decode (const std::string& bytes)
{
    Decoded d;
    juce::WavAudioFormat format;
    // The stream reads straight from bytes without a copy, so bytes must outlive the reader, which
    // holds here because the reader ends with this function. The reader owns the stream, and the
    // true argument has it deleted if no reader can be made.
    std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (new juce::MemoryInputStream (bytes.data(), bytes.size(), false), true));
    if (reader == nullptr)
        return d;
    d.sampleRate = reader->sampleRate;
    d.channels = (int) reader->numChannels;
    d.bits = (int) reader->bitsPerSample;
    d.isFloat = reader->usesFloatingPointData;
    // The buffer must have its full size before the read, which fills existing space and does not
    // grow it.
    d.audio.setSize (d.channels, (int) reader->lengthInSamples);
    reader->read (&d.audio, 0, (int) reader->lengthInSamples, 0, true, true);
    return d;
}

// A 44.1 kHz float stereo WAV written by the framework, as a user's file or a LAB clip export.
juce::File writeSource (const juce::File& file, double seconds, double rate = 44100.0)
{
    // The frame count is cut to a whole number: 2.0 s at 44100 Hz gives 88200 frames, and 1.0 s at
    // 48000 Hz gives 48000.
    juce::AudioBuffer<float> audio (2, (int) (seconds * rate));
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        // The channels differ in level and pitch, so a result with swapped or merged channels does
        // not match the source.
        audio.setSample (0, i, 0.5f * (float) std::sin (i * 0.01));
        audio.setSample (1, i, 0.4f * (float) std::sin (i * 0.013));
    }
    juce::WavAudioFormat format;
    // The stream appends to a file that already exists, so each call needs a name not yet used in
    // its folder. The writer owns the stream and completes the file when it is destroyed at the
    // end of this function, so callers can read the file at once.
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::FileOutputStream (file), rate, 2, 32, {}, 0));
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    return file;
}

// A running engine with one leased client, started anew for each test. The client is declared
// after the installation and so is destroyed before it.
struct Generation
{
    LaunchableInstallation installation;
    std::unique_ptr<EngineClient> client;

    explicit Generation (const std::string& faults = "variantMs=20")
    {
        // The faults must be set before launch() to reach the engine at its start. Later changes
        // go through setSwitches(), or through a stop and a new launch.
        installation.faults = faults;
        // A constructor cannot use the ASSERT macros, so a failed launch throws, and the test ends
        // there as failed.
        if (installation.launch().exitCode != 0)
            throw std::runtime_error ("launcher failed");
        client = std::make_unique<EngineClient> (installation.record());
        // The record exists only once the engine is launched, and the lease comes before the
        // requests the tests make.
        client->lease();
    }

    // Returns the raw reply so that tests can look at refusals and at missing replies. Tests that
    // just need a job use submitOk().
    httplib::Result submit (const juce::var& request) { return client->post ("/v1/jobs", juce::JSON::toString (request, true).toStdString()); }

    // Expects 202, which the engine also gives when a requestId is sent again for a job that
    // exists. A failed expectation is recorded but does not stop the test.
    std::string submitOk (const juce::var& request)
    {
        const auto result = submit (request);
        EXPECT_TRUE (result && result->status == 202) << (result ? result->body : "no reply");
        return EngineClient::json (result)["jobId"].toString().toStdString();
    }

    // Polls the job until it reaches one of the three final states, for at most 20 seconds. After
    // a timeout it returns the last reply seen, so callers must check the state themselves.
    juce::var waitEnded (const std::string& jobId)
    {
        juce::var job;
        qvtest::waitUntil ([&]
        {
            job = EngineClient::json (client->get ("/v1/jobs/" + jobId));
            const auto state = job["state"].toString();
            return state == "succeeded" || state == "failed" || state == "cancelled";
        }, 20000ms);
        return job;
    }

    // Returns an empty string for a missing reply or any status but 200. A digest or frame count
    // check on the result then fails.
    std::string audio (const juce::String& id)
    {
        const auto result = client->get ("/v1/artifacts/" + id.toStdString() + "/audio");
        return result && result->status == 200 ? result->body : std::string();
    }

    // Submits, waits for success and returns the artifact ids in the order the job lists them. The
    // calls run one after another, so two generate() calls never have their jobs in the queue
    // together.
    std::vector<std::string> generate (const juce::var& request)
    {
        const auto job = waitEnded (submitOk (request));
        EXPECT_EQ (job["state"].toString(), "succeeded") << juce::JSON::toString (job);
        std::vector<std::string> ids;
        for (const auto& id : *job["artifacts"].getArray())
            ids.push_back (id.toString().toStdString());
        return ids;
    }
};

TEST (StandinGeneration, VariantsAreVerifiedFloatStereoWavsNamedByTheirDigest)
{
    Generation g;
    for (const int variants : { 1, 4 })
    {
        // The variant count also serves as the request number, which gives the two rounds
        // different request ids.
        const auto ids = g.generate (textRequest (variants, "dark kick", variants, 1.5));
        ASSERT_EQ ((int) ids.size(), variants);
        // An id is the digest of the audio, so ids that differ mean sounds that differ. The set
        // drops repeats, and its size must still equal the number of variants.
        std::set<std::string> distinct (ids.begin(), ids.end());
        EXPECT_EQ ((int) distinct.size(), variants);
        for (const auto& id : ids)
        {
            const auto record = EngineClient::json (g.client->get ("/v1/artifacts/" + id));
            EXPECT_EQ (record["artifactId"].toString().toStdString(), id);
            EXPECT_EQ (record["files"]["final"]["sha256"].toString().toStdString(), id);
            EXPECT_DOUBLE_EQ ((double) record["audio"]["durationSec"], 1.5);
            EXPECT_EQ (record["generation"]["backend"].toString(), "orvex-small");
            // The request leaves sampleClass null, so the engine has to find "kick" from the
            // prompt "dark kick". The suggested name then starts with the class, followed by the
            // words of the prompt.
            EXPECT_EQ (record["sampleClass"].toString(), "kick");
            EXPECT_TRUE (record["naming"]["suggestedName"].toString().startsWith ("kick_dark_kick_"));
            const auto bytes = g.audio (id);
            // Hashing the downloaded bytes ties the id to what a client really receives, not just
            // to the digest the record states.
            EXPECT_EQ (sha256 (bytes), id);
            const auto d = decode (bytes);
            EXPECT_EQ (d.sampleRate, 44100.0);
            EXPECT_EQ (d.channels, 2);
            EXPECT_EQ (d.bits, 32);
            EXPECT_TRUE (d.isFloat);
            // 1.5 s at 44100 Hz is 66150 frames.
            EXPECT_EQ (d.audio.getNumSamples(), 66150);
            EXPECT_GT (d.audio.getMagnitude (0, d.audio.getNumSamples()), 0.5f);
        }
    }
    // The same request and seed give the same sound.
    EXPECT_EQ (g.generate (textRequest (10, "dark kick", 1, 1.5)), g.generate (textRequest (11, "dark kick", 1, 1.5)));
}

// With a locked seed and a fixed class, each prompt's job returns a sound of its own whose record
// names that prompt.
TEST (StandinGeneration, EachPromptGetsItsOwnSoundAndRecordAtALockedSeedAndClass)
{
    Generation g;
    // Collects the ids over all cases. An insert that adds nothing means that an earlier prompt
    // already returned the same sound.
    std::set<std::string> all;
    int n = 20;
    struct Case
    {
        const char* prompt;
        const char* name; // its first three words
    };
    // The first and third prompts differ in one final letter, beyond the three words used in the
    // name. Both names start with "pad_rain_on_tin_", yet the sounds must differ.
    for (const auto [prompt, name] : { Case { "rain on tin roof", "pad_rain_on_tin_" }, Case { "wind through pines", "pad_wind_through_pines_" },
                                       Case { "rain on tin roofs", "pad_rain_on_tin_" } })
    {
        SCOPED_TRACE (prompt);
        auto request = textRequest (n++, prompt);
        request.getDynamicObject()->setProperty ("sampleClass", "pad");
        const auto ids = g.generate (request);
        ASSERT_EQ (ids.size(), 1u);
        EXPECT_TRUE (all.insert (ids[0]).second) << "a sound no other prompt returned";
        const auto record = EngineClient::json (g.client->get ("/v1/artifacts/" + ids[0]));
        EXPECT_EQ (record["generation"]["prompt"].toString(), prompt);
        EXPECT_EQ ((int) record["generation"]["seed"], 42);
        EXPECT_EQ (record["sampleClass"].toString(), "pad");
        EXPECT_TRUE (record["naming"]["suggestedName"].toString().startsWith (name)) << record["naming"]["suggestedName"].toString();
    }
}

TEST (StandinGeneration, JobsRunInTurnAndReportProgress)
{
    // The first job waits after its first variant until the switch is cleared.
    Generation g ("variantMs=20,holdAfterVariant=1");
    // Three variants with a hold after the first leave the first job unfinished for as long as the
    // test needs, so the second has to wait its turn.
    const auto first = g.submitOk (textRequest (1, "pad", 3));
    const auto second = g.submitOk (textRequest (2, "pad", 1));
    EXPECT_EQ (EngineClient::json (g.client->get ("/v1/jobs/" + second))["state"].toString(), "queued");
    juce::var job;
    // The lambda stores each reply in job, so after the wait job holds the state as it was with
    // one variant done.
    ASSERT_TRUE (qvtest::waitUntil ([&]
    {
        job = EngineClient::json (g.client->get ("/v1/jobs/" + first));
        return (int) job["variantsDone"] == 1;
    }, 5000ms));
    // Asked again after the first job has made progress: a finished variant must not let the next
    // job in.
    EXPECT_EQ (EngineClient::json (g.client->get ("/v1/jobs/" + second))["state"].toString(), "queued");
    // A null value clears a switch. Without this the first job would stay held and the second
    // would never start.
    ASSERT_TRUE (g.client->setSwitches (R"({"holdAfterVariant":null})"));
    // These checks read the reply saved before the hold was lifted, so it does not matter how far
    // the job has come since.
    EXPECT_EQ (job["state"].toString(), "running");
    EXPECT_EQ ((int) job["variantsTotal"], 3);
    EXPECT_EQ (job["artifacts"].size(), 1);
    EXPECT_EQ (job["requestId"].toString().toStdString(), requestId (1));
    EXPECT_EQ (g.waitEnded (second)["state"].toString(), "succeeded");

    // A repeated requestId answers with the job already made.
    EXPECT_EQ (EngineClient::json (g.submit (textRequest (1, "pad", 3)))["jobId"].toString().toStdString(), first);
    // An unknown job id is answered with 404, which is also how a client learns that a job is
    // lost.
    EXPECT_EQ (g.client->get ("/v1/jobs/job_unknown")->status, 404);
}

TEST (StandinGeneration, AFixedLoopLastsExactlyItsBeats)
{
    Generation g;
    auto request = textRequest (1, "drum loop", 1, 4.0);
    // 8 beats at 128 bpm last 8 * 60 / 128 = 3.75 s, which is 165375 frames at 44100 Hz. The
    // duration set below agrees with this and replaces the 4.0 s given above.
    request.getDynamicObject()->setProperty ("tempo", juce::JSON::parse (R"({"bpm":128,"beats":8})"));
    request.getDynamicObject()->setProperty ("loop", true);
    // The nested object is shared by reference, so setting a property on it changes the request
    // and not a copy.
    request["postprocess"].getDynamicObject()->setProperty ("fixedLoopLength", true);
    request.getDynamicObject()->setProperty ("durationSec", 3.75);
    const auto ids = g.generate (request);
    ASSERT_EQ (ids.size(), 1u);
    const auto record = EngineClient::json (g.client->get ("/v1/artifacts/" + ids[0]));
    EXPECT_EQ (decode (g.audio (ids[0])).audio.getNumSamples(), (int) std::lround (3.75 * 44100));
    EXPECT_EQ ((double) record["measured"]["tempo"]["bpm"], 128.0);
    // The engine lists its processing steps in order. Fitting the loop length must come last,
    // since a later step could change the length again.
    const auto applied = record["postprocess"]["applied"];
    EXPECT_EQ (applied[applied.size() - 1]["op"].toString(), "fixed_loop_length");
}

TEST (StandinGeneration, RefusesRequestsOutsideTheRules)
{
    Generation g;
    // One way to break a valid request, with the status and error code it must give. Each case
    // changes a single property, so the refusal can only come from that one.
    struct Case
    {
        const char* what;
        std::function<void (juce::DynamicObject&)> change;
        int status;
        const char* code;
    };
    const std::vector<Case> cases {
        { "schema", [] (auto& r) { r.setProperty ("schema", "other"); }, 400, "INVALID_REQUEST" },
        { "requestId", [] (auto& r) { r.setProperty ("requestId", "ABC"); }, 400, "INVALID_REQUEST" },
        { "variants", [] (auto& r) { r.setProperty ("variants", 5); }, 400, "INVALID_REQUEST" },
        { "duration", [] (auto& r) { r.setProperty ("durationSec", 0.05); }, 400, "INVALID_REQUEST" },
        { "prompt", [] (auto& r) { r.setProperty ("prompt", "   "); }, 400, "INVALID_REQUEST" },
        { "class", [] (auto& r) { r.setProperty ("sampleClass", "cowbell"); }, 400, "INVALID_REQUEST" },
        { "adapter", [] (auto& r) { r.setProperty ("model", juce::JSON::parse (R"({"adapterId":"nope","strength":1})")); }, 503, "BACKEND_UNAVAILABLE" },
        { "unknown source", [] (auto& r) { r.setProperty ("audioInput", juce::JSON::parse (R"({"mode":"variation","artifactId":")" + juce::String::repeatedString ("a", 64) + R"(","amount":0.5})")); }, 404, "NOT_FOUND" },
        { "missing file", [] (auto& r) { r.setProperty ("audioInput", juce::JSON::parse (R"({"mode":"variation","path":"/no/such.wav","amount":0.5})")); }, 404, "NOT_FOUND" },
        { "relative path", [] (auto& r) { r.setProperty ("audioInput", juce::JSON::parse (R"({"mode":"variation","path":"a.wav","amount":0.5})")); }, 400, "INVALID_REQUEST" },
    };
    // The numbers start at 101, and each case takes a new one, so no reply can be that of an
    // earlier request.
    int n = 100;
    for (const auto& c : cases)
    {
        auto request = textRequest (++n);
        c.change (*request.getDynamicObject());
        const auto result = g.submit (request);
        // Ends the test if there is no reply at all, because the lines below read from it.
        ASSERT_TRUE (result) << c.what;
        EXPECT_EQ (result->status, c.status) << c.what;
        EXPECT_EQ (EngineClient::json (result)["error"]["code"].toString(), c.code) << c.what;
    }
    // Integral numbers may come as 2.0.
    auto request = textRequest (++n);
    request.getDynamicObject()->setProperty ("variants", 2.0);
    EXPECT_EQ (g.submit (request)->status, 202);
}

TEST (StandinGeneration, AudioModesRespectTheSourceAndRegion)
{
    Generation g;
    const auto source = writeSource (g.installation.temp / "source.wav", 2.0);
    // The source is decoded with the same function as the results, so samples can be compared for
    // exact equality.
    const auto original = decode (fileBytes (source));
    const auto path = source.getFullPathName();

    // The region from 0.5 s to 1.0 s covers frames 22050 up to but not including 44100.
    const auto inpaint = g.generate (audioRequest (1, R"({"mode":"inpaint","path":")" + path + R"(","startSec":0.5,"endSec":1.0})"));
    ASSERT_EQ (inpaint.size(), 1u);
    const auto painted = decode (g.audio (inpaint[0])).audio;
    ASSERT_EQ (painted.getNumSamples(), 88200);
    int changedInside = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < painted.getNumSamples(); ++i)
        {
            // Compared without tolerance: outside the region the engine must pass the source
            // through bit for bit, with no gain change or fade.
            const auto same = painted.getSample (c, i) == original.audio.getSample (c, i);
            if (i < 22050 || i >= 44100)
                ASSERT_TRUE (same) << "frame " << i << " outside the region changed";
            else if (! same)
                ++changedInside;
        }
    // The region holds 22050 frames in 2 channels, so 44100 samples. More than 40000 must differ,
    // which leaves room for a few that happen to be equal.
    EXPECT_GT (changedInside, 40000);

    // The region starts at the end of the 2.0 s source and runs to 3.5 s, so the result has 154350
    // frames: the 88200 of the source and 66150 new ones.
    const auto continued = g.generate (audioRequest (2, R"({"mode":"inpaint","path":")" + path + R"(","startSec":2.0,"endSec":3.5,"operation":"continue"})"));
    const auto longer = decode (g.audio (continued[0])).audio;
    ASSERT_EQ (longer.getNumSamples(), (int) std::lround (3.5 * 44100));
    for (int i = 0; i < 88200; ++i)
        ASSERT_EQ (longer.getSample (0, i), original.audio.getSample (0, i)) << "frame " << i;
    // Looks at one second of the new part, starting 4410 frames (0.1 s) after the join, to show
    // that it holds sound and not silence.
    EXPECT_GT (longer.getMagnitude (88200 + 4410, 44100), 0.01f);

    // A variation of a sound the engine made keeps its length.
    const auto variation = g.generate (audioRequest (3, R"({"mode":"variation","artifactId":")" + juce::String (inpaint[0]) + R"(","amount":0.4})"));
    EXPECT_EQ (decode (g.audio (variation[0])).audio.getNumSamples(), 88200);
    EXPECT_NE (variation[0], inpaint[0]);
    // The record links back to the sound it was made from, by artifact id.
    EXPECT_EQ (EngineClient::json (g.client->get ("/v1/artifacts/" + variation[0]))["sourceArtifactId"].toString().toStdString(), inpaint[0]);

    // A LAB clip export at 48 kHz is read and resampled.
    const auto clip = writeSource (g.installation.temp / "clip48k.wav", 1.0, 48000.0);
    const auto fromClip = g.generate (audioRequest (4, R"({"mode":"variation","path":")" + clip.getFullPathName() + R"(","amount":0.2})"));
    // 48000 frames at 48 kHz last one second, so about 44100 frames at 44.1 kHz. The tolerance of
    // 2 allows for rounding in the resampler.
    EXPECT_NEAR (decode (g.audio (fromClip[0])).audio.getNumSamples(), 44100, 2);
}

TEST (StandinGeneration, TheQueueLimitAndCancel)
{
    // The first variant would take ten minutes: the first job runs until it is cancelled.
    Generation g ("variantMs=600000");
    std::vector<std::string> jobs;
    // Four jobs fill the engine: the running one counts toward the limit along with the three that
    // wait. The fifth submission is refused.
    for (int i = 0; i < 4; ++i)
        jobs.push_back (g.submitOk (textRequest (i + 1)));
    const auto full = g.submit (textRequest (9));
    EXPECT_EQ (full->status, 503);
    EXPECT_EQ (EngineClient::json (full)["error"]["code"].toString(), "QUEUE_FULL");

    // Cancelling the running job is only accepted here, and its end is waited for. It must stop in
    // the middle of its variant, since waitEnded() gives up long before the ten minutes are over.
    EXPECT_EQ (g.client->post ("/v1/jobs/" + jobs[0] + "/cancel")->status, 202);
    EXPECT_EQ (g.waitEnded (jobs[0])["state"].toString(), "cancelled");
    // This job is still waiting, because only the second can have moved up. A waiting job has no
    // work to stop, so the next request must already show it as cancelled.
    EXPECT_EQ (g.client->post ("/v1/jobs/" + jobs[3] + "/cancel")->status, 202);
    EXPECT_EQ (EngineClient::json (g.client->get ("/v1/jobs/" + jobs[3]))["state"].toString(), "cancelled");
    EXPECT_EQ (g.client->post ("/v1/jobs/" + jobs[3] + "/cancel")->status, 200) << "an ended job";
    EXPECT_EQ (g.client->post ("/v1/jobs/job_nothing/cancel")->status, 404);
}

TEST (StandinGeneration, SubmissionsAtOnceNeverOverfillTheQueue)
{
    // No job finishes while the submissions arrive: its first variant would take ten minutes.
    Generation g ("variantMs=600000");
    // Sources that take a while to read, so that the submissions overlap.
    const auto source = writeSource (g.installation.temp / "long48k.wav", 30.0, 48000.0);
    // Several threads add to these counts, hence the atomics. Whatever is not a 202 goes into
    // full, so the two always add up to the number of submissions.
    std::atomic<int> accepted { 0 }, full { 0 };
    std::vector<std::thread> submitters;
    // The loop variable is captured by value because it changes while the threads run. The rest is
    // captured by reference and must live until they are joined.
    for (int i = 0; i < 8; ++i)
        submitters.emplace_back ([&, i]
        {
            // Each thread has a client of its own but takes over the lease and session token of
            // the first, so all eight requests belong to one session.
            EngineClient own (g.installation.record());
            // Reading the long sources at once takes a while on a slow (sanitised) build.
            own.client.set_read_timeout (60, 0);
            own.leaseId = g.client->leaseId;
            own.sessionToken = g.client->sessionToken;
            // Every request has its own requestId. With a shared one the engine would answer with
            // the same job, and the limit would not be tested.
            const auto request = audioRequest (i + 1, R"({"mode":"variation","path":")" + source.getFullPathName() + R"(","amount":0.5})");
            const auto result = own.post ("/v1/jobs", juce::JSON::toString (request, true).toStdString());
            (result && result->status == 202 ? accepted : full) += 1;
        });
    // The threads must have ended before the counts are read and before the locals they refer to
    // go away.
    for (auto& t : submitters)
        t.join();
    // The limit has to hold at the moment a job is added. A check made only before the source is
    // read would let several submissions through together.
    EXPECT_EQ (accepted.load(), 4) << "queue_max of the installation";
    EXPECT_EQ (full.load(), 4);
}

TEST (StandinGeneration, JobFaultSwitches)
{
    Generation g ("variantMs=10");
    // The switches stay set until they are cleared, so most steps below clear the one before with
    // null in the same call that sets their own.
    ASSERT_TRUE (g.client->setSwitches (R"({"jobFail":"GPU_OUT_OF_MEMORY"})"));
    auto job = g.waitEnded (g.submitOk (textRequest (1)));
    EXPECT_EQ (job["state"].toString(), "failed");
    EXPECT_EQ (job["error"]["code"].toString(), "GPU_OUT_OF_MEMORY");

    // The job asks for four variants and fails after two. It must end as failed with its own error
    // code and still list the two finished artifacts.
    ASSERT_TRUE (g.client->setSwitches (R"({"jobFail":null,"jobFailAfter":"2","jobFailCode":"ENGINE_LOAD_FAILED"})"));
    job = g.waitEnded (g.submitOk (textRequest (2, "riser", 4)));
    EXPECT_EQ (job["state"].toString(), "failed");
    EXPECT_EQ (job["artifacts"].size(), 2) << "the job failed halfway";

    ASSERT_TRUE (g.client->setSwitches (R"({"jobFailAfter":null,"queueFull":"1"})"));
    EXPECT_EQ (g.submit (textRequest (3))->status, 503);

    // The submission itself succeeds, and the job then disappears, so the client sees a 202
    // followed by a 404.
    ASSERT_TRUE (g.client->setSwitches (R"({"queueFull":null,"jobLost":"1","times.jobLost":"1"})"));
    const auto lost = g.submitOk (textRequest (4));
    EXPECT_TRUE (qvtest::waitUntil ([&] { return g.client->get ("/v1/jobs/" + lost)->status == 404; }, 3000ms));

    // jobLost is not cleared here. With times.jobLost at 1 it is used up by the job above, and the
    // next one has to succeed.
    ASSERT_TRUE (g.client->setSwitches (R"({"audioMissing":"1"})"));
    const auto ids = g.generate (textRequest (5));
    EXPECT_EQ (g.client->get ("/v1/artifacts/" + ids[0])->status, 200);
    EXPECT_EQ (g.client->get ("/v1/artifacts/" + ids[0] + "/audio")->status, 404);

    // "cancelling" is not a final state, so waitEnded() would run into its time limit. The state
    // is read with a single request instead.
    ASSERT_TRUE (g.client->setSwitches (R"({"audioMissing":null,"jobState":"cancelling","jobIdLong":"1"})"));
    const auto longId = g.submitOk (textRequest (6));
    EXPECT_GT (longId.size(), 128u);
    EXPECT_EQ (EngineClient::json (g.client->get ("/v1/jobs/" + longId))["state"].toString(), "cancelling");
}

TEST (StandinGeneration, AudioDownloadFaults)
{
    Generation g;
    const auto id = g.generate (textRequest (1))[0];
    const auto path = "/v1/artifacts/" + id + "/audio";
    // The undisturbed download, which the faulty ones below are measured against.
    const auto good = g.client->get (path);
    EXPECT_EQ (good->get_header_value ("Content-Length"), std::to_string (good->body.size()));
    EXPECT_EQ (good->get_header_value ("Content-Type"), "audio/wav");

    // Without a Content-Length the client cannot check the size beforehand, but the body must
    // still arrive whole.
    ASSERT_TRUE (g.client->setSwitches (R"({"audioNoLength":"1"})"));
    const auto chunked = g.client->get (path);
    EXPECT_FALSE (chunked->has_header ("Content-Length"));
    EXPECT_EQ (chunked->body, good->body);

    ASSERT_TRUE (g.client->setSwitches (R"({"audioNoLength":null,"audioWrongBytes":"1"})"));
    // The reply looks normal here, and only hashing the body against the id shows that the bytes
    // are wrong.
    EXPECT_NE (sha256 (g.client->get (path)->body), id);

    ASSERT_TRUE (g.client->setSwitches (R"({"audioWrongBytes":null,"audioShort":"1"})"));
    const auto cut = g.client->get (path);
    // A download that breaks off may reach the client as no result or as a shorter body, so both
    // pass. The first test also keeps the second from reading a missing result.
    EXPECT_TRUE (! cut || cut->body.size() < good->body.size());
}

TEST (StandinGeneration, KeepPutsTheSoundIntoTheSharedLibrary)
{
    Generation g;
    const auto id = g.generate (textRequest (1))[0];
    EXPECT_EQ (g.client->get ("/v1/library")->status, 200);
    // A generated sound has a record and audio but is not in the Library until it is kept.
    EXPECT_EQ (EngineClient::json (g.client->get ("/v1/library"))["items"].size(), 0);

    const auto feedback = "/v1/artifacts/" + id + "/feedback";
    EXPECT_EQ (g.client->post (feedback, R"({"decision":"discard"})")->status, 400);
    const auto kept = g.client->post (feedback, R"({"decision":"keep"})");
    EXPECT_EQ (kept->status, 204);
    EXPECT_TRUE (kept->body.empty());
    EXPECT_EQ (EngineClient::json (g.client->get ("/v1/artifacts/" + id))["feedback"]["decision"].toString(), "keep");
    // Keeping is not repeatable: the second attempt gives 409 and a code of its own, which a
    // client can tell from a real failure.
    const auto again = g.client->post (feedback, R"({"decision":"keep"})");
    EXPECT_EQ (again->status, 409);
    EXPECT_EQ (EngineClient::json (again)["error"]["code"].toString(), "ARTIFACT_RETAINED");
    EXPECT_EQ (g.client->post ("/v1/artifacts/" + std::string (64, 'b') + "/feedback", R"({"decision":"keep"})")->status, 404);

    // The kept sound is a file in the shared library folder, named by its id. That is why it can
    // outlive the engine.
    EXPECT_TRUE (g.installation.library.getChildFile ("kept/" + juce::String (id) + ".wav").existsAsFile());
    // Another client of the same engine sees it, and so does the next engine.
    EngineClient other (g.installation.record());
    other.lease();
    const auto items = EngineClient::json (other.get ("/v1/library"))["items"];
    ASSERT_EQ (items.size(), 1);
    EXPECT_EQ (items[0]["artifactId"].toString().toStdString(), id);

    // The old client belongs to the stopped engine. After the launch a new client must be made
    // from the new record and take a lease of its own.
    g.installation.stopEngines();
    ASSERT_EQ (g.installation.launch().exitCode, 0);
    EngineClient next (g.installation.record());
    next.lease();
    EXPECT_EQ (EngineClient::json (next.get ("/v1/library"))["items"].size(), 1);
    EXPECT_EQ (sha256 (next.get ("/v1/artifacts/" + id + "/audio")->body), id);
}

TEST (StandinGeneration, UnkeptSoundsOutliveARestartUnlessForgotten)
{
    Generation g;
    // The sound is deliberately not kept, so what survives the restart is not owed to the Library.
    const auto id = g.generate (textRequest (1))[0];
    g.installation.stopEngines();
    ASSERT_EQ (g.installation.launch().exitCode, 0);
    EngineClient next (g.installation.record());
    next.lease();
    EXPECT_EQ (next.get ("/v1/artifacts/" + id)->status, 200);

    g.installation.stopEngines();
    // Faults apply at launch, so the engine is stopped first and the switch set before the next
    // start.
    g.installation.faults = "forgetArtifacts";
    ASSERT_EQ (g.installation.launch().exitCode, 0);
    EngineClient forgetful (g.installation.record());
    forgetful.lease();
    EXPECT_EQ (forgetful.get ("/v1/artifacts/" + id)->status, 404);
}

TEST (StandinGeneration, BounceTakesTheRenderIntoTheLibraryUnchanged)
{
    Generation g;
    const auto render = writeSource (g.installation.temp / "mix_44k1.wav", 1.0);
    // The digest is taken from the file before it is sent. The artifact id must equal it, so a
    // bounce that encodes, normalises or trims the render again would fail.
    const auto expected = sha256 (fileBytes (render));
    const auto body = R"({"schema":"marrowick.bounce_request.v1","requestId":"lab-0123456789ab-bounce","path":")"
                      + render.getFullPathName().toStdString()
                      + R"(","keep":true,"lineage":{"kind":"lab_bounce","projectId":"p","projectRevision":3,"sources":[]},"name":"My_mix"})";
    const auto first = g.client->post ("/v1/library/bounce", body);
    ASSERT_EQ (first->status, 201) << first->body;
    EXPECT_EQ (EngineClient::json (first)["artifactId"].toString().toStdString(), expected);
    // The same body again gives 200 instead of 201: nothing new is made, and the Library below
    // still holds one item.
    EXPECT_EQ (g.client->post ("/v1/library/bounce", body)->status, 200);

    const auto items = EngineClient::json (g.client->get ("/v1/library"))["items"];
    ASSERT_EQ (items.size(), 1);
    EXPECT_EQ (items[0]["feedback"]["decision"].toString(), "keep");
    // The request names the sound "My_mix", and the engine adds the extension.
    EXPECT_EQ (items[0]["naming"]["suggestedName"].toString(), "My_mix.wav");
    EXPECT_EQ (sha256 (g.audio (expected)), expected);

    // Only the path changes while the requestId stays the same. The engine must look at the new
    // path and not answer with the earlier bounce.
    const auto missing = g.client->post ("/v1/library/bounce", juce::String (body).replace (render.getFullPathName(), "/no/such.wav").toStdString());
    EXPECT_EQ (missing->status, 404);
    (g.installation.temp / "junk.wav").replaceWithText ("not audio");
    // The file exists but is no audio, so this is a bad request (400) and not a missing file
    // (404), with a message for the user.
    const auto junk = g.client->post ("/v1/library/bounce", juce::String (body).replace (render.getFullPathName(), (g.installation.temp / "junk.wav").getFullPathName()).toStdString());
    EXPECT_EQ (junk->status, 400);
    EXPECT_FALSE (EngineClient::json (junk)["error"]["message"].toString().isEmpty());

    ASSERT_TRUE (g.client->setSwitches (R"({"status.bounce":"404"})"));
    const auto old = g.client->post ("/v1/library/bounce", body);
    // The status equals that of the missing file above, so the body is checked as well.
    EXPECT_EQ (old->status, 404);
    EXPECT_FALSE (EngineClient::json (old)["error"].isObject()) << "an engine without bounce gives no code";
}
} // namespace

namespace
{
TEST (StandinGeneration, ReplyShapeFaults)
{
    Generation g;
    const auto id = g.generate (textRequest (1))[0];
    // A set of switches and the check to run while they are on. Each check uses request numbers of
    // its own, so no case gets the job of another.
    struct Case
    {
        const char* switches;
        std::function<void (Generation&)> check;
    };
    const std::vector<Case> cases {
        { R"({"submitNoJobId":"1"})", [] (auto& g)
          {
              const auto reply = g.submit (textRequest (2));
              EXPECT_EQ (reply->status, 202);
              EXPECT_FALSE (EngineClient::json (reply).hasProperty ("jobId"));
          } },
        { R"({"jobIdDot":"1"})", [] (auto& g) { EXPECT_TRUE (juce::String (g.submitOk (textRequest (3))).contains (".")); } },
        { R"({"jobRequestId":"ffff","jobArtifactNoise":"1"})", [id] (auto& g)
          {
              const auto job = g.waitEnded (g.submitOk (textRequest (4)));
              EXPECT_EQ (job["requestId"].toString(), "ffff");
              // The job made one variant, so two of the three entries are extras, and the last is
              // not even shaped like an id.
              EXPECT_EQ (job["artifacts"].size(), 3);
              EXPECT_EQ (job["artifacts"][2].toString(), "NOT-A-CONTENT-ID");
          } },
        { R"({"artifactShaCase":"1","artifactDurationZero":"1"})", [id] (auto& g)
          {
              const auto record = EngineClient::json (g.client->get ("/v1/artifacts/" + id));
              // The same digest in upper case, while the id in the path stays in lower case.
              EXPECT_EQ (record["files"]["final"]["sha256"].toString(), juce::String (id).toUpperCase());
              EXPECT_EQ ((double) record["audio"]["durationSec"], 0.0);
          } },
        { R"({"libraryItems":"object"})", [] (auto& g)
          { EXPECT_TRUE (EngineClient::json (g.client->get ("/v1/library"))["items"].isObject()); } },
        { R"({"backend":"other-engine","qcFlags":"clipped|near_silent"})", [] (auto& g)
          {
              const auto fresh = g.generate (textRequest (5, "laser zap"))[0];
              const auto record = EngineClient::json (g.client->get ("/v1/artifacts/" + fresh));
              EXPECT_EQ (record["generation"]["backend"].toString(), "other-engine");
              // The bar separates the flags in the switch, so "clipped|near_silent" gives two
              // entries.
              EXPECT_EQ (record["qc"]["flags"].size(), 2);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.switches);
        ASSERT_TRUE (g.client->setSwitches (c.switches));
        c.check (g);
        // Undoes a case by sending back its own names with null values: {"jobIdDot":"1"} becomes
        // {"jobIdDot":null}. This way a new case needs no clean-up code. The var made below takes
        // over the object and frees it.
        auto* cleared = new juce::DynamicObject();
        const auto set = juce::JSON::parse (c.switches);
        for (const auto& member : set.getDynamicObject()->getProperties())
            cleared->setProperty (member.name, juce::var());
        ASSERT_TRUE (g.client->setSwitches (juce::JSON::toString (juce::var (cleared), true).toStdString()));
    }

    // The Library keeps its invalid and repeated extras apart from the real items.
    ASSERT_EQ (g.client->post ("/v1/artifacts/" + id + "/feedback", R"({"decision":"keep"})")->status, 204);
    ASSERT_TRUE (g.client->setSwitches (R"({"libraryExtras":"1"})"));
    // One kept sound and two extras make three.
    EXPECT_EQ (EngineClient::json (g.client->get ("/v1/library"))["items"].size(), 3);
}

TEST (StandinGeneration, NothingIsWrittenInsideTheInstallation)
{
    Generation g;
    const auto& folder = g.installation.folder;
    // Describes the folder as text, with path, size and modification time of each entry, so that
    // added, removed, resized and rewritten files all show. The entries are sorted because the
    // order of a directory walk is not fixed.
    const auto listing = [&]
    {
        juce::StringArray files;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
            files.add (entry.getFile().getRelativePathFrom (folder) + " " + juce::String (entry.getFile().getSize()) + " "
                       + juce::String (entry.getFile().getLastModificationTime().toMilliseconds()));
        files.sort (false);
        return files.joinIntoString ("\n");
    };
    // Taken once the engine is already running, so the comparison covers the work that follows and
    // the shutdown.
    const auto before = listing();
    g.client->get ("/v1/health");
    const auto id = g.generate (textRequest (1, "pad", 2))[0];
    g.generate (audioRequest (2, R"({"mode":"variation","artifactId":")" + juce::String (id) + R"(","amount":0.5})"));
    ASSERT_EQ (g.client->post ("/v1/artifacts/" + id + "/feedback", R"({"decision":"keep"})")->status, 204);
    const auto render = writeSource (g.installation.temp / "mix_44k1.wav", 0.5);
    ASSERT_EQ (g.client->post ("/v1/library/bounce", R"({"schema":"marrowick.bounce_request.v1","requestId":"lab-0123456789ab-bounce","path":")"
                                                          + render.getFullPathName().toStdString() + R"(","keep":true,"lineage":{}})")->status, 201);
    // The engine is stopped before the second listing so that anything it writes while closing
    // counts too.
    g.installation.stopEngines();
    EXPECT_EQ (listing(), before);
    // The engine did write a log, but in the run folder, outside the installation.
    EXPECT_TRUE (g.installation.runFolder.getChildFile ("engine.log").existsAsFile());
}

TEST (StandinGeneration, ALateSubmissionReplyStillCreatesTheJob)
{
    Generation g ("variantMs=10,submitReplyDelayMs=1500");
    // The client gives up after 0.5 s while the reply is held back for 1.5 s, so the submission
    // ends without a result although the engine received it.
    g.client->client.set_read_timeout (0, 500 * 1000);
    EXPECT_FALSE (g.submit (textRequest (7)));
    g.client->client.set_read_timeout (10, 0);
    // The delay is cleared before the request is repeated, and the longer timeout is back in
    // place, so this reply arrives in time.
    ASSERT_TRUE (g.client->setSwitches (R"({"submitReplyDelayMs":null})"));
    // The same requestId shows the job the late reply was about.
    const auto job = g.submitOk (textRequest (7));
    EXPECT_EQ (g.waitEnded (job)["state"].toString(), "succeeded");
}

TEST (StandinGeneration, ACrashMidJobKeepsTheFinishedVariants)
{
    Generation g ("variantMs=10,dieAfterVariant=2");
    // The process id is read while the engine is alive, since the submission below leads to its
    // end.
    const int pid = g.installation.record()["pid"];
    const auto jobId = g.submitOk (textRequest (1, "impact", 4));
    ASSERT_TRUE (qvtest::waitUntil ([pid] { return qvtest::processGone (pid); }, 5000ms));
    // A crashed engine cannot remove its discovery file. The next launch therefore starts with an
    // outdated one in place and must still succeed.
    EXPECT_TRUE (g.installation.discovery.existsAsFile());

    // Without this the next engine would start with dieAfterVariant as well.
    g.installation.faults = "variantMs=10";
    ASSERT_EQ (g.installation.launch().exitCode, 0);
    EngineClient next (g.installation.record());
    next.lease();
    EXPECT_EQ (next.get ("/v1/jobs/" + jobId)->status, 404) << "jobs live in memory only";
    // The two finished sounds are still there to recover by id.
    const auto cache = g.installation.localAppData.getChildFile ("Marrowick/engine-cache/artifacts");
    const auto records = cache.findChildFiles (juce::File::findFiles, false, "*.json");
    // The engine dies after two of four variants, so there are exactly two records. Each finished
    // sound must be stored as soon as it is done, not at the end of the job.
    ASSERT_EQ (records.size(), 2);
    // The record's file name without its extension is the artifact id, which is how a sound is
    // found again when its job is gone.
    EXPECT_EQ (next.get ("/v1/artifacts/" + records[0].getFileNameWithoutExtension().toStdString())->status, 200);
}
} // namespace
