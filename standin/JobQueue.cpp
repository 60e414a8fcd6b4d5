/*
 * Accepts generation requests and works them off one at a time on a single worker thread that
 * lives as long as the queue. submit() checks a request, loads its source and appends a job;
 * work() takes the oldest, and run() makes its variants one by one through makeVariant(), which
 * synthesises, encodes and stores a sound. The lock guards the job tables, the pending list and
 * the changing fields of a job, and is released during synthesis so that describe() and cancel()
 * can answer meanwhile. One condition variable serves for new work, cancelling and shutdown.
 */
#include "standin/JobQueue.h"

#include "standin/ArtifactStore.h"
#include "standin/AudioEdits.h"
#include "standin/RandomIds.h"
#include "standin/RouteTable.h"
#include "core/Sha256.h"
#include "standin/Synthesiser.h"
#include "standin/WavCodec.h"

#include <cmath>
#include <optional>
#include <unistd.h>

namespace marrowick::standin
{
namespace
{
JobQueue::Reply errorReply (int status, const std::string& code, const std::string& message)
{
    return { status, jsonObject ({ { "error", jsonObject ({ { "code", juce::String (code) }, { "message", juce::String (message) } }) } }) };
}

// Without a given seed, the first 15 hex digits of the requestId are used, so the id must begin
// with hex digits or std::stoull throws. They are at most 60 bits, which leaves room to add the
// variant number and still fits the signed 64-bit seed in the record.
uint64_t seedOf (const JobRequest& request)
{
    if (request.seedGiven)
        return request.seed;
    // No seed: the engine chooses one, the same for the same request.
    return std::stoull (request.requestId.substr (0, 15), nullptr, 16);
}

// Builds the word part of a file name from up to three prompt words of at most 12 characters each:
// "Deep Kick, 808 long!" gives deep_kick_808. Non-ASCII bytes act as separators, and a prompt
// without usable words gives "sound".
std::string nameWords (const std::string& prompt)
{
    std::string words, word;
    int count = 0;
    // The added space ends the last word, which would otherwise never be appended.
    for (const char raw : prompt + " ")
    {
        const auto c = (char) std::tolower ((unsigned char) raw);
        if (std::isalnum ((unsigned char) c) && (unsigned char) c < 128)
        {
            if (word.size() < 12)
                word += c;
        }
        else if (! word.empty())
        {
            words += (words.empty() ? "" : "_") + word;
            word.clear();
            if (++count == 3)
                break;
        }
    }
    return words.empty() ? "sound" : words;
}

// Splits at '|' and drops empty parts, so "a||b" gives two items and an empty text gives an empty
// array.
juce::var stringArray (const std::string& list)
{
    juce::Array<juce::var> items;
    juce::StringArray parts;
    parts.addTokens (juce::String (list), "|", {});
    for (const auto& part : parts)
        if (part.isNotEmpty())
            items.add (part);
    return items;
}
} // namespace

// The thread may enter work() before this constructor returns. Members are initialised in the
// order of their declaration, so the worker has to be declared after everything work() uses.
JobQueue::JobQueue (EngineContext& c, ArtifactStore& a) : context (c), artifacts (a), worker ([this] { work(); }) {}

JobQueue::~JobQueue()
{
    {
        // The lock is released before join(), because the worker needs it to notice the stop.
        // Marking the jobs as cancelled ends a variant wait early; a synthesis already under way
        // is finished first.
        std::scoped_lock guard (lock);
        stopping = true;
        for (auto& [id, job] : jobs)
            job->cancelRequested = true;
    }
    wake.notify_all();
    worker.join();
}

// Publishes queued plus running jobs for use outside the queue. Call it with the lock held, after
// each change of that sum.
void JobQueue::updateDepth()
{
    context.queueDepth = (int) pending.size() + running;
}

// Runs without the queue's lock, since reading and decoding may take long. On false, `failure`
// holds the reply to send; a source artifact takes precedence over a path.
bool JobQueue::loadSource (const JobRequest& request, juce::AudioBuffer<float>& audio, Reply& failure) const
{
    juce::File file = request.sourcePath;
    if (! request.sourceArtifactId.empty())
    {
        file = artifacts.audioFile (request.sourceArtifactId);
        if (file == juce::File())
        {
            failure = errorReply (404, "NOT_FOUND", "the source sound is not known to this engine");
            return false;
        }
    }
    else if (! file.existsAsFile())
    {
        failure = errorReply (404, "NOT_FOUND", "the source file does not exist");
        return false;
    }
    // A file far too large is refused unread, with no reason of the decoder's.
    auto decoded = file.getSize() > 256ll * 1024 * 1024 ? EngineAudio::failure ({}) : decodeWavAsEngineAudio (file);
    if (decoded.failed())
    {
        failure = errorReply (400, "INVALID_REQUEST",
                              "the source is not a usable mono or stereo WAV: " + decoded.getErrorMessage().toStdString());
        return false;
    }
    audio = std::move (decoded).value();
    const double seconds = (double) audio.getNumSamples() / engineSampleRate;
    if (seconds < 0.05 || seconds > 120.0)
    {
        failure = errorReply (400, "INVALID_REQUEST", "the source must last from 0.05 to 120 seconds");
        return false;
    }
    // Variation uses the whole source and continuation starts at its end, so neither looks at
    // startSec. The millisecond of tolerance absorbs rounding: with a 2 second source, 2.0005
    // passes and 2.01 is refused.
    if (request.mode != JobRequest::Mode::variation && request.mode != JobRequest::Mode::continuation
        && request.startSec > seconds + 1.0e-3)
    {
        failure = errorReply (400, "INVALID_REQUEST", "the region starts after the end of the source");
        return false;
    }
    return true;
}

JobQueue::Reply JobQueue::submit (const juce::var& body)
{
    auto parsed = JobRequest::parse (body);
    if (parsed.failed())
        return errorReply (400, "INVALID_REQUEST", parsed.getErrorMessage().toStdString());
    auto request = std::move (parsed).value();
    if (! request.adapterId.empty() && request.adapterId != "full-v1" && request.adapterId != "reviewed-v1")
        return errorReply (503, "BACKEND_UNAVAILABLE", "adapter " + request.adapterId + " is not loaded");
    if (request.modelId == "small-music" && context.switches.has ("musicUnavailable"))
        return errorReply (503, "BACKEND_UNAVAILABLE", "small-music is not installed");

    // Reads the job's state, so it must be called with the lock held.
    const auto accepted = [] (const Job& job)
    {
        return Reply { 202, jsonObject ({ { "jobId", juce::String (job.jobId) }, { "requestId", juce::String (job.request.requestId) },
                                      { "state", juce::String (job.state) } }) };
    };
    // A repeated request answers with its job; a full queue refuses. Checked again when the job is
    // queued, since a source is read without the lock and other submissions may come meanwhile.
    const auto earlierOrFull = [&] () -> std::optional<Reply>
    {
        // Both lookups are needed: the jobLost switch removes a job but leaves its requestId
        // behind, and such a request then goes on to become a new job.
        if (const auto earlier = jobOfRequest.find (request.requestId); earlier != jobOfRequest.end())
            if (const auto job = jobs.find (earlier->second); job != jobs.end())
                return accepted (*job->second);
        // The running job counts too: with queueMax 4, one running and three pending jobs fill the
        // queue.
        if (context.switches.has ("queueFull") || (int) pending.size() + running >= context.settings.queueMax)
            return errorReply (503, "QUEUE_FULL", "the queue is full");
        return std::nullopt;
    };
    {
        // This early check spares a repeated or refused request the reading of its source.
        std::scoped_lock guard (lock);
        if (auto reply = earlierOrFull())
            return *reply;
    }

    // No other thread knows this job until it is put into the tables below, so it is filled in
    // without the lock.
    auto job = std::make_shared<Job>();
    if (request.mode != JobRequest::Mode::text)
    {
        Reply failure;
        if (! loadSource (request, job->source, failure))
            return failure;
    }
    job->request = request;
    job->createdAt = utcTimestamp();
    job->jobId = "job_" + randomHex (16);
    if (context.switches.has ("jobIdLong"))
        job->jobId += std::string (130, 'x');
    if (context.switches.has ("jobIdDot"))
        job->jobId += ".1";
    job->stage = "queued";

    // Held to the end, so the second check and the insertion form one step and two equal requests
    // cannot both be queued.
    std::scoped_lock guard (lock);
    if (auto reply = earlierOrFull())
        return *reply;
    jobs[job->jobId] = job;
    jobOfRequest[request.requestId] = job->jobId;
    pending.push_back (job);
    updateDepth();
    wake.notify_all();
    return accepted (*job);
}

// The caller must hold the lock. The result is a new object, and "error" is present only when the
// job has one.
juce::var JobQueue::describeLocked (const Job& job) const
{
    juce::Array<juce::var> list;
    for (const auto& id : job.artifacts)
        list.add (juce::String (id));
    auto reply = jsonObject ({ { "jobId", juce::String (job.jobId) },
                           { "requestId", juce::String (job.request.requestId) },
                           { "state", juce::String (job.state) },
                           { "variantsTotal", job.request.variants },
                           { "variantsDone", job.variantsDone },
                           { "stage", juce::String (job.stage) },
                           { "artifacts", list },
                           { "createdAt", juce::String (job.createdAt) } });
    if (! job.error.isVoid())
        reply.getDynamicObject()->setProperty ("error", job.error);
    return reply;
}

JobQueue::Reply JobQueue::describe (const std::string& jobId) const
{
    std::scoped_lock guard (lock);
    const auto found = jobs.find (jobId);
    if (found == jobs.end())
        return errorReply (404, "NOT_FOUND", "no such job");
    return { 200, describeLocked (*found->second) };
}

JobQueue::Reply JobQueue::cancel (const std::string& jobId)
{
    std::scoped_lock guard (lock);
    const auto found = jobs.find (jobId);
    if (found == jobs.end())
        return errorReply (404, "NOT_FOUND", "no such job");
    auto& job = *found->second;
    // Cancelling a job that has already ended changes nothing and answers 200 with its final
    // state; 202 means that the cancel was taken up.
    if (job.state != "queued" && job.state != "running")
        return { 200, describeLocked (job) };
    job.cancelRequested = true;
    // A queued job is ended here and leaves the pending list, which frees its place at once. A
    // running one is just marked, and run() sets its final state when it sees the mark.
    if (job.state == "queued")
    {
        job.state = "cancelled";
        job.stage = "cancelled";
        pending.erase (std::remove (pending.begin(), pending.end(), found->second), pending.end());
        updateDepth();
    }
    wake.notify_all();
    return { 202, describeLocked (job) };
}

void JobQueue::work()
{
    for (;;)
    {
        std::shared_ptr<Job> job;
        {
            std::unique_lock guard (lock);
            // The predicate covers a wake-up that came before the wait as well as those meant for
            // others. Stopping wins over pending jobs, which are then left unrun.
            wake.wait (guard, [this] { return stopping || ! pending.empty(); });
            if (stopping)
                return;
            job = pending.front();
            pending.pop_front();
            // Done under the same lock as the removal from the list, so the sum of pending and
            // running stays equal and updateDepth() is not needed here.
            ++running;
            job->state = "running";
            job->stage = "preparing";
        }
        // Called without the lock, which run() takes for short stretches of its own.
        run (job);
        std::scoped_lock guard (lock);
        --running;
        updateDepth();
    }
}

void JobQueue::run (const std::shared_ptr<Job>& job)
{
    auto& switches = context.switches;
    // Takes the lock itself, so it must not be called while the lock is held; the cancel branch in
    // the loop holds it and therefore writes the fields directly.
    const auto finish = [&] (const std::string& state, const std::string& code = {}, const std::string& message = {})
    {
        std::scoped_lock guard (lock);
        job->state = state;
        job->stage = state;
        if (! code.empty())
            job->error = jsonObject ({ { "code", juce::String (code) }, { "message", juce::String (message) } });
    };
    // The client's next poll gets 404. The worker's shared pointer keeps the job alive until this
    // function returns.
    if (switches.consume ("jobLost"))
    {
        std::scoped_lock guard (lock);
        jobs.erase (job->jobId);
        return;
    }
    if (switches.has ("jobFail"))
        return finish ("failed", switches.text ("jobFail"), "fault switch");

    const auto variantTime = std::chrono::milliseconds (switches.number ("variantMs", 300));
    for (int variant = 0; variant < job->request.variants; ++variant)
    {
        {
            std::unique_lock guard (lock);
            job->stage = "synthesising variant " + std::to_string (variant + 1);
            // Gives each variant a minimum duration, 300 ms by default, and ends early on a
            // cancel. Synthesis itself is not interrupted, so a cancel that arrives during it is
            // noticed here on the next pass.
            wake.wait_for (guard, variantTime, [&] { return job->cancelRequested; });
            if (job->cancelRequested)
            {
                job->state = "cancelled";
                job->stage = "cancelled";
                return;
            }
        }
        // Counts finished variants: with jobFailAfter=1 the first variant is stored and listed,
        // and the job fails before the second; with 0 it fails before the first.
        if (switches.has ("jobFailAfter") && switches.number ("jobFailAfter", 0) == variant)
            return finish ("failed", switches.text ("jobFailCode", "GPU_OUT_OF_MEMORY"), "fault switch");
        std::string failure;
        const auto id = makeVariant (*job, variant, failure);
        if (id.empty())
            return finish ("failed", "ENGINE_LOAD_FAILED", failure);
        if (switches.has ("audioMissing"))
            artifacts.dropAudio (id);
        std::unique_lock guard (lock);
        // Equal bytes give an equal id, which is listed once, while variantsDone still advances.
        if (std::find (job->artifacts.begin(), job->artifacts.end(), id) == job->artifacts.end())
            job->artifacts.push_back (id);
        job->variantsDone = variant + 1;
        // Held here while the switch names this variant, so that a test reads the job in between.
        while (switches.number ("holdAfterVariant", 0) == variant + 1 && ! job->cancelRequested && ! stopping)
            wake.wait_for (guard, std::chrono::milliseconds (10));
        if (switches.has ("dieAfterVariant") && switches.number ("dieAfterVariant", 0) == variant + 1)
            ::_exit (137); // a crash mid-job: the record stays, the finished variants are stored
    }
    finish ("succeeded");
}

// Runs without the lock and reads just the request, the source and the job id, which submit()
// fills in before queueing. Returns the stored sound's id, or an empty string with `failure` set.
std::string JobQueue::makeVariant (const Job& job, int variant, std::string& failure)
{
    const auto& request = job.request;
    const bool music = request.modelId == "small-music";
    SynthesisRecipe recipe;
    recipe.prompt = request.prompt;
    recipe.sampleClass = request.sampleClass;
    recipe.music = music;
    // Variants differ through their seed: a request with seed 42 and three variants uses 42, 43
    // and 44.
    recipe.seed = seedOf (request) + (uint64_t) variant;
    recipe.rootMidi = request.rootMidi;
    recipe.bpm = request.bpm;
    recipe.loop = request.mode == JobRequest::Mode::text && (request.loop || request.fixedLoopLength);
    // Strength scales brightness between 0.6 and 1.0 of the preset: 0.75 gives a factor of 0.9,
    // and values above 1 count as 1.
    recipe.brightness = context.brightness[music ? 1 : 0] * (0.6 + 0.4 * juce::jmin (1.0, request.strength));
    recipe.body = context.body[music ? 1 : 0];

    juce::AudioBuffer<float> audio;
    const int sourceFrames = job.source.getNumSamples();
    switch (request.mode)
    {
        case JobRequest::Mode::text:
            recipe.durationSec = request.durationSec;
            audio = synthesise (recipe);
            // Looped sounds are left untrimmed, since cutting silence would change the loop's
            // length.
            if (request.trim && ! request.loop && ! request.fixedLoopLength)
                trimSilence (audio);
            break;
        case JobRequest::Mode::variation:
            recipe.durationSec = (double) sourceFrames / engineSampleRate;
            audio = makeVariation (job.source, synthesise (recipe), request.amount);
            break;
        case JobRequest::Mode::inpaint:
        case JobRequest::Mode::continuation:
        {
            // The gap to synthesise, in frames. A continuation starts where the source ends: 3
            // seconds continued to endSec 5 need 2 new seconds. An inpaint start within the
            // tolerance of loadSource() is pulled back to the source's end.
            const int start = request.mode == JobRequest::Mode::continuation
                                  ? sourceFrames
                                  : juce::jmin (sourceFrames, (int) std::lround (request.startSec * engineSampleRate));
            // At least one frame, even when endSec does not lie after the start.
            const int end = juce::jmax (start + 1, (int) std::lround (request.endSec * engineSampleRate));
            recipe.durationSec = (double) (end - start) / engineSampleRate;
            audio = makeInpaint (job.source, synthesise (recipe), start, end);
            break;
        }
    }

    const auto format = context.switches.text ("artifactFormat");
    std::string bytes;
    // The seed in the text gives the variants different bytes and so different ids.
    if (format == "notWav")
        bytes = "NOT A WAVE FILE " + std::to_string (recipe.seed);
    else if (format == "threeChannels")
    {
        juce::AudioBuffer<float> three (3, audio.getNumSamples());
        // Channels 0, 1 and 1 of the sound: the third repeats the second.
        for (int c = 0; c < 3; ++c)
            three.copyFrom (c, 0, audio, juce::jmin (c, 1), 0, audio.getNumSamples());
        bytes = encodeFloatWav (three, engineSampleRate);
    }
    else
        bytes = encodeFloatWav (audio, engineSampleRate);

    // Hashed before storing because the suggested name carries the first six digits, as in
    // kick_deep_kick_ followed by them.
    const auto id = sha256Hex (bytes.data(), bytes.size());
    const auto cls = request.sampleClass.empty() ? guessSampleClass (request.prompt, music) : request.sampleClass;
    juce::Array<juce::var> applied;
    applied.add (jsonObject ({ { "op", "fade" }, { "params", jsonObject ({ { "ms", 10 } }) } }));
    applied.add (jsonObject ({ { "op", "normalize" }, { "params", jsonObject ({ { "mode", "peak" }, { "peakDb", -1.0 } }) } }));
    // A positive bpm adds a tempo entry, whose name tells a fixed loop length from a tempo that
    // merely shaped the prompt.
    if (request.bpm > 0)
        applied.add (jsonObject ({ { "op", request.fixedLoopLength ? "fixed_loop_length" : "prompt_tempo" },
                               { "params", jsonObject ({ { "bpm", request.bpm } }) } }));
    auto record = jsonObject ({
        { "jobId", juce::String (job.jobId) },
        { "createdAt", juce::String (utcTimestamp()) },
        { "sampleClass", juce::String (cls) },
        { "audio", jsonObject ({ { "durationSec", (double) audio.getNumSamples() / engineSampleRate },
                             { "sampleRate", engineSampleRate },
                             { "channels", format == "threeChannels" ? 3 : 2 },
                             { "format", "f32" } }) },
        { "naming", jsonObject ({ { "suggestedName", juce::String (cls + "_" + nameWords (request.prompt) + "_" + id.substr (0, 6) + ".wav") } }) },
        { "generation", jsonObject ({ { "backend", juce::String (context.switches.text ("backend", "orvex-small")) },
                                  { "modelId", juce::String (request.modelId) },
                                  { "operation", juce::String (request.operation()) },
                                  { "prompt", juce::String (request.prompt) },
                                  { "seed", (juce::int64) recipe.seed },
                                  { "adapterId", request.adapterId.empty() ? juce::var() : juce::var (juce::String (request.adapterId)) },
                                  { "strength", request.strength },
                                  { "requestId", juce::String (request.requestId) },
                                  { "variant", variant } }) },
        { "postprocess", jsonObject ({ { "applied", applied } }) },
        { "feedback", jsonObject ({ { "decision", juce::var() } }) },
        { "qc", jsonObject ({ { "flags", stringArray (context.switches.text ("qcFlags")) } }) },
    });
    // This tempo repeats the requested bpm; it is not derived from the audio.
    if (request.bpm > 0)
        record.getDynamicObject()->setProperty ("measured", jsonObject ({ { "tempo", jsonObject ({ { "bpm", request.bpm } }) } }));
    if (! request.sourceArtifactId.empty())
        record.getDynamicObject()->setProperty ("sourceArtifactId", juce::String (request.sourceArtifactId));

    bool known = false;
    // `known` is not needed here, since run() already lists a repeated id once.
    const auto stored = artifacts.add (bytes, record, false, known);
    if (stored.empty())
        failure = "the sound could not be stored";
    return stored;
}
} // namespace marrowick::standin
