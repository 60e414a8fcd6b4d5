/*
 * Keeps received requests in memory and, once a file is set, appends each to it as a line of JSON.
 * One mutex covers both, so lines and entries have the same order. Entries are stored as given, so
 * the caller must replace secrets before adding them.
 */
#include "standin/RequestLog.h"

namespace marrowick::standin
{
namespace
{
juce::var entryVar (const RequestLog::Entry& entry)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("method", juce::String (entry.method));
    object->setProperty ("path", juce::String (entry.path));
    auto* headers = new juce::DynamicObject();
    for (const auto& [name, value] : entry.headers)
        headers->setProperty (juce::Identifier (juce::String (name)), juce::String (value));
    object->setProperty ("headers", juce::var (headers));
    object->setProperty ("body", juce::String::fromUTF8 (entry.body.data(), (int) entry.body.size()));
    return juce::var (object);
}
} // namespace

void RequestLog::setFile (const juce::File& jsonLinesFile)
{
    std::scoped_lock guard (lock);
    file = jsonLinesFile;
}

void RequestLog::add (Entry entry)
{
    std::scoped_lock guard (lock);
    // A default-constructed file means memory only. The single-line JSON form keeps one entry per
    // line.
    if (file != juce::File())
        file.appendText (juce::JSON::toString (entryVar (entry), true) + "\n");
    entries.push_back (std::move (entry));
    // The 5001st entry drops the oldest 1000 and leaves 4001, so the shift is not paid on each
    // add; the file keeps the dropped ones.
    if (entries.size() > 5000)
        entries.erase (entries.begin(), entries.begin() + 1000);
}

juce::var RequestLog::toVar() const
{
    std::scoped_lock guard (lock);
    juce::Array<juce::var> list;
    for (const auto& entry : entries)
        list.add (entryVar (entry));
    return list;
}
} // namespace marrowick::standin
