/*
 * Compares the program's JSON writing with a second writer kept in namespace reference, byte for
 * byte. A Project goes two ways: reference::writeProject builds a juce::var tree that
 * reference::writeJsonText turns into text, while writeProjectUtf8 and writeProjectText produce
 * theirs from the Project itself; expectReferenceText requires the same bytes in each layout. The
 * projects come from fixtures and from Randomiser, whose seeds are fixed. Two more tests compare
 * writeJsonText and formatJsonDouble with their counterparts on random values. Member order is
 * part of the result, so the order of setProperty calls in the reference matters.
 */
#include "model/EffectCatalogue.h"
#include "core/JsonText.h"
#include "core/JsonValues.h"
#include "model/ProjectFile.h"

#include "ProjectFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

// The project file is written straight as text; it must hold exactly the bytes the earlier writer
// produced, which built the document as a juce::var (writeProject) and wrote that with the
// framework's strings. That writer, the document as a juce::var and its text, is kept here as the
// reference, unchanged.

using namespace marrowick;
using namespace marrowick::lab;

namespace
{
namespace reference
{
juce::String formatJsonDouble (double value);

// Trailing zeros of the fraction go (one digit stays after the point); the exponent loses its
// sign '+', its leading zeros and, when it is zero, itself.
juce::String reduceFloatText (const juce::String& text)
{
    auto mantissa = text;
    juce::String exponent;
    // Splits at the exponent mark: 1.500e-07 becomes mantissa 1.500 and digits -07, and ends as
    // 1.5e-7.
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
        // An exponent of only zeros becomes empty here, so e+00 vanishes along with its sign.
        digits = digits.trimCharactersAtStart ("0");
        if (digits.isNotEmpty())
            exponent = "e" + sign + digits;
    }

    const int point = mantissa.indexOfChar ('.');
    // Zeros are cut only behind a decimal point; without this test 100 would shrink to 1. The text
    // 2.000 is first cut back to its bare point and then gets one zero again.
    if (point >= 0)
    {
        mantissa = mantissa.trimCharactersAtEnd ("0");
        if (mantissa.endsWithChar ('.'))
            mantissa << "0";
    }
    return mantissa + exponent;
}

// Walks the text by code point, not by byte, so one character outside ASCII gives one escape, or
// two when it needs a surrogate pair. The output is therefore plain ASCII whatever the text holds.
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
                // The upper limit leaves out 127, so DEL is escaped like the other controls.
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
                        // Characters past the 16-bit range are split into a surrogate pair. For
                        // U+1F600, v is 0xf600; its upper ten bits, 0x3d, give d83d and its lower
                        // ten, 0x200, give de00.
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

// Writes a juce::var tree recursively. indent is the column of the value's own closing bracket,
// and children go two further in. With multiLine false neither spaces nor lineBreak is used, and
// the whole value stays on one line.
struct Writer
{
    juce::MemoryOutputStream& out;
    bool multiLine;
    const char* lineBreak;

    void spaces (int n) { out.writeRepeatedByte (' ', (size_t) n); }

