#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace marrowick::standin
{
// The stand-in's fault switches and test settings: "name" or "name=value" items separated by commas,
// for example "variantMs=50,status.health=503,times.health=2". They come from launcher/launcher.cfg,
// then the environment variable ORVEX_STANDIN_FAULTS (later items win), and at run time from the
// engine's control endpoint. Every switch is read by name where it acts, and listed there: Launcher.h,
// EngineProgram.h, RouteTable.h, SessionRoutes.h, GenerationRoutes.h and JobQueue.h.
class Switches
{
public:
    Switches() = default;
    Switches (const Switches& other);
    Switches& operator= (const Switches& other);

    void merge (const std::string& list);
    void set (const std::string& name, const std::string& value);
    void erase (const std::string& name);
    void clear();

    bool has (const std::string& name) const;
    std::string text (const std::string& name, const std::string& fallback = {}) const;
    long long number (const std::string& name, long long fallback) const;
    // Counts one use of a switch limited by "times.<name>=N": true while uses remain (or no limit is set).
    bool consume (const std::string& name);

    std::string toList() const;

private:
    mutable std::mutex lock;
    std::map<std::string, std::string> values;
    std::map<std::string, long long> used;
};

inline constexpr const char* switchesVariable = "ORVEX_STANDIN_FAULTS";
} // namespace marrowick::standin
