#include "core/JsonText.h"

#include "core/JsonValues.h"
#include "core/Utf8Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

namespace marrowick
{

namespace
{
// Trailing zeros of the fraction go (one digit stays after the point); the exponent loses its
// sign '+', its leading zeros and, when it is zero, itself. Works in place; gives the new length.
size_t reduceFloatText (char* text, size_t length)
{
    const auto* e = static_cast<const char*> (std::memchr (text, 'e', length));
    const size_t mantissaEnd = e != nullptr ? (size_t) (e - text) : length;
    char exponent[8];
    size_t exponentLength = 0;
    if (e != nullptr)
    {
        const char* digits = e + 1;
        const char* end = text + length;
        bool negative = false;
        if (digits < end && (*digits == '-' || *digits == '+'))
            negative = *digits++ == '-';
        while (digits < end && *digits == '0')
            ++digits;
        if (digits < end && (size_t) (end - digits) <= sizeof (exponent) - 2)
        {
            exponent[exponentLength++] = 'e';
            if (negative)
                exponent[exponentLength++] = '-';
            while (digits < end)
                exponent[exponentLength++] = *digits++;
        }
    }

    size_t mantissaLength = mantissaEnd;
    if (std::memchr (text, '.', mantissaEnd) != nullptr)
    {
        while (mantissaLength > 0 && text[mantissaLength - 1] == '0')
            --mantissaLength;
        if (mantissaLength > 0 && text[mantissaLength - 1] == '.')
            text[mantissaLength++] = '0';
    }
    std::memcpy (text + mantissaLength, exponent, exponentLength);
    return mantissaLength + exponentLength;
}

size_t copyText (char* buffer, const char* text)
{
    const size_t length = std::strlen (text);
    std::memcpy (buffer, text, length);
    return length;
}

// printf's "%.*f" or "%.*e", as the framework's double to text conversion produces it.
size_t printDouble (double value, char* buffer, int places, bool scientific)
{
    const auto [end, ec] = std::to_chars (buffer, buffer + maxJsonDoubleText, value,
                                          scientific ? std::chars_format::scientific : std::chars_format::fixed, places);
    return ec == std::errc() ? (size_t) (end - buffer) : 0;
}

void appendHexUnit (std::string& out, uint32_t unit)
{
    static constexpr char digits[] = "0123456789abcdef";
    char hex[8];
    int count = 0;
    do
    {
        hex[count++] = digits[unit & 0xf];
        unit >>= 4;
    } while (unit != 0);
    out += "\\u";
    for (int i = count; i < 4; ++i)
        out += '0';
    while (count > 0)
        out += hex[--count];
}

// Printable ASCII other than the quote and the backslash goes into the text as it is.
constexpr bool isPlainByte (unsigned char c) { return c >= 32 && c < 127 && c != '"' && c != '\\'; }

// One character of a string as the writer puts it: printable ASCII as it is, the usual escapes,
// everything else as UTF-16 escapes.
void appendCharacter (std::string& out, uint32_t c)
{
    switch (c)
    {
        case '"':  out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\t': out += "\\t"; return;
        case '\r': out += "\\r"; return;
        case '\n': out += "\\n"; return;
        default: break;
    }
    if (c >= 32 && c < 127)
    {
        out += (char) c;
    }
    else if (c >= 0x10000)
    {
        const uint32_t v = c - 0x10000;
        appendHexUnit (out, 0xd800 + (v >> 10));
        appendHexUnit (out, 0xdc00 + (v & 0x3ff));
    }
    else
    {
        appendHexUnit (out, c);
    }
}

void appendQuoted (std::string& out, const char* text)
{
    out += '"';
    auto* p = text;
    for (;;)
    {
        // Runs of plain bytes are copied at once; they are nearly all of a project's text.
        const auto* run = p;
        while (isPlainByte (static_cast<unsigned char> (*p)))
            ++p;
        out.append (run, (size_t) (p - run));
        const auto c = static_cast<unsigned char> (*p);
        if (c == 0)
            break;
        if (c < 0x80)
        {
            appendCharacter (out, c);
            ++p;
            continue;
        }
        // Decoded as the framework decodes its text, which takes malformed bytes too.
        juce::CharPointer_UTF8 decoder (p);
        appendCharacter (out, (uint32_t) decoder.getAndAdvance());
        p = decoder.getAddress();
    }
    out += '"';
}
} // namespace

JsonTextWriter::JsonTextWriter (std::string& output, JsonLayout layout)
    : out (output), multiLine (layout != JsonLayout::singleLine), lineBreak (layout == JsonLayout::multiLineCrLf ? "\r\n" : "\n")
{
}

void JsonTextWriter::indent (size_t depth) { out.append (2 * depth, ' '); }

// An array item is separated from the one before it and indented; a member's value follows its key.
void JsonTextWriter::beginValue()
{
    if (levels.empty() || levels.back().isObject)
        return;
    auto& level = levels.back();
    if (level.count++ > 0)
        out += multiLine ? "," : ", ";
    if (multiLine)
    {
        out += lineBreak;
        indent (levels.size());
    }
}

JsonTextWriter& JsonTextWriter::key (const char* name)
{
    auto& level = levels.back();
    if (level.count++ > 0)
    {
        out += ',';
        out += multiLine ? lineBreak : " ";
    }
    if (multiLine)
        indent (levels.size());
    appendQuoted (out, name);
    out += ": ";
    return *this;
}

JsonTextWriter& JsonTextWriter::beginObject()
{
    beginValue();
    out += '{';
    if (multiLine)
        out += lineBreak; // even when the object stays empty
    levels.push_back ({ true, 0 });
    return *this;
}

void JsonTextWriter::endObject()
{
    const bool any = levels.back().count > 0;
    levels.pop_back();
    if (multiLine)
    {
        if (any)
            out += lineBreak;
        indent (levels.size());
    }
    out += '}';
}

JsonTextWriter& JsonTextWriter::beginArray()
{
    beginValue();
    out += '[';
    levels.push_back ({ false, 0 });
    return *this;
}

void JsonTextWriter::endArray()
{
    const bool any = levels.back().count > 0;
    levels.pop_back();
    if (multiLine && any)
    {
        out += lineBreak;
        indent (levels.size());
    }
    out += ']';
}

void JsonTextWriter::string (const char* utf8)
{
    beginValue();
    appendQuoted (out, utf8);
}

void JsonTextWriter::integer (int64_t value)
{
    beginValue();
    char digits[24];
    const auto [end, ec] = std::to_chars (digits, digits + sizeof (digits), value);
    out.append (digits, (size_t) (end - digits));
}

void JsonTextWriter::number (double value)
{
    beginValue();
    char text[maxJsonDoubleText];
    out.append (text, formatJsonDouble (value, text));
}

void JsonTextWriter::boolean (bool value)
{
    beginValue();
    out += value ? "true" : "false";
}

void JsonTextWriter::null()
{
    beginValue();
    out += "null";
}

void JsonTextWriter::value (const juce::var& v)
{
    if (v.isString())
        string (v.toString());
    else if (v.isBool())
        boolean ((bool) v);
    else if (isJsonInteger (v))
        integer ((juce::int64) v);
    else if (v.isDouble())
        number ((double) v);
    else if (auto* array = v.getArray())
    {
        beginArray();
        for (const auto& item : *array)
            value (item);
        endArray();
    }
    else if (auto* object = v.getDynamicObject())
    {
        beginObject();
        for (const auto& member : object->getProperties())
        {
            key (member.name.toString());
            value (member.value);
        }
        endObject();
    }
    else
        null();
}

namespace
{
// Rough base-10 magnitude of a number text (digits before the point of its significand plus its
// exponent), enough to tell a number too large for a double from one too small.
long long decimalMagnitude (const char* begin, const char* end)
{
    long long leadingDigits = 0;
    long long zerosAfterPoint = 0;
    bool seenNonZero = false, afterPoint = false;
    const char* p = begin;
    if (*p == '-')
        ++p;
    for (; p < end && *p != 'e' && *p != 'E'; ++p)
    {
        if (*p == '.')
            afterPoint = true;
        else if (! seenNonZero && *p == '0')
            zerosAfterPoint += afterPoint ? 1 : 0;
        else
        {
            seenNonZero = true;
            if (! afterPoint)
                ++leadingDigits;
        }
    }
    long long exponent = 0;
    if (p < end)
    {
        ++p;
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        for (; p < end; ++p)
            exponent = std::min (exponent * 10 + (*p - '0'), 1000000000LL);
        if (negative)
            exponent = -exponent;
    }
    return (leadingDigits > 0 ? leadingDigits : -zerosAfterPoint) + exponent;
}

class Parser
{
public:
    Parser (const char* text, size_t size) : start (text), textEnd (text + size), pos (text) {}

