#include "core/JsonText.h"

#include "core/Utf8Text.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <cmath>
#include <string>
#include <unordered_map>

namespace marrowick
{

namespace
{
// Trailing zeros of the fraction go (one digit stays after the point); the exponent loses its
// sign '+', its leading zeros and, when it is zero, itself.
juce::String reduceFloatText (const juce::String& text)
{
    auto mantissa = text;
    juce::String exponent;
    const int e = text.indexOfAnyOf ("eE");
    if (e >= 0)
    {
        mantissa = text.substring (0, e);
        auto digits = text.substring (e + 1);
        juce::String sign;
        if (digits.startsWithChar ('-') || digits.startsWithChar ('+'))
        {
            if (digits[0] == '-')
                sign = "-";
            digits = digits.substring (1);
        }
        digits = digits.trimCharactersAtStart ("0");
        if (digits.isNotEmpty())
            exponent = "e" + sign + digits;
    }

    const int point = mantissa.indexOfChar ('.');
    if (point >= 0)
    {
        mantissa = mantissa.trimCharactersAtEnd ("0");
        if (mantissa.endsWithChar ('.'))
            mantissa << "0";
    }
    return mantissa + exponent;
}

void writeString (juce::MemoryOutputStream& out, const juce::String& text)
{
    out << '"';
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        switch (c)
        {
            case '"':  out << "\\\""; break;
            case '\\': out << "\\\\"; break;
            case '\b': out << "\\b"; break;
            case '\f': out << "\\f"; break;
            case '\t': out << "\\t"; break;
            case '\r': out << "\\r"; break;
            case '\n': out << "\\n"; break;
            default:
                if (c >= 32 && c < 127)
                {
                    out << (char) c;
                }
                else
                {
                    // Control characters and everything outside ASCII as UTF-16 escapes.
                    auto escape = [&out] (uint32_t unit) { out << "\\u" << juce::String::toHexString ((int) unit).paddedLeft ('0', 4); };
                    if (c >= 0x10000)
                    {
                        const uint32_t v = (uint32_t) c - 0x10000;
                        escape (0xd800 + (v >> 10));
                        escape (0xdc00 + (v & 0x3ff));
                    }
                    else
                    {
                        escape ((uint32_t) c);
                    }
                }
                break;
        }
    }
    out << '"';
}

struct Writer
{
    juce::MemoryOutputStream& out;
    bool multiLine;
    const char* lineBreak;

    void spaces (int n) { out.writeRepeatedByte (' ', (size_t) n); }

    void write (const juce::var& v, int indent)
    {
        if (v.isString())
            writeString (out, v.toString());
        else if (v.isBool())
            out << ((bool) v ? "true" : "false");
        else if (v.isInt())
            out << juce::String ((int) v);
        else if (v.isInt64())
            out << juce::String ((juce::int64) v);
        else if (v.isDouble())
            out << formatJsonDouble ((double) v);
        else if (auto* array = v.getArray())
            writeArray (*array, indent);
        else if (auto* object = v.getDynamicObject())
            writeObject (object->getProperties(), indent);
        else
            out << "null";
    }

    void writeArray (const juce::Array<juce::var>& array, int indent)
    {
        out << '[';
        if (! array.isEmpty())
        {
            if (multiLine)
                out << lineBreak;
            for (int i = 0; i < array.size(); ++i)
            {
                if (multiLine)
                    spaces (indent + 2);
                write (array.getReference (i), indent + 2);
                if (i < array.size() - 1)
                    out << (multiLine ? "," : ", ");
                if (multiLine)
                    out << lineBreak;
            }
            if (multiLine)
                spaces (indent);
        }
        out << ']';
    }

    void writeObject (const juce::NamedValueSet& properties, int indent)
    {
        out << '{';
        if (multiLine)
            out << lineBreak;
        for (int i = 0; i < properties.size(); ++i)
        {
            if (multiLine)
                spaces (indent + 2);
            writeString (out, properties.getName (i).toString());
            out << ": ";
            write (*properties.getVarPointerAt (i), indent + 2);
            if (i < properties.size() - 1)
                out << (multiLine ? "," : ", ");
            if (multiLine)
                out << lineBreak;
        }
        if (multiLine)
            spaces (indent);
        out << '}';
    }
};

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

