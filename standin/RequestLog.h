#pragma once

#include <juce_core/juce_core.h>

#include <mutex>
#include <string>
#include <vector>

namespace marrowick::standin
{
// Every request the engine received, so tests can check what a client sent: method, path, the
// headers in a fixed selection, and the body. Secrets are never written: the bearer and session
// tokens appear only as "<valid>" or "<invalid>".
class RequestLog
{
public:
    struct Entry
    {
        std::string method;
        std::string path;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
    };

    void setFile (const juce::File& jsonLinesFile);
    void add (Entry entry);
    juce::var toVar() const;

private:
    mutable std::mutex lock;
    std::vector<Entry> entries;
    juce::File file;
};
} // namespace marrowick::standin