    Outcome<juce::var> parse()
    {
        juce::var result;
        skipSpace();
        if (! value (result, 0))
            return Outcome<juce::var>::failure (message);
        skipSpace();
        if (pos != textEnd)
        {
            fail ("Unexpected text after the JSON value");
            return Outcome<juce::var>::failure (message);
        }
        return Outcome<juce::var>::success (std::move (result));
    }

private:
    // Property names are looked up by their bytes in the text, without a copy. Documents repeat
    // their records, so the name that followed a name the last time is tried before the table.
    struct NameHash
    {
        using is_transparent = void;
        size_t operator() (std::string_view name) const noexcept { return std::hash<std::string_view>() (name); }
    };
    struct NameEntry;
    using NameTable = std::unordered_map<std::string, NameEntry, NameHash, std::equal_to<>>;
    struct NameEntry
    {
        juce::Identifier id;
        NameTable::value_type* next = nullptr; // entries keep their place in the table
    };

    const char* start;
    const char* textEnd; // just after the last byte; the text holds no NUL before it
    const char* pos;
    juce::String message;
    NameTable names;
    NameTable::value_type* lastName = nullptr;
    std::string scratch; // the bytes of the string being read, escapes resolved

    // A byte that stands for itself inside a string: printable ASCII other than '"' and '\\'.
    static bool isPlainStringByte (char c) { return c >= 0x20 && c != '"' && c != '\\' && (unsigned char) c < 0x80; }