    bool parse (juce::var& result, juce::String& error)
    {
        skipSpace();
        if (! value (result, 0))
        {
            error = message;
            return false;
        }
        skipSpace();
        if (*pos != 0)
        {
            fail ("Unexpected text after the JSON value");
            error = message;
            return false;
        }
        return true;
    }

private:
    const char* start;
    const char* textEnd; // the NUL that ends the text
    const char* pos;
    juce::String message;
    std::unordered_map<std::string, juce::Identifier> names;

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
        while (*pos == ' ' || *pos == '\t' || *pos == '\n' || *pos == '\r')
            ++pos;
    }

    bool literal (const char* word)
    {
        for (auto* w = word; *w != 0; ++w, ++pos)
            if (*pos != *w)
                return fail ("Syntax error");
        return true;
    }

    bool value (juce::var& result, int depth)
    {
        switch (*pos)
        {
            case '{': return object (result, depth + 1);
            case '[': return array (result, depth + 1);
            case '"':
            {
                juce::String s;
                if (! string (s))
                    return false;
                result = s;
                return true;
            }
            case 't': result = true; return literal ("true");
            case 'f': result = false; return literal ("false");
            case 'n': result = juce::var(); return literal ("null");
            case 0: return fail ("Unexpected end of text");
            default:
                if (*pos == '-' || (*pos >= '0' && *pos <= '9'))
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
        if (*pos == '}')
        {
            ++pos;
            return true;
        }
        for (;;)
        {
            if (*pos != '"')
                return fail ("Expected a property name in double quotes");
            juce::Identifier name;
            if (! propertyName (name))
                return false;
            // Each new member is compared with every earlier one of its object.
            if (++members > maxJsonObjectMembers)
                return fail ("Too many members in an object");
            skipSpace();
            if (*pos != ':')
                return fail ("Expected ':'");
            ++pos;
            skipSpace();
            juce::var member;
            if (! value (member, depth))
                return false;
            obj->setProperty (name, member);
            skipSpace();
            if (*pos == ',')
            {
                ++pos;
                skipSpace();
                continue;
            }
            if (*pos == '}')
            {
                ++pos;
                return true;
            }
            return fail ("Expected ',' or '}'");
        }
    }

    bool array (juce::var& result, int depth)
    {
        if (depth > maxJsonNesting)
            return fail ("Nesting is too deep");
        ++pos;
        juce::Array<juce::var> items;
        skipSpace();
        if (*pos == ']')
        {
            ++pos;
            result = items;
            return true;
        }
        for (;;)
        {
            juce::var item;
            if (! value (item, depth))
                return false;
            items.add (std::move (item));
            skipSpace();
            if (*pos == ',')
            {
                ++pos;
                skipSpace();
                continue;
            }
            if (*pos == ']')
            {
                ++pos;
                result = std::move (items);
                return true;
            }
            return fail ("Expected ',' or ']'");
        }
    }

    int hex4()
    {
        int v = 0;
        for (int i = 0; i < 4; ++i)
        {
            const int d = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) pos[i]);
            if (d < 0)
                return -1;
            v = (v << 4) | d;
        }
        pos += 4;
        return v;
    }

    bool string (juce::String& result)
    {
        std::string bytes;
        if (! stringBytes (bytes))
            return false;
        result = juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
        return true;
    }

    // The UTF-8 bytes of the string at pos, escapes resolved.
    bool stringBytes (std::string& bytes)
    {
        ++pos;
        for (;;)
        {
            const auto c = static_cast<unsigned char> (*pos);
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
                        if (pos[0] == '\\' && pos[1] == 'u')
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
    bool propertyName (juce::Identifier& id)
    {
        std::string bytes;
        if (! stringBytes (bytes))
            return false;
        if (bytes.empty())
            return fail ("Invalid property name");
        if (auto known = names.find (bytes); known != names.end())
        {
            id = known->second;
            return true;
        }
        if (names.size() >= (size_t) maxJsonPropertyNames)
            return fail ("Too many different property names");
        id = juce::Identifier (juce::String::fromUTF8 (bytes.data(), (int) bytes.size()));
        names.emplace (std::move (bytes), id);
        return true;
    }

    bool number (juce::var& result)
    {
        const char* begin = pos;
        if (*pos == '-')
            ++pos;
        if (*pos == '0')
            ++pos;
        else if (*pos >= '1' && *pos <= '9')
            while (*pos >= '0' && *pos <= '9')
                ++pos;
        else
            return fail ("Syntax error in a number");

        bool integral = true;
        if (*pos == '.')
        {
            integral = false;
            ++pos;
            if (! (*pos >= '0' && *pos <= '9'))
                return fail ("Syntax error in a number");
            while (*pos >= '0' && *pos <= '9')
                ++pos;
        }
        if (*pos == 'e' || *pos == 'E')
        {
            integral = false;
            ++pos;
            if (*pos == '+' || *pos == '-')
                ++pos;
            if (! (*pos >= '0' && *pos <= '9'))
                return fail ("Syntax error in a number");
            while (*pos >= '0' && *pos <= '9')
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

juce::String formatJsonDouble (double value)
{
    if (! std::isfinite (value))
        return "null";

    const double magnitude = std::abs (value);
    if (magnitude >= 1.0e6 || magnitude <= 1.0e-5)
    {
        // Rounded to sixteen digits the very largest doubles pass the largest one and would read
        // back as infinite; they are written as the largest sixteen-digit value below it.
        if (magnitude > 1.797693134862315e308)
            return value < 0.0 ? "-1.797693134862315e308" : "1.797693134862315e308";
        return reduceFloatText (juce::String (value, 15, true));
    }

    if ((double) (int) value == value)
        return juce::String (value, 1);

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

    auto text = reduceFloatText (juce::String (value, juce::jmin (places, 15)));
    // Fifteen places round a value just above 1.0e-5 to "0.00001", which reads back as 1.0e-5 and
    // would be written in exponent form the next time; write that form now so the text is stable.
    if (text == "0.00001" || text == "-0.00001")
        return value < 0.0 ? "-1.0e-5" : "1.0e-5";
    return text;
}

juce::String writeJsonText (const juce::var& value, JsonLayout layout)
{
    juce::MemoryOutputStream out (1024);
    Writer writer { out, layout != JsonLayout::singleLine, layout == JsonLayout::multiLineCrLf ? "\r\n" : "\n" };
    writer.write (value, 0);
    return out.toUTF8();
}

bool parseJsonText (const juce::String& text, juce::var& result, juce::String& errorMessage)
{
    juce::var parsed;
    Parser parser (text.toRawUTF8(), text.getNumBytesAsUTF8());
    if (! parser.parse (parsed, errorMessage))
        return false;
    result = std::move (parsed);
    return true;
}

} // namespace marrowick
