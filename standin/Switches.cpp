/*
 * Keeps named text settings in a map behind a mutex, with a count of uses for switches that are
 * limited. A comma list is split into items that are stored one by one, and lookups fall back when
 * a name is absent. A limit is itself an ordinary entry, found under the switch's name with
 * "times." in front. The mutex is not recursive, so a method that calls another locking method
 * must not hold it.
 */
#include "standin/Switches.h"

#include <cstdlib>

namespace marrowick::standin
{
namespace
{
std::string trim (const std::string& text)
{
    const auto first = text.find_first_not_of (" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of (" \t\r\n");
    return text.substr (first, last - first + 1);
}
} // namespace

Switches::Switches (const Switches& other)
{
    std::scoped_lock guard (other.lock);
    values = other.values;
    used = other.used;
}

Switches& Switches::operator= (const Switches& other)
{
    if (this != &other)
    {
        // Takes both mutexes without risk of deadlock when two threads assign in opposite
        // directions. Self-assignment is ruled out first, as it would lock one mutex twice.
        std::scoped_lock guard (lock, other.lock);
        values = other.values;
        used = other.used;
    }
    return *this;
}

// Only the first '=' splits an item, so "a=b=c" gives a the value "b=c". The lock is taken per
// item, so another thread can see a list half merged.
void Switches::merge (const std::string& list)
{
    size_t start = 0;
    while (start <= list.size())
    {
        auto end = list.find (',', start);
        if (end == std::string::npos)
            end = list.size();
        const auto item = trim (list.substr (start, end - start));
        if (! item.empty())
        {
            const auto equals = item.find ('=');
            if (equals == std::string::npos)
                set (item, "1");
            else
                set (trim (item.substr (0, equals)), trim (item.substr (equals + 1)));
        }
        start = end + 1;
    }
}

void Switches::set (const std::string& name, const std::string& value)
{
    std::scoped_lock guard (lock);
    values[name] = value;
    // Setting a switch again renews its uses; setting only its "times." entry does not.
    used.erase (name);
}

void Switches::erase (const std::string& name)
{
    std::scoped_lock guard (lock);
    values.erase (name);
    used.erase (name);
}

void Switches::clear()
{
    std::scoped_lock guard (lock);
    values.clear();
    used.clear();
}

bool Switches::has (const std::string& name) const
{
    std::scoped_lock guard (lock);
    return values.count (name) != 0;
}

std::string Switches::text (const std::string& name, const std::string& fallback) const
{
    std::scoped_lock guard (lock);
    const auto found = values.find (name);
    return found == values.end() ? fallback : found->second;
}

long long Switches::number (const std::string& name, long long fallback) const
{
    const auto value = text (name);
    if (value.empty())
        return fallback;
    char* end = nullptr;
    const auto parsed = std::strtoll (value.c_str(), &end, 10);
    // The whole value must be a number: "50" gives 50, "50ms" the fallback.
    return end != nullptr && *end == '\0' ? parsed : fallback;
}

bool Switches::consume (const std::string& name)
{
    std::scoped_lock guard (lock);
    if (values.count (name) == 0)
        return false;
    const auto limit = values.find ("times." + name);
    if (limit == values.end())
        return true;
    // With times.health=2 the count goes from 0 to 2: two calls give true, the third false. Test
    // and increment share one lock, so two threads cannot both take the last use.
    auto& count = used[name];
    if (count >= std::atoll (limit->second.c_str()))
        return false;
    ++count;
    return true;
}

std::string Switches::toList() const
{
    std::scoped_lock guard (lock);
    std::string list;
    for (const auto& [name, value] : values)
        list += (list.empty() ? "" : ",") + name + "=" + value;
    return list;
}
} // namespace marrowick::standin