    // Eight bytes at once, for the scans below. Their order in the word does not matter: a word
    // only tells whether all eight bytes pass.
    static std::uint64_t eightBytes (const char* p)
    {
        std::uint64_t w;
        std::memcpy (&w, p, 8);
        return w;
    }

    static constexpr std::uint64_t everyByte (unsigned char b) { return 0x0101010101010101ULL * b; }

    // True when no byte of w is zero (the classic test: a zero byte borrows into its high bit).
    static bool noZeroByte (std::uint64_t w) { return ((w - everyByte (1)) & ~w & everyByte (0x80)) == 0; }

    // True when all eight bytes are plain string bytes: ASCII, at least 0x20, neither '"' nor '\\'.
    static bool allPlainStringBytes (std::uint64_t w)
    {
        return (w & everyByte (0x80)) == 0 && ((w - everyByte (0x20)) & everyByte (0x80)) == 0
               && noZeroByte (w ^ everyByte ('"')) && noZeroByte (w ^ everyByte ('\\'));
    }

    // The end of the run of plain string bytes that starts at p.
    const char* plainRunEnd (const char* p) const
    {
        while (textEnd - p >= 8 && allPlainStringBytes (eightBytes (p)))
            p += 8;
        while (p < textEnd && isPlainStringByte (*p))
            ++p;
        return p;
    }

    // The byte at pos, or 0 at the end of the text (which is read as a NUL would end it).
    char peek() const { return pos < textEnd ? *pos : 0; }
    bool digitAhead() const { return pos < textEnd && *pos >= '0' && *pos <= '9'; }

    // The end of the string that starts after the quote at pos when it holds only plain bytes;
    // nullptr otherwise (escapes, other characters, or no end), left to the full reading.
    const char* plainStringEnd() const
    {
        const char* p = plainRunEnd (pos + 1);
        return p < textEnd && *p == '"' ? p : nullptr;
    }

    bool fail (const char* what)
    {
        if (message.isNotEmpty())
            return false;
        int line = 1, column = 1;
        for (auto* p = start; p < pos && *p != 0; ++p)
        {
            if (*p == '\n')
            {
                ++line;
                column = 1;
            }
            else if ((static_cast<unsigned char> (*p) & 0xc0) != 0x80)
            {
                ++column;
            }
        }
        message = juce::String (line) + ":" + juce::String (column) + ": error: " + what;
        return false;
    }

