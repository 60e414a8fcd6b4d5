#include "engine/StrictJson.h"

#include "engine/PathInspection.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace marrowick
{
namespace
{
constexpr int maxDepth = 64;

class Parser
{
public:
    Parser (const char* begin, const char* end) : p (begin), last (end) {}

    bool parseDocument (juce::var& out)
    {
        skipWhitespace();
        if (! parseValue (out, 0))
            return false;
        skipWhitespace();
        return p == last;
    }

private:
    const char* p;
    const char* last;

    void skipWhitespace()
    {
        while (p < last && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
    }

    bool literal (const char* word)
    {
        const auto length = std::strlen (word);
        if ((size_t) (last - p) < length || std::memcmp (p, word, length) != 0)
            return false;
        p += length;
        return true;
    }

    bool parseValue (juce::var& out, int depth)
    {
        if (p >= last)
            return false;
        switch (*p)
        {
            case '{': return parseObject (out, depth + 1);
            case '[': return parseArray (out, depth + 1);
            case '"':
            {
                juce::String s;
                if (! parseString (s))
                    return false;
                out = s;
                return true;
            }
            case 't': if (! literal ("true")) return false; out = true; return true;
            case 'f': if (! literal ("false")) return false; out = false; return true;
            case 'n': if (! literal ("null")) return false; out = juce::var(); return true;
            default: return parseNumber (out);
        }
    }

    bool parseObject (juce::var& out, int depth)
    {
        if (depth > maxDepth)
            return false;
        ++p; // '{'
        auto object = new juce::DynamicObject();
        juce::var holder (object);
        skipWhitespace();
        if (p < last && *p == '}')
        {
            ++p;
            out = holder;
            return true;
        }
        for (;;)
        {
            skipWhitespace();
            if (p >= last || *p != '"')
                return false;
            juce::String key;
            if (! parseString (key))
                return false;
            if (key.isEmpty())
                return false; // no file read here has one, and the value model cannot hold it
            const juce::Identifier id (key);
            if (object->hasProperty (id))
                return false; // a repeated key would make the meaning depend on the reader
            skipWhitespace();
            if (p >= last || *p != ':')
                return false;
            ++p;
            skipWhitespace();
            juce::var value;
            if (! parseValue (value, depth))
                return false;
            object->setProperty (id, value);
            skipWhitespace();
            if (p < last && *p == ',')
            {
                ++p;
                continue;
            }
            if (p < last && *p == '}')
            {
                ++p;
                out = holder;
                return true;
            }
            return false;
        }
    }

    bool parseArray (juce::var& out, int depth)
    {
        if (depth > maxDepth)
            return false;
        ++p; // '['
        juce::Array<juce::var> items;
        skipWhitespace();
        if (p < last && *p == ']')
        {
            ++p;
            out = items;
            return true;
        }
        for (;;)
        {
            skipWhitespace();
            juce::var value;
            if (! parseValue (value, depth))
                return false;
            items.add (value);
            skipWhitespace();
            if (p < last && *p == ',')
            {
                ++p;
                continue;
            }
            if (p < last && *p == ']')
            {
                ++p;
                out = items;
                return true;
            }
            return false;
        }
    }

    static int hexValue (char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool parseHex4 (juce::uint32& value)
    {
        if (last - p < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
        {
            const int h = hexValue (p[i]);
            if (h < 0)
                return false;
            value = (value << 4) | (juce::uint32) h;
        }
        p += 4;
        return true;
    }

    static void appendUtf8 (std::string& s, juce::uint32 c)
    {
        if (c < 0x80)
            s += (char) c;
        else if (c < 0x800)
        {
            s += (char) (0xC0 | (c >> 6));
            s += (char) (0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            s += (char) (0xE0 | (c >> 12));
            s += (char) (0x80 | ((c >> 6) & 0x3F));
            s += (char) (0x80 | (c & 0x3F));
        }
        else
        {
            s += (char) (0xF0 | (c >> 18));
            s += (char) (0x80 | ((c >> 12) & 0x3F));
            s += (char) (0x80 | ((c >> 6) & 0x3F));
            s += (char) (0x80 | (c & 0x3F));
        }
    }

    bool parseString (juce::String& out)
    {
        ++p; // opening quote
        std::string bytes;
        for (;;)
        {
            if (p >= last)
                return false;
            const auto c = (unsigned char) *p;
            if (c == '"')
            {
                ++p;
                break;
            }
            if (c < 0x20)
                return false;
            if (c != '\\')
            {
                bytes += (char) c; // UTF-8 validity of the whole text was checked before parsing
                ++p;
                continue;
            }
            ++p;
            if (p >= last)
                return false;
            const char e = *p++;
            switch (e)
            {
                case '"': bytes += '"'; break;
                case '\\': bytes += '\\'; break;
                case '/': bytes += '/'; break;
                case 'b': bytes += '\b'; break;
                case 'f': bytes += '\f'; break;
                case 'n': bytes += '\n'; break;
                case 'r': bytes += '\r'; break;
                case 't': bytes += '\t'; break;
                case 'u':
                {
                    juce::uint32 code = 0;
                    if (! parseHex4 (code))
                        return false;
                    if (code >= 0xD800 && code <= 0xDBFF)
                    {
                        juce::uint32 low = 0;
                        if (last - p < 2 || p[0] != '\\' || p[1] != 'u')
                            return false;
                        p += 2;
                        if (! parseHex4 (low) || low < 0xDC00 || low > 0xDFFF)
                            return false;
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    else if (code >= 0xDC00 && code <= 0xDFFF)
                        return false;
                    if (code == 0)
                        return false; // a NUL would silently cut the text short
                    appendUtf8 (bytes, code);
                    break;
                }
                default: return false;
            }
        }
        out = juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
        return true;
    }

    bool parseNumber (juce::var& out)
    {
        const char* start = p;
        if (p < last && *p == '-')
            ++p;
        if (p >= last)
            return false;
        if (*p == '0')
            ++p;
        else if (*p >= '1' && *p <= '9')
            while (p < last && *p >= '0' && *p <= '9')
                ++p;
        else
            return false;
        bool integer = true;
        if (p < last && *p == '.')
        {
            integer = false;
            ++p;
            if (p >= last || *p < '0' || *p > '9')
                return false;
            while (p < last && *p >= '0' && *p <= '9')
                ++p;
        }
        if (p < last && (*p == 'e' || *p == 'E'))
        {
            integer = false;
            ++p;
            if (p < last && (*p == '+' || *p == '-'))
                ++p;
            if (p >= last || *p < '0' || *p > '9')
                return false;
            while (p < last && *p >= '0' && *p <= '9')
                ++p;
        }
        const std::string text (start, p);
        if (integer)
        {
            errno = 0;
            char* endPtr = nullptr;
            const long long v = std::strtoll (text.c_str(), &endPtr, 10);
            if (errno == 0 && endPtr == text.c_str() + text.size())
            {
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                    out = (int) v;
                else
                    out = (juce::int64) v;
                return true;
            }
        }
        const double d = std::strtod (text.c_str(), nullptr);
        if (! std::isfinite (d))
            return false;
        out = d;
        return true;
    }
};
} // namespace

bool parseStrictJson (const juce::MemoryBlock& utf8, juce::var& result)
{
    result = juce::var();
    const auto* data = static_cast<const char*> (utf8.getData());
    const auto size = utf8.getSize();
    if (size == 0 || ! juce::CharPointer_UTF8::isValidString (data, (int) size))
        return false;
    for (size_t i = 0; i < size; ++i)
        if (data[i] == 0)
            return false;
    juce::var parsed;
    Parser parser (data, data + size);
    if (! parser.parseDocument (parsed))
        return false;
    result = parsed;
    return true;
}

bool parseStrictJson (const juce::String& text, juce::var& result)
{
    const auto utf8 = text.toUTF8();
    return parseStrictJson (juce::MemoryBlock (utf8.getAddress(), utf8.sizeInBytes() - 1), result);
}

bool readSmallTextFile (const juce::File& file, juce::int64 minBytes, juce::int64 maxBytes, juce::String& text)
{
    text.clear();
    const auto info = inspectPath (file, true);
    if (! info.isRegular)
        return false; // never open a FIFO or device, which could block or never end
    const auto size = info.size;
    if (size < minBytes || size > maxBytes)
        return false;
    RegularFileReader in (file);
    if (! in.isOpen())
        return false;
    // One byte more than allowed shows a file that grew after its size was read.
    juce::MemoryBlock bytes ((size_t) maxBytes + 1);
    size_t got = 0;
    while (got < bytes.getSize())
    {
        const auto n = in.read (static_cast<char*> (bytes.getData()) + got, (int) (bytes.getSize() - got));
        if (in.failed())
            return false;
        if (n == 0)
            break;
        got += (size_t) n;
    }
    if ((juce::int64) got < minBytes || (juce::int64) got > maxBytes)
        return false;
    const auto* data = static_cast<const char*> (bytes.getData());
    if (! juce::CharPointer_UTF8::isValidString (data, (int) got))
        return false;
    for (size_t i = 0; i < got; ++i)
        if (data[i] == 0)
            return false;
    text = juce::String::fromUTF8 (data, (int) got);
    return true;
}
} // namespace marrowick
