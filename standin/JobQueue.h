#pragma once

#include "standin/EngineContext.h"
#include "standin/JobRequest.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace marrowick::standin
{
class ArtifactStore;

// The engine's jobs: submissions are checked and queued at once (a submission never waits for
// synthesis), one worker runs them in turn and publishes each variant as soon as its WAV and record
// are stored. Jobs live in memory only. Switches: variantMs=n (time per variant, default 300),
// queueFull, jobFail=CODE, jobFailAfter=k [jobFailCode=CODE], jobLost, audioMissing, dieAfterVariant=k,
// holdAfterVariant=k (the job waits after its k-th variant until the switch changes or it is cancelled),
// jobIdLong, jobIdDot, artifactFormat=notWav|threeChannels, qcFlags=a|b, backend=name.
class JobQueue
{
public:
    JobQueue (EngineContext& context, ArtifactStore& artifacts);
    ~JobQueue();

    struct Reply
    {
        int status = 500;
        juce::var body;
    };

    Reply submit (const juce::var& body);
    Reply describe (const std::string& jobId) const;
    Reply cancel (const std::string& jobId);

private:
    struct Job
    {
        std::string jobId;
        JobRequest request;
        juce::AudioBuffer<float> source; // audio modes: snapshot taken at submission
        std::string state = "queued";
        int variantsDone = 0;
        std::string stage = "waiting";
        std::vector<std::string> artifacts;
        juce::var error;
        std::string createdAt;
        bool cancelRequested = false;
    };

    void work();
    void run (const std::shared_ptr<Job>& job);
    std::string makeVariant (const Job& job, int variant, std::string& failure);
    juce::var describeLocked (const Job& job) const;
    bool loadSource (const JobRequest& request, juce::AudioBuffer<float>& audio, Reply& failure) const;
    void updateDepth();

    EngineContext& context;
    ArtifactStore& artifacts;
    mutable std::mutex lock;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Job>> pending;
    std::map<std::string, std::shared_ptr<Job>> jobs;
    std::map<std::string, std::string> jobOfRequest;
    int running = 0;
    bool stopping = false;
    std::thread worker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JobQueue)
};
} // namespace marrowick::standin