    void skipSpace()
    {
        for (;;)
        {
            // The indents of multi-line text are long runs of spaces.
            while (textEnd - pos >= 8 && eightBytes (pos) == everyByte (' '))
                pos += 8;
            if (pos < textEnd && (*pos == ' ' || *pos == '\t' || *pos == '\n' || *pos == '\r'))
                ++pos;
            else
                break;
        }
    }

    // After a member or an item: a comma leads on to the next one, the closing bracket ends the
    // object or array (more becomes false); anything else is an error.
    bool afterElement (char close, bool& more)
    {
        skipSpace();
        if (peek() == ',')
        {
            ++pos;
            skipSpace();
            return true;
        }
        if (peek() == close)
        {
            ++pos;
            more = false;
            return true;
        }
        return fail (close == '}' ? "Expected ',' or '}'" : "Expected ',' or ']'");
    }

    bool literal (const char* word)
    {
        for (auto* w = word; *w != 0; ++w, ++pos)
            if (peek() != *w)
                return fail ("Syntax error");
        return true;
    }

    bool value (juce::var& result, int depth)
    {
        switch (peek())
        {
            case '{': return object (result, depth + 1);
            case '[': return array (result, depth + 1);
            case '"':
            {
                juce::String s;
                if (! string (s))
                    return false;
                result = std::move (s);
                return true;
            }
            case 't': result = true; return literal ("true");
            case 'f': result = false; return literal ("false");
            case 'n': result = juce::var(); return literal ("null");
            case 0: return fail ("Unexpected end of text");
            default:
                if (peek() == '-' || digitAhead())
                    return number (result);
                return fail ("Syntax error");
        }
    }

    bool object (juce::var& result, int depth)
    {
        if (depth > maxJsonNesting)
            return fail ("Nesting is too deep");
        ++pos;
        auto* obj = new juce::DynamicObject();
        result = juce::var (obj);
        int members = 0;
        skipSpace();
        if (peek() == '}')
        {
            ++pos;
            return true;
        }
        for (bool more = true; more;)
        {
            if (peek() != '"')
                return fail ("Expected a property name in double quotes");
            // The pooled name itself: the member takes its one copy of it.
            const juce::Identifier* name = nullptr;
            if (! propertyName (name))
                return false;
            // Each new member is compared with every earlier one of its object.
            if (++members > maxJsonObjectMembers)
                return fail ("Too many members in an object");
            skipSpace();
            if (peek() != ':')
                return fail ("Expected ':'");
            ++pos;
            skipSpace();
            juce::var member;
            if (! value (member, depth))
                return false;
            obj->getProperties().set (*name, std::move (member));
            if (! afterElement ('}', more))
                return false;
        }
        return true;
    }

    bool array (juce::var& result, int depth)
    {
        if (depth > maxJsonNesting)
            return fail ("Nesting is too deep");
        ++pos;
        juce::Array<juce::var> items;
        skipSpace();
        if (peek() == ']')
        {
            ++pos;
            result = items;
            return true;
        }
        for (bool more = true; more;)
        {
            juce::var item;
            if (! value (item, depth))
                return false;
            items.add (std::move (item));
            if (! afterElement (']', more))
                return false;
        }
        result = std::move (items);
        return true;
    }

    int hex4()
    {
        int v = 0;
        for (int i = 0; i < 4; ++i)
        {
            const auto c = pos + i < textEnd ? static_cast<unsigned char> (pos[i]) : 0;
            const int d = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) c);
            if (d < 0)
                return -1;
            v = (v << 4) | d;
        }
        pos += 4;
        return v;
    }

    bool string (juce::String& result)
    {
        if (const char* end = plainStringEnd())
        {
            result = juce::String::fromUTF8 (pos + 1, (int) (end - pos - 1));
            pos = end + 1;
            return true;
        }
        if (! stringBytes (scratch))
            return false;
        result = juce::String::fromUTF8 (scratch.data(), (int) scratch.size());
        return true;
    }