    void write (const juce::var& v, int indent)
    {
        // The type tests decide the number form: an int goes out as plain digits, while a double
        // of the same value gets a point, so 5 and 5.0 stay distinct. Void and other kinds fall
        // through to null.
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
        // An empty array stays [] in every layout, with no break inside.
        if (! array.isEmpty())
        {
            if (multiLine)
                out << lineBreak;
            for (int i = 0; i < array.size(); ++i)
            {
                if (multiLine)
                    spaces (indent + 2);
                write (array.getReference (i), indent + 2);
                // In the multi-line layouts a break follows the comma, so a blank here would trail
                // at the end of the line.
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
        // Not tied to having members, unlike the array: an empty object in a multi-line layout is
        // a brace, a break, the indent and the closing brace.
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
juce::String formatJsonDouble (double value)
{
    if (! std::isfinite (value))
        return "null";

    const double magnitude = std::abs (value);
    // Zero also comes this way, as it is below the lower limit; its exponent is all zeros and is
    // dropped, which leaves 0.0.
    if (magnitude >= 1.0e6 || magnitude <= 1.0e-5)
    {
        // Rounded to sixteen digits the very largest doubles pass the largest one and would read
        // back as infinite; they are written as the largest sixteen-digit value below it.
        if (magnitude > 1.797693134862315e308)
            return value < 0.0 ? "-1.797693134862315e308" : "1.797693134862315e308";
        // One digit before the point and fifteen after it make sixteen significant digits.
        return reduceFloatText (juce::String (value, 15, true));
    }

    // The cast is defined only because the range test above has already removed everything from
    // 1.0e6 up. Whole numbers keep one decimal: 48 gives 48.0.
    if ((double) (int) value == value)
        return juce::String (value, 1);

    // From 1 upwards the places are chosen so that the digits on both sides of the point come to
    // sixteen: 12.5 has two before it and gets 14. The starting value of 10 serves 1.0e5 to 1.0e6,
    // with six digits before the point.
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

    // Below 1 the table asks for 16 to 20 places and the cap brings them all down to 15. For 12.5
    // the 14 places give 12.50000000000000, reduced to 12.5.
    auto text = reduceFloatText (juce::String (value, juce::jmin (places, 15)));
    // Fifteen places round a value just above 1.0e-5 to "0.00001", which reads back as 1.0e-5 and
    // would be written in exponent form the next time; write that form now so the text is stable.
    if (text == "0.00001" || text == "-0.00001")
        return value < 0.0 ? "-1.0e-5" : "1.0e-5";
    return text;
}

juce::String writeJsonText (const juce::var& value, JsonLayout layout)
{
    // 1024 is only the starting size; the stream grows. Its bytes are all ASCII, because
    // writeString escapes the rest, so reading them back as UTF-8 changes nothing.
    juce::MemoryOutputStream out (1024);
    Writer writer { out, layout != JsonLayout::singleLine, layout == JsonLayout::multiLineCrLf ? "\r\n" : "\n" };
    writer.write (value, 0);
    return out.toUTF8();
}

// The earlier project writer: the document built as a juce::var, member for member.
using Object = juce::DynamicObject;

juce::var textOrNull (const juce::String& text) { return text.isEmpty() ? juce::var() : juce::var (text); }
// The cast names one of juce::var's own constructors. Where int64_t is long rather than long long,
// passing v directly would be ambiguous.
juce::var integer (int64_t v) { return juce::var ((juce::int64) v); }

// Copies stored members into target, minus the names in skip; anything that is not an object adds
// nothing. Callers run it before their own setProperty calls, because a later setProperty of the
// same name replaces the value but keeps its position. In writeProvenance, kept members sourceName
// and kept therefore give the order sourceName, kept, kind, artifactId, with the value of
// sourceName taken from the asset.
void putKeptKeys (Object& target, const juce::var& kept, std::initializer_list<const char*> skip = {})
{
    auto* source = kept.getDynamicObject();
    if (source == nullptr)
        return;
    for (const auto& member : source->getProperties())
    {
        bool skipped = false;
        for (auto* name : skip)
            skipped = skipped || member.name.toString() == name;
        if (! skipped)
            target.setProperty (member.name, member.value);
    }
}

// Decides whether labMixer is written at all, so it has to cover each setting writeExtensions can
// put there.
bool masterAtDefaults (const Project& p)
{
    return p.masterGainDb == 0.0 && p.masterInserts.empty() && p.masterEq.isDefault();
}

juce::var writeProvenance (const Asset& a)
{
    auto* provenance = new Object();
    putKeptKeys (*provenance, a.extraProvenance);
    provenance->setProperty ("kind", a.kind);
    provenance->setProperty ("sourceName", textOrNull (a.sourceName));
    provenance->setProperty ("artifactId", textOrNull (a.artifactId));
    return juce::var (provenance);
}

juce::var writeEffectParameters (const InsertSlot& slot)
{
    auto* params = new Object();
    putKeptKeys (*params, slot.extraParameters);
    if (const auto* type = findEffectType (slot.kind))
    {
        // Stored values pair with catalogue parameters by position. The shorter list sets the
        // limit: surplus values are dropped and missing ones are not filled in. An unknown kind
        // writes its kept keys only.
        const size_t count = std::min (slot.parameters.size(), type->params.size());
        // Floats are widened first, so the text shows the float's real value: 0.1f is written as
        // 0.100000001490116.
        for (size_t i = 0; i < count; ++i)
            params->setProperty (juce::Identifier (type->params[i].id), (double) slot.parameters[i]);
    }
    return juce::var (params);
}

juce::var writeChannelEq (const ChannelEq& eq)
{
    juce::Array<juce::var> bands;
    for (const auto& b : eq.bands)
    {
        auto* band = new Object();
        band->setProperty ("frequencyHz", b.frequencyHz);
        band->setProperty ("gainDb", b.gainDb);
        band->setProperty ("q", b.q);
        bands.add (juce::var (band));
    }
    auto* o = new Object();
    o->setProperty ("on", eq.on);
    o->setProperty ("bands", bands);
    return juce::var (o);
}

juce::var writeInsertSlot (const InsertSlot& slot)
{
    auto* o = new Object();
    o->setProperty ("instanceId", slot.instanceId);
    o->setProperty ("kind", slot.kind);
    o->setProperty ("version", slot.version);
    o->setProperty ("bypass", slot.bypass);
    o->setProperty ("parameters", writeEffectParameters (slot));
    return juce::var (o);
}

juce::var writeInsertChain (const std::vector<InsertSlot>& chain)
{
    juce::Array<juce::var> entries;
    for (const auto& slot : chain)
        entries.add (writeInsertSlot (slot));
    return entries;
}

juce::var writeAsset (const Asset& a)
{
    auto* o = new Object();
    o->setProperty ("sha256", a.sha256);
    o->setProperty ("path", a.path);
    o->setProperty ("format", "wav");
    o->setProperty ("sampleRate", a.sampleRate);
    o->setProperty ("channels", a.channels);
    o->setProperty ("frames", integer (a.frames));
    o->setProperty ("provenance", writeProvenance (a));
    return juce::var (o);
}

juce::var writeClip (const Clip& c)
{
    auto* o = new Object();
    o->setProperty ("clipId", c.clipId);
    o->setProperty ("assetSha256", c.assetSha256);
    o->setProperty ("timelineStartFrame", integer (c.timelineStartFrame));
    o->setProperty ("timelineDurationFrames", integer (c.timelineDurationFrames));
    o->setProperty ("sourceInFrame", integer (c.sourceInFrame));
    o->setProperty ("sourceOutFrame", integer (c.sourceOutFrame));
    o->setProperty ("gainDb", c.gainDb);
    o->setProperty ("fadeInFrames", integer (c.fadeInFrames));
    o->setProperty ("fadeOutFrames", integer (c.fadeOutFrames));
    o->setProperty ("fadeCurve", c.fadeCurve);
    o->setProperty ("locked", c.locked);
    // An array goes out as it stands, whatever its entries hold, including algorithms that
    // pitchTimeSettings does not read.
    o->setProperty ("processors", c.processors.isArray() ? c.processors.value() : juce::var (juce::Array<juce::var>()));
    return juce::var (o);
}

juce::var writeTrack (const Track& t)
{
    juce::Array<juce::var> clips;
    for (const auto& c : t.clips)
        clips.add (writeClip (c));

    auto* o = new Object();
    o->setProperty ("trackId", t.trackId);
    o->setProperty ("name", t.name);
    o->setProperty ("colorToken", t.colorToken);
    o->setProperty ("gainDb", t.gainDb);
    o->setProperty ("pan", t.pan);
    o->setProperty ("mute", t.mute);
    o->setProperty ("solo", t.solo);
    o->setProperty ("clips", clips);
    // Left out rather than written empty, and the same goes for a default equaliser below.
    if (! t.inserts.empty())
        o->setProperty ("inserts", writeInsertChain (t.inserts));
    if (! t.channelEq.isDefault())
        o->setProperty ("channelEq", writeChannelEq (t.channelEq));
    return juce::var (o);
}

juce::var writeUiState (const UiState& ui)
{
    juce::Array<juce::var> selected;
    for (const auto& id : ui.selectedClipIds)
        selected.add (id);

    auto* o = new Object();
    putKeptKeys (*o, ui.keptKeys);
    o->setProperty ("mode", ui.mode);
    o->setProperty ("shelfTab", ui.shelfTab);
    o->setProperty ("selectedClipIds", selected);
    o->setProperty ("scrollTopTrackId", textOrNull (ui.scrollTopTrackId));
    o->setProperty ("leftFrame", integer (ui.leftFrame));
    o->setProperty ("pixelsPerSecond", ui.pixelsPerSecond);
    return juce::var (o);
}

juce::var writeExtensions (const Project& p)
{
    auto* o = new Object();
    // labMixer is held back from the copy: it is rebuilt below and so comes last, and with the
    // master at its defaults it disappears, along with any kept keys inside it.
    putKeptKeys (*o, p.extensions, { "labMixer" });
    if (! masterAtDefaults (p))
    {
        auto* mixer = new Object();
        // These three are skipped because each is written below only when it differs from its
        // default; a kept masterEq would otherwise survive with an outdated value.
        putKeptKeys (*mixer, jsonMember (p.extensions, "labMixer"), { "masterGainDb", "masterInserts", "masterEq" });
        if (p.masterGainDb != 0.0)
            mixer->setProperty ("masterGainDb", p.masterGainDb);
        if (! p.masterInserts.empty())
            mixer->setProperty ("masterInserts", writeInsertChain (p.masterInserts));
        if (! p.masterEq.isDefault())
            mixer->setProperty ("masterEq", writeChannelEq (p.masterEq));
        o->setProperty ("labMixer", juce::var (mixer));
    }
    return juce::var (o);
}

// The order of setProperty calls here is the order of members in the text, so moving one changes
// the expected bytes.
juce::var writeProject (const Project& p)
{
    juce::Array<juce::var> assets, tracks;
    for (const auto& a : p.assets)
        assets.add (writeAsset (a));
    for (const auto& t : p.tracks)
        tracks.add (writeTrack (t));

    auto* o = new Object();
    o->setProperty ("schema", "marrowick.lab_project.v1");
    o->setProperty ("schemaVersion", 1);
    // Taken from the program's own function rather than restated here, so the comparison does not
    // work out this number independently.
    o->setProperty ("minimumReaderVersion", computeMinimumReaderVersion (p));
    o->setProperty ("projectId", p.projectId);
    o->setProperty ("title", p.title);
    o->setProperty ("createdAt", p.createdAt);
    o->setProperty ("updatedAt", p.updatedAt);
    o->setProperty ("revision", integer (p.revision));
    o->setProperty ("projectSampleRate", p.projectSampleRate);
    // A missing tempo is written as null, as is a missing render range further down, whereas a
    // missing time signature leaves no member at all.
    o->setProperty ("tempoBpm", p.tempoBpm ? juce::var (*p.tempoBpm) : juce::var());
    if (p.hasTimeSignature)
    {
        auto* signature = new Object();
        signature->setProperty ("numerator", p.numerator);
        signature->setProperty ("denominator", p.denominator);
        o->setProperty ("timeSignature", juce::var (signature));
    }
    o->setProperty ("assets", assets);
    o->setProperty ("tracks", tracks);
    if (p.renderRange)
    {
        auto* range = new Object();
        range->setProperty ("startFrame", integer (p.renderRange->startFrame));
        range->setProperty ("endFrame", integer (p.renderRange->endFrame));
        o->setProperty ("renderRange", juce::var (range));
    }
    else
    {
        o->setProperty ("renderRange", juce::var());
    }
    o->setProperty ("uiState", writeUiState (p.uiState));
    o->setProperty ("extensions", writeExtensions (p));
    return juce::var (o);
}
} // namespace reference

// Random records of every kind the document holds, with the values that are hard to write:
// doubles at every formatting boundary, text with escapes, controls, astral characters and bytes
// that are not UTF-8, kept keys whose names collide with written ones.
class Randomiser
{
public:
    // The engine repeats exactly for a given seed, but the distributions are left to the standard
    // library, so a failing index holds for one library. Adding or reordering a draw changes the
    // values after it.
    explicit Randomiser (uint64_t seed) : rng (seed) {}

    // Gives 0 to n - 1; n must be at least 1, or the distribution's range is invalid.
    int below (int n) { return (int) std::uniform_int_distribution<int> (0, n - 1) (rng); }
    bool chance (double p) { return std::uniform_real_distribution<double> (0.0, 1.0) (rng) < p; }
    int64_t anyInt64()
    {
        // Mixes raw 64-bit patterns, the two extremes, small values of either sign and
        // non-negative values below 100000000000.
        switch (below (4))
        {
            case 0: return (int64_t) rng();
            case 1: return below (2) == 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
            case 2: return below (2000001) - 1000000;
            default: return (int64_t) (rng() % 100000000000LL);
        }
    }

    double oddDouble()
    {
        const double sign = chance (0.5) ? -1.0 : 1.0;
        switch (below (13))
        {
            case 0:
            {
                double d;
                const uint64_t bits = rng();
                std::memcpy (&d, &bits, sizeof (d)); // any pattern: NaN, infinities, subnormals
                return d;
            }
            case 1: return sign * (double) below (1 << 20) / (double) (1 << below (24)); // exact binary fractions, ties
            // formatJsonDouble switches to exponent form at 1.0e-5 and 1.0e6, so this case and the
            // next stay within 32 neighbouring doubles of those limits.
            case 2: return sign * steps (1.0e-5, below (64) - 32);
            case 3: return sign * steps (1.0e6, below (64) - 32);
            case 4: return sign * steps (std::pow (10.0, below (12) - 6), below (16) - 8); // every places boundary
            // Stays within 39 steps of the largest double, which covers both sides of the cut-off
            // at 1.797693134862315e308.
            case 5: return sign * steps (std::numeric_limits<double>::max(), -below (40));
            case 6: return sign * (double) (below (2000001) - 1000000);
            case 7: return chance (0.5) ? 0.0 : -0.0;
            case 8: return sign * (double) below (100000000) / std::pow (10.0, below (12));
            // Narrowed to float and widened again, as effect parameters are when written.
            case 9: return (double) (float) (sign * std::uniform_real_distribution<double> (0.0, 100.0) (rng));
            case 10: return sign * std::exp (std::uniform_real_distribution<double> (-745.0, 709.0) (rng));
            case 11: return sign * steps (std::numeric_limits<double>::denorm_min(), below (1000));
            default: return sign * std::uniform_real_distribution<double> (0.0, 1.0) (rng);
        }
    }

    juce::String text (int maxLength = 12)
    {
        if (chance (0.05))
            return {};
        if (chance (0.05))
        {
            // Bytes that are not UTF-8 held as they are (the framework keeps such bytes).
            std::string bytes;
            // Bytes run from 1 to 255; a zero would end the string early.
            for (int i = below (8) + 1; i > 0; --i)
                bytes.push_back ((char) (below (255) + 1));
            return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
        }
        juce::String s;
        for (int i = below (maxLength + 1); i > 0; --i)
        {
            juce::juce_wchar c;
            switch (below (8))
            {
                case 0: c = (juce::juce_wchar) (below (31) + 1); break;              // controls
                case 1: c = "\"\\/\x7f"[below (4)]; break;
                case 2: c = (juce::juce_wchar) (0x80 + below (0x780)); break;       // two bytes
                case 3: c = (juce::juce_wchar) (0x800 + below (0xd000)); break;     // three bytes, below the surrogates
                // Ends at 0xd7ff, and the next case begins at 0xe000: the surrogates in between
                // are not characters on their own.
                case 4: c = (juce::juce_wchar) (0xe000 + below (0x2000)); break;
                case 5: c = (juce::juce_wchar) (0x10000 + below (0x100000)); break; // astral
                default: c = (juce::juce_wchar) (32 + below (95)); break;
            }
            s += juce::String::charToString (c);
        }
        return s;
    }

    // Must not return an empty name, since a juce::Identifier cannot be empty; hence the fallback.
    // The collisions make kept keys meet written members often enough to test the replacement.
    juce::String name (const std::vector<const char*>& collisions)
    {
        if (! collisions.empty() && chance (0.3))
            return collisions[(size_t) below ((int) collisions.size())];
        auto n = text (6);
        return n.isEmpty() ? juce::String ("k") : n;
    }

    juce::var anyValue (int depth)
    {
        // Arrays and objects are drawn only while depth is above 0 and each nesting takes one off,
        // so the recursion ends.
        switch (below (depth > 0 ? 9 : 7))
        {
            case 0: return text();
            case 1: return (int) anyInt64();
            case 2: return (juce::int64) anyInt64();
            case 3: return oddDouble();
            case 4: return chance (0.5);
            case 5: return {};
            case 6: return juce::var (juce::String ("x"));
            case 7:
            {
                juce::Array<juce::var> items;
                for (int i = below (4); i > 0; --i)
                    items.add (anyValue (depth - 1));
                return items;
            }
            default: return keptObject ({}, depth - 1);
        }
    }

    // An object of random members, some named like the members written beside them.
    juce::var keptObject (const std::vector<const char*>& collisions, int depth = 2)
    {
        auto* o = new juce::DynamicObject();
        // Can end up with fewer members than drawn, since a repeated name overwrites the earlier
        // value.
        for (int i = below (5); i > 0; --i)
            o->setProperty (juce::Identifier (name (collisions)), anyValue (depth));
        return juce::var (o);
    }

    juce::var keptOrNot (const std::vector<const char*>& collisions)
    {
        switch (below (4))
        {
            case 0: return {};
            case 1: return anyValue (1); // not always an object
            default: return keptObject (collisions);
        }
    }

    ChannelEq eq()
    {
        ChannelEq e;
        // The untouched default has to occur, as that is the case in which the writer leaves the
        // member out.
        if (chance (0.4))
            return e;
        e.on = chance (0.5);
        for (auto& band : e.bands)
            if (chance (0.5))
                band = EqBand { oddDouble(), oddDouble(), oddDouble() };
        return e;
    }

    std::vector<InsertSlot> chain()
    {
        std::vector<InsertSlot> slots;
        for (int i = below (4); i > 0; --i)
        {
            InsertSlot s;
            const auto& catalogue = effectCatalogue();
            const auto* type = chance (0.85) ? &catalogue[(size_t) below ((int) catalogue.size())] : nullptr;
            s.kind = type != nullptr ? type->id : text();
            s.instanceId = text (36);
            s.version = (int32_t) anyInt64();
            s.bypass = chance (0.5);
            const int count = type != nullptr ? (int) type->params.size() : 3;
            // Draws from none up to two values more than the kind has, so both sides of the length
            // limit in writeEffectParameters are reached.
            for (int p = below (count + 3); p > 0; --p)
                s.parameters.push_back ((float) oddDouble());
            // These pointers borrow the text of the catalogue's ids and are used only within this
            // pass of the loop.
            std::vector<const char*> ids;
            if (type != nullptr)
                for (const auto& param : type->params)
                    ids.push_back (param.id.toRawUTF8());
            s.extraParameters = keptOrNot (ids);
            slots.push_back (std::move (s));
        }
        return slots;
    }

    Project project()
    {
        // The fields are drawn independently, so a range may end before it starts; what matters is
        // the text, not whether the project makes sense.
        Project p;
        p.projectId = text (36);
        p.title = text (40);
        p.createdAt = text();
        p.updatedAt = text();
        p.projectSampleRate = (int32_t) anyInt64();
        p.revision = anyInt64();
        if (chance (0.7))
            p.tempoBpm = oddDouble();
        p.hasTimeSignature = chance (0.5);
        p.numerator = (int32_t) anyInt64();
        p.denominator = (int32_t) anyInt64();
        if (chance (0.5))
            p.renderRange = RenderRange { anyInt64(), anyInt64() };
        p.masterGainDb = chance (0.5) ? 0.0 : oddDouble();
        if (chance (0.5))
            p.masterInserts = chain();
        p.masterEq = eq();

        static const std::vector<const char*> provenanceNames { "kind", "sourceName", "artifactId" };
        for (int a = below (4); a > 0; --a)
        {
            Asset asset;
            asset.sha256 = text (64);
            asset.path = text (70);
            asset.kind = text();
            asset.sourceName = text();
            asset.artifactId = text();
            asset.sampleRate = (int32_t) anyInt64();
            asset.channels = (int32_t) anyInt64();
            asset.frames = anyInt64();
            asset.extraProvenance = keptOrNot (provenanceNames);
            p.assets.push_back (asset);
        }
        for (int t = below (4); t > 0; --t)
        {
            Track track;
            track.trackId = text (36);
            track.name = text();
            track.colorToken = text();
            track.gainDb = oddDouble();
            track.pan = oddDouble();
            track.mute = chance (0.5);
            track.solo = chance (0.5);
            for (int c = below (5); c > 0; --c)
            {
                Clip clip;
                clip.clipId = text (36);
                clip.assetSha256 = text (64);
                clip.fadeCurve = text();
                clip.timelineStartFrame = anyInt64();
                clip.timelineDurationFrames = anyInt64();
                clip.sourceInFrame = anyInt64();
                clip.sourceOutFrame = anyInt64();
                clip.fadeInFrames = anyInt64();
                clip.fadeOutFrames = anyInt64();
                clip.gainDb = oddDouble();
                clip.locked = chance (0.5);
                clip.processors = chance (0.2) ? anyValue (1) : anyValue (3); // arrays mostly; anything else is written as []
                track.clips.push_back (clip);
            }
            if (chance (0.6))
                track.inserts = chain();
            track.channelEq = eq();
            p.tracks.push_back (track);
        }

        p.uiState.mode = text();
        p.uiState.shelfTab = text();
        p.uiState.scrollTopTrackId = text();
        for (int i = below (3); i > 0; --i)
            p.uiState.selectedClipIds.push_back (text());
        p.uiState.leftFrame = anyInt64();
        p.uiState.pixelsPerSecond = oddDouble();
        p.uiState.keptKeys = keptOrNot ({ "mode", "shelfTab", "selectedClipIds", "scrollTopTrackId", "leftFrame", "pixelsPerSecond" });

        if (chance (0.7))
        {
            // Always an object, which the getDynamicObject call below depends on.
            auto extensions = keptObject ({});
            if (chance (0.7))
            {
                // meterMode is not a written member, so it must survive as a kept key whenever
                // labMixer is written. The other three names must give way, and in the remaining
                // fifth of cases labMixer may not be an object at all.
                auto mixer = chance (0.8) ? keptObject ({ "masterGainDb", "masterInserts", "masterEq", "meterMode" }) : anyValue (1);
                extensions.getDynamicObject()->setProperty ("labMixer", mixer);
            }
            p.extensions = extensions;
        }
        else
        {
            p.extensions = keptOrNot ({ "labMixer" });
        }
        return p;
    }

private:
    static double steps (double from, int count)
    {
        // The direction follows the sign of count: negative goes towards zero. from has to be
        // positive; callers apply the sign afterwards.
        const double towards = count < 0 ? 0.0 : std::numeric_limits<double>::infinity();
        for (int i = 0; i < std::abs (count); ++i)
            from = std::nextafter (from, towards);
        return from;
    }

    std::mt19937_64 rng;
};

constexpr JsonLayout layouts[] = { JsonLayout::singleLine, JsonLayout::multiLineLf, JsonLayout::multiLineCrLf };

// Byte for byte what the earlier writer gives, in every layout.
void expectReferenceText (const Project& p, const char* what)
{
    for (auto layout : layouts)
    {
        const auto expected = reference::writeJsonText (reference::writeProject (p), layout).toStdString();
        const auto written = writeProjectUtf8 (p, layout);
        // A failed ASSERT leaves only this function, so the calling test goes on with its next
        // project.
        ASSERT_EQ (written, expected) << what << ", layout " << (int) layout;
        ASSERT_EQ (writeProjectText (p, layout).toStdString(), expected) << what;
    }
}

// A project shaped like a real one: tracks of clips sharing a few sounds, inserts on every track.
Project largeProject()
{
    Project p = modeltest::fullProject();
    const char* kinds[] = { "osken", "stereo-filter", "distortion", "chorus", "reverb", "delay" };
    // One counter numbers tracks, clips and slots alike, so each gets a number of its own.
    int next = 1000;
    for (int t = 0; t < 20; ++t)
    {
        Track track;
        track.trackId = modeltest::uuid (next++);
        track.name = "Track " + juce::String (t + 1);
        track.gainDb = -0.1 * t;
        track.pan = (t % 21 - 10) / 10.0;
        for (int c = 0; c < 10; ++c)
        {
            Clip clip;
            clip.clipId = modeltest::uuid (next++);
            // Alternates between the fixture's first two assets, so the fixture needs at least
            // two.
            clip.assetSha256 = p.assets[(size_t) c % 2].sha256;
            clip.timelineStartFrame = c * 60000;
            clip.sourceOutFrame = 40000;
            clip.timelineDurationFrames = 48000;
            clip.gainDb = -1.25 * c;
            track.clips.push_back (clip);
        }
        // Each track starts one kind later than the one before: track index 5 gets delay, osken
        // and stereo-filter.
        for (int i = 0; i < 3; ++i)
            track.inserts.push_back (modeltest::slotOf (kinds[(t + i) % 6], next++));
        p.tracks.push_back (track);
    }
    return p;
}
} // namespace

TEST (ProjectTextIdentity, FixturesAreWrittenAsByTheReferenceWriter)
{
    Project defaults;
    expectReferenceText (defaults, "default project");
    expectReferenceText (modeltest::fullProject(), "full project");
    expectReferenceText (largeProject(), "large project");

    // Kept keys named like written members: the written value takes the kept member's place.
    auto colliding = modeltest::fullProject();
    // With leftFrame, zoomLock and mode kept in this order, uiState must begin with the same three
    // in the same order, leftFrame and mode taking the project's values, and then list its
    // remaining members.
    colliding.uiState.keptKeys = modeltest::object ({ { "leftFrame", 5 }, { "zoomLock", true }, { "mode", "x" } });
    colliding.assets[0].extraProvenance = modeltest::object ({ { "sourceName", 1 }, { "kept", true } });
    colliding.tracks[0].inserts[1].extraParameters = modeltest::object ({ { "legacyKnob", "soft" }, { "feedback", 2 } });
    colliding.extensions = modeltest::object ({ { "labMixer", modeltest::object ({ { "masterEq", 1 }, { "meterMode", "rms" } }) }, { "later", 2 } });
    expectReferenceText (colliding, "colliding kept keys");
}

TEST (ProjectTextIdentity, RandomProjectsAreWrittenAsByTheReferenceWriter)
{
    Randomiser random (20261231);
    for (int i = 0; i < 400; ++i)
    {
        const auto p = random.project();
        expectReferenceText (p, ("random project " + std::to_string (i)).c_str());
    }
}

TEST (JsonTextIdentity, RandomValuesAreWrittenAsByTheReferenceWriter)
{
    Randomiser random (7);
    for (int i = 0; i < 2000; ++i)
    {
        // The top value may be a bare string, number or null here, which a project document never
        // is.
        const auto value = random.anyValue (4);
        for (auto layout : layouts)
            ASSERT_EQ (writeJsonText (value, layout), reference::writeJsonText (value, layout)) << i;
    }
}

TEST (JsonTextIdentity, DoublesAreFormattedAsByTheReferenceFormat)
{
    Randomiser random (11);
    char buffer[maxJsonDoubleText];
    for (int i = 0; i < 300000; ++i)
    {
        const double d = random.oddDouble();
        const auto expected = reference::formatJsonDouble (d);
        // hexfloat prints the value without rounding, so a failing finite double can be reproduced
        // exactly.
        ASSERT_EQ (formatJsonDouble (d), expected) << std::hexfloat << d;
        // The buffer form returns the length it wrote; the string is built after that call, from
        // exactly that many characters, so no terminator is needed.
        ASSERT_EQ (std::string (buffer, formatJsonDouble (d, buffer)), expected.toStdString()) << std::hexfloat << d;
    }
}
