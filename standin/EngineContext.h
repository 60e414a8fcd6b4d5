#pragma once

#include "standin/EngineSettings.h"
#include "standin/LeaseTable.h"
#include "standin/RequestLog.h"
#include "standin/Switches.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace marrowick::standin
{
class ArtifactStore;
class JobQueue;

// The state of one engine run that every route handler shares.
struct EngineContext
{
    using Clock = std::chrono::steady_clock;

    EngineContext (EngineSettings engineSettings, Switches engineSwitches, std::chrono::milliseconds leaseTtl)
        : settings (std::move (engineSettings)), switches (std::move (engineSwitches)), leases (leaseTtl)
    {
    }

    EngineSettings settings;
    Switches switches;
    LeaseTable leases;
    RequestLog requests;

    std::string codeHash;
    std::string token;
    int port = 0;
    juce::File discoveryFile;
    juce::File runFolder;
    Clock::time_point started = Clock::now();

    // Model presets loaded from the asset root; a failure makes health report it.
    std::string modelLoadError;
    double brightness[2] { 0.7, 0.45 }; // small-sfx, small-music
    double body[2] { 0.5, 0.8 };

    ArtifactStore* artifacts = nullptr;
    JobQueue* jobs = nullptr;
    std::atomic<int> queueDepth { 0 }; // queued plus running jobs

    std::string instanceId() const
    {
        std::scoped_lock guard (idLock);
        return currentInstanceId;
    }
    void setInstanceId (std::string id)
    {
        std::scoped_lock guard (idLock);
        currentInstanceId = std::move (id);
    }

    // Stalled replies wait here until the engine stops.
    bool waitWhileRunning (std::chrono::milliseconds time)
    {
        std::unique_lock guard (stopLock);
        return ! stopSignal.wait_for (guard, time, [this] { return stopping.load(); });
    }
    void requestStop()
    {
        {
            std::scoped_lock guard (stopLock);
            stopping = true;
        }
        stopSignal.notify_all();
    }
    std::atomic<bool> stopping { false };

private:
    mutable std::mutex idLock;
    std::string currentInstanceId;
    std::mutex stopLock;
    std::condition_variable stopSignal;
};
} // namespace marrowick::standin