    // The UTF-8 bytes of the string at pos, escapes resolved.
    bool stringBytes (std::string& bytes)
    {
        bytes.clear();
        ++pos;
        for (;;)
        {
            const char* run = pos;
            pos = plainRunEnd (pos);
            bytes.append (run, (size_t) (pos - run));
            const auto c = static_cast<unsigned char> (peek());
            if (c == 0)
                return fail ("Unexpected end of text in a string");
            if (c < 0x20)
                return fail ("Control character in a string");
            ++pos;
            if (c == '"')
                break;
            if (c >= 0x80)
            {
                // Only well-formed UTF-8 is taken: a stray byte or an encoded surrogate would be
                // written back as text that no reader accepts.
                const int length = utf8SequenceLength (pos - 1, (size_t) (textEnd - (pos - 1)));
                if (length == 0)
                    return fail ("Invalid UTF-8 in a string");
                bytes.append (pos - 1, (size_t) length);
                pos += length - 1;
                continue;
            }
            if (c != '\\')
            {
                bytes.push_back ((char) c);
                continue;
            }
            if (pos == textEnd)
                return fail ("Invalid escape in a string");
            const char e = *pos++;
            switch (e)
            {
                case '"': bytes.push_back ('"'); break;
                case '\\': bytes.push_back ('\\'); break;
                case '/': bytes.push_back ('/'); break;
                case 'b': bytes.push_back ('\b'); break;
                case 'f': bytes.push_back ('\f'); break;
                case 'n': bytes.push_back ('\n'); break;
                case 'r': bytes.push_back ('\r'); break;
                case 't': bytes.push_back ('\t'); break;
                case 'u':
                {
                    int unit = hex4();
                    if (unit < 0)
                        return fail ("Syntax error in a unicode escape");
                    uint32_t code = (uint32_t) unit;
                    if (unit >= 0xd800 && unit <= 0xdbff)
                    {
                        int low = -1;
                        if (textEnd - pos >= 2 && pos[0] == '\\' && pos[1] == 'u')
                        {
                            pos += 2;
                            low = hex4();
                        }
                        if (low < 0xdc00 || low > 0xdfff)
                            return fail ("Unpaired surrogate in a unicode escape");
                        code = 0x10000 + (((uint32_t) unit - 0xd800) << 10) + ((uint32_t) low - 0xdc00);
                    }
                    else if (unit >= 0xdc00 && unit <= 0xdfff)
                    {
                        return fail ("Unpaired surrogate in a unicode escape");
                    }
                    if (code == 0)
                        return fail ("NUL character in a string");
                    char utf8[4];
                    juce::CharPointer_UTF8 writer (utf8);
                    const auto size = juce::CharPointer_UTF8::getBytesRequiredFor ((juce::juce_wchar) code);
                    writer.write ((juce::juce_wchar) code);
                    bytes.append (utf8, size);
                    break;
                }
                default:
                    --pos;
                    return fail ("Invalid escape in a string");
            }
        }
        return true;
    }

    // Property names go through the framework's global string pool, whose cost grows with every
    // new name; they are looked up here first and their number is bounded.
    bool propertyName (const juce::Identifier*& id)
    {
        std::string_view bytes;
        if (const char* end = plainStringEnd())
        {
            bytes = std::string_view (pos + 1, (size_t) (end - pos - 1));
            pos = end + 1;
        }
        else
        {
            if (! stringBytes (scratch))
                return false;
            bytes = scratch;
        }
        if (bytes.empty())
            return fail ("Invalid property name");
        NameTable::value_type* entry = nullptr;
        if (lastName != nullptr && lastName->second.next != nullptr && lastName->second.next->first == bytes)
            entry = lastName->second.next;
        else if (auto known = names.find (bytes); known != names.end())
            entry = &*known;
        else
        {
            if (names.size() >= (size_t) maxJsonPropertyNames)
                return fail ("Too many different property names");
            const juce::Identifier created (juce::String::fromUTF8 (bytes.data(), (int) bytes.size()));
            entry = &*names.emplace (std::string (bytes), NameEntry { created }).first;
        }
        if (lastName != nullptr)
            lastName->second.next = entry;
        lastName = entry;
        id = &entry->second.id;
        return true;
    }

    bool number (juce::var& result)
    {
        const char* begin = pos;
        if (peek() == '-')
            ++pos;
        if (peek() == '0')
            ++pos;
        else if (digitAhead())
            while (digitAhead())
                ++pos;
        else
            return fail ("Syntax error in a number");

        bool integral = true;
        if (peek() == '.')
        {
            integral = false;
            ++pos;
            if (! digitAhead())
                return fail ("Syntax error in a number");
            while (digitAhead())
                ++pos;
        }
        if (peek() == 'e' || peek() == 'E')
        {
            integral = false;
            ++pos;
            if (peek() == '+' || peek() == '-')
                ++pos;
            if (! digitAhead())
                return fail ("Syntax error in a number");
            while (digitAhead())
                ++pos;
        }

        if (integral)
        {
            juce::int64 v = 0;
            const auto [end, ec] = std::from_chars (begin, pos, v);
            if (ec == std::errc() && end == pos)
            {
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                    result = (int) v;
                else
                    result = v;
                return true;
            }
        }
        // Out-of-range magnitudes become infinities or zero; the readers of the values decide.
        double d = 0.0;
        const auto [end, ec] = std::from_chars (begin, pos, d);
        if (end != pos || (ec != std::errc() && ec != std::errc::result_out_of_range))
            return fail ("Syntax error in a number");
        if (ec == std::errc::result_out_of_range)
        {
            const bool negative = *begin == '-';
            d = decimalMagnitude (begin, pos) > 0 ? HUGE_VAL : 0.0;
            if (negative)
                d = -d;
        }
        result = d;
        return true;
    }
};
} // namespace

size_t formatJsonDouble (double value, char* buffer)
{
    if (! std::isfinite (value))
        return copyText (buffer, "null");

    const double magnitude = std::abs (value);
    if (magnitude >= 1.0e6 || magnitude <= 1.0e-5)
    {
        // Rounded to sixteen digits the very largest doubles pass the largest one and would read
        // back as infinite; they are written as the largest sixteen-digit value below it.
        if (magnitude > 1.797693134862315e308)
            return copyText (buffer, value < 0.0 ? "-1.797693134862315e308" : "1.797693134862315e308");
        return reduceFloatText (buffer, printDouble (value, buffer, 15, true));
    }

    if ((double) (int) value == value)
        return printDouble (value, buffer, 1, false);

    int places = 10;
    if (magnitude < 1.0)
        places = magnitude >= 1.0e-3 ? (magnitude >= 1.0e-1 ? 16 : magnitude >= 1.0e-2 ? 17 : 18)
                                     : (magnitude >= 1.0e-4 ? 19 : 20);
    else if (magnitude < 1.0e3)
        places = magnitude < 1.0e1 ? 15 : magnitude < 1.0e2 ? 14 : 13;
    else if (magnitude < 1.0e4)
        places = 12;
    else if (magnitude < 1.0e5)
        places = 11;

    const auto length = reduceFloatText (buffer, printDouble (value, buffer, juce::jmin (places, 15), false));
    // Fifteen places round a value just above 1.0e-5 to "0.00001", which reads back as 1.0e-5 and
    // would be written in exponent form the next time; write that form now so the text is stable.
    const std::string_view text (buffer, length);
    if (text == "0.00001" || text == "-0.00001")
        return copyText (buffer, value < 0.0 ? "-1.0e-5" : "1.0e-5");
    return length;
}

juce::String formatJsonDouble (double value)
{
    char text[maxJsonDoubleText];
    return juce::String::fromUTF8 (text, (int) formatJsonDouble (value, text));
}

juce::String writeJsonText (const juce::var& value, JsonLayout layout)
{
    std::string text;
    JsonTextWriter writer (text, layout);
    writer.value (value);
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

Outcome<juce::var> parseJsonText (const char* utf8, size_t size)
{
    Parser parser (utf8, size);
    return parser.parse();
}

Outcome<juce::var> parseJsonText (const juce::String& text)
{
    const char* bytes = text.toRawUTF8();
    return parseJsonText (bytes, std::strlen (bytes)); // the framework's byte count decodes every character
}

} // namespace marrowick
