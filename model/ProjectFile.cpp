/*
 * Reads a project from a parsed JSON document and writes one back as JSON text. Reading runs
 * through readDocument, which checks the envelope first, then assets, tracks, view state and
 * master bus, and stops at the first failure with one sentence. Writing streams the members in a
 * fixed order through a JsonTextWriter, and the public write functions share that one document
 * writer. Unknown keys of asset provenance, insert parameters, view state and extensions are kept
 * on reading and written back ahead of the known ones, so the lists of known names on the two
 * sides have to agree.
 */
#include "model/ProjectFile.h"

#include "core/ContentId.h"
#include "model/EffectCatalogue.h"
#include "core/JsonValues.h"
#include "model/ProjectQueries.h"
#include "model/ProjectValidation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace marrowick::lab
{

namespace
{
using Object = juce::DynamicObject;

// Copies every member of a kept-keys object (void or not an object gives nothing), optionally
// skipping some names.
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

// The members of an object whose names are not among the known ones, as a new object (void when none).
juce::var unknownMembers (const juce::var& object, std::initializer_list<const char*> known)
{
    auto* source = object.getDynamicObject();
    if (source == nullptr)
        return {};
    juce::DynamicObject::Ptr kept = new Object();
    for (const auto& member : source->getProperties())
    {
        bool isKnown = false;
        for (auto* name : known)
            isKnown = isKnown || member.name.toString() == name;
        if (! isKnown)
            kept->setProperty (member.name, member.value);
    }
    return kept->getProperties().isEmpty() ? juce::var() : juce::var (kept.get());
}

bool finiteNumberIn (const juce::var& v, double low, double high)
{
    // The type is tested before the cast because a juce::var converts text to a number without
    // complaint. Both bounds are inclusive.
    if (! isJsonNumber (v))
        return false;
    const double d = (double) v;
    return std::isfinite (d) && d >= low && d <= high;
}

bool nonNegativeInteger (const juce::var& v) { return isJsonInteger (v) && (juce::int64) v >= 0; }

// Decides whether the document gets a "labMixer" object at all, so a new master setting has to be
// added here as well or it would be lost when the others are at their defaults.
bool masterAtDefaults (const Project& p)
{
    return p.masterGainDb == 0.0 && p.masterInserts.empty() && p.masterEq.isDefault();
}

juce::var textOrNull (const juce::String& text) { return text.isEmpty() ? juce::var() : juce::var (text); }

// The provenance as a juce::var, for the rare object whose kept keys name a written member.
juce::var writeProvenance (const Asset& a)
{
    auto* provenance = new Object();
    // Kept keys go in first, so a written member of the same name replaces the kept value. The
    // juce::var returned at the end takes ownership of the object by reference count.
    putKeptKeys (*provenance, a.extraProvenance);
    provenance->setProperty ("kind", a.kind);
    provenance->setProperty ("sourceName", textOrNull (a.sourceName));
    provenance->setProperty ("artifactId", textOrNull (a.artifactId));
    return juce::var (provenance);
}

// The view state as a juce::var, for the rare object whose kept keys name a written member.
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
    o->setProperty ("leftFrame", juce::var ((juce::int64) ui.leftFrame));
    o->setProperty ("pixelsPerSecond", ui.pixelsPerSecond);
    return juce::var (o);
}

// The parameters as a juce::var, for the rare slot whose kept keys name a written parameter.
juce::var writeEffectParameters (const InsertSlot& slot)
{
    auto* params = new Object();
    putKeptKeys (*params, slot.extraParameters);
    if (const auto* type = findEffectType (slot.kind))
    {
        // The smaller count guards both sides: neither a short parameter vector nor a short
        // descriptor list is read past its end.
        const size_t count = std::min (slot.parameters.size(), type->params.size());
        for (size_t i = 0; i < count; ++i)
            params->setProperty (juce::Identifier (type->params[i].id), (double) slot.parameters[i]);
    }
    return juce::var (params);
}

Outcome<Asset> readAsset (const juce::var& v)
{
    // Members are taken in the order they are written; the checks keep their own order.
    JsonRecord r (v);
    Asset a;
    a.sha256 = jsonText (r["sha256"]);
    a.path = jsonText (r["path"]);
    const bool isWav = jsonText (r["format"]) == "wav";
    const auto rate = jsonInteger (r["sampleRate"], 0);
    const auto channels = jsonInteger (r["channels"], 0);
    const auto& frames = r["frames"];
    // The path is not free text but must follow from the hash: a file for hash H has to be listed
    // as "assets/H.wav".
    if (! isContentId (a.sha256) || a.path != "assets/" + a.sha256 + ".wav" || ! isWav)
        return Outcome<Asset>::failure ("Asset entry is invalid.");
    // A missing or non-integer rate or channel count was read as 0 above, so these range checks
    // refuse it without a separate test.
    if (rate < 8000 || rate > 384000 || (channels != 1 && channels != 2) || ! nonNegativeInteger (frames))
        return Outcome<Asset>::failure ("Asset audio description is invalid.");
    a.sampleRate = (int32_t) rate;
    a.channels = (int32_t) channels;
    a.frames = (juce::int64) frames;

    const auto& provenance = r["provenance"];
    JsonRecord origin (provenance);
    a.kind = jsonText (origin["kind"]);
    if (! isAssetSourceKind (a.kind))
        return Outcome<Asset>::failure ("Asset provenance is invalid.");
    a.sourceName = jsonText (origin["sourceName"]);
    a.artifactId = jsonText (origin["artifactId"]);
    // These names must match the ones writeAssetText writes itself. One missing here would be kept
    // as unknown and then collide with the written member.
    a.extraProvenance = unknownMembers (provenance, { "kind", "sourceName", "artifactId" });
    return Outcome<Asset>::success (std::move (a));
}

Outcome<Clip> readClip (const juce::var& v)
{
    // Members are taken in the order they are written; the checks keep their own order.
    JsonRecord r (v);
    Clip c;
    c.clipId = jsonText (r["clipId"]);
    c.assetSha256 = jsonText (r["assetSha256"]);

    // Ties each key to its destination in the clip and to the value found for it. The values are
    // collected in file order first and checked afterwards in a second pass.
    struct Field { const char* key; int64_t* target; const juce::var* value; };
    Field frames[] = { { "timelineStartFrame", &c.timelineStartFrame, nullptr }, { "timelineDurationFrames", &c.timelineDurationFrames, nullptr },
                       { "sourceInFrame", &c.sourceInFrame, nullptr },           { "sourceOutFrame", &c.sourceOutFrame, nullptr },
                       { "fadeInFrames", &c.fadeInFrames, nullptr },             { "fadeOutFrames", &c.fadeOutFrames, nullptr } };
    // The gain is written between the source range and the fades.
    for (size_t i = 0; i < 4; ++i)
        frames[i].value = &r[frames[i].key];
    const auto& gain = r["gainDb"];
    for (size_t i = 4; i < 6; ++i)
        frames[i].value = &r[frames[i].key];
    // The fades come after the gain in the file but are checked before it, so a clip with a bad
    // fade and a bad gain reports the frame values.
    for (const auto& f : frames)
    {
        if (! nonNegativeInteger (*f.value))
            return Outcome<Clip>::failure ("Clip frame values are invalid.");
        *f.target = (juce::int64) *f.value;
    }

    if (! finiteNumberIn (gain, -120.0, 48.0))
        return Outcome<Clip>::failure ("Clip gain is invalid.");
    c.gainDb = (double) gain;
    // Curve and lock are optional; when absent, the clip keeps its initial "linear" and unlocked
    // state.
    if (const auto* curve = r.find ("fadeCurve"))
        c.fadeCurve = jsonText (*curve);
    if (const auto* locked = r.find ("locked"))
        c.locked = jsonTruth (*locked);

    const auto& processors = r["processors"];
    if (! processors.isArray())
        return Outcome<Clip>::failure ("Clip processors are required.");
    c.processors = processors;
    return Outcome<Clip>::success (std::move (c));
}

Outcome<Track> readTrack (const juce::var& v)
{
    using Read = Outcome<Track>;
    JsonRecord r (v);
    Track t;
    t.trackId = jsonText (r["trackId"]);
    t.name = jsonText (r["name"]);
    t.colorToken = jsonText (r["colorToken"]);
    const auto& gain = r["gainDb"];
    const auto& pan = r["pan"];
    const auto& mute = r["mute"];
    const auto& solo = r["solo"];
    // Mute and solo must be real JSON booleans, so a 0 or 1 in their place is refused. Missing
    // values fail here as well, since these four members have no default.
    if (! finiteNumberIn (gain, -120.0, 48.0) || ! finiteNumberIn (pan, -1.0, 1.0) || ! mute.isBool() || ! solo.isBool())
        return Read::failure ("Track mix values are invalid.");
    t.gainDb = (double) gain;
    t.pan = (double) pan;
    t.mute = (bool) mute;
    t.solo = (bool) solo;

    const auto* clips = r["clips"].getArray();
    if (clips == nullptr)
        return Read::failure ("Track clips are required.");
    t.clips.reserve ((size_t) clips->size());
    for (const auto& clipValue : *clips)
    {
        auto c = readClip (clipValue);
        if (c.failed())
            return Read::failure (c.getErrorMessage());
        t.clips.push_back (std::move (c).value());
    }
    // writeTrackText leaves out an empty chain and a default equaliser, and the two readers take a
    // void value as exactly that. These conventions belong together: a reader that insisted on the
    // member would refuse such files.
    auto inserts = readInsertChain (r["inserts"]);
    if (inserts.failed())
        return Read::failure (inserts.getErrorMessage());
    t.inserts = std::move (inserts).value();
    auto eq = readChannelEq (r["channelEq"]);
    if (eq.failed())
        return Read::failure (eq.getErrorMessage());
    t.channelEq = std::move (eq).value();
    return Read::success (std::move (t));
}

// View state never makes a project fail. A member of the wrong type or out of range is passed over
// and the field keeps the value it had in the given UiState, while the remaining members are still
// read.
void readUiState (const juce::var& v, UiState& ui)
{
    JsonRecord r (v);
    if (! r.isObject())
        return;
    ui.keptKeys = unknownMembers (v, { "mode", "shelfTab", "selectedClipIds", "scrollTopTrackId", "leftFrame", "pixelsPerSecond" });
    if (const auto& mode = r["mode"]; mode.isString())
        ui.mode = mode.toString();
    if (const auto& tab = r["shelfTab"]; tab.isString())
        ui.shelfTab = tab.toString();
    const auto* selected = r["selectedClipIds"].getArray();
    if (const auto& top = r["scrollTopTrackId"]; top.isString())
        ui.scrollTopTrackId = top.toString();
    // The selection was looked up before the scroll position to follow file order; the null test
    // is needed because a missing or non-array member gives no array.
    if (selected != nullptr)
        for (const auto& id : *selected)
            ui.selectedClipIds.push_back (jsonText (id));
    if (const auto& left = r["leftFrame"]; nonNegativeInteger (left))
        ui.leftFrame = (juce::int64) left;
    if (const auto& pps = r["pixelsPerSecond"]; finiteNumberIn (pps, 0.001, 100000.0))
        ui.pixelsPerSecond = (double) pps;
}

[[nodiscard]] juce::Result readMasterBus (const juce::var& mixer, Project& p)
{
    // The bus lives under "labMixer" in the extensions. Anything but an object leaves the
    // project's master settings at their defaults. A failure can come after some fields were
    // already set, so the caller must discard the project, as readDocument does.
    JsonRecord r (mixer);
    if (! r.isObject())
        return juce::Result::ok();
    if (const auto* gain = r.find ("masterGainDb"))
    {
        // The master's upper limit is 12 dB, lower than the 48 dB allowed for clips and tracks.
        if (! finiteNumberIn (*gain, -120.0, 12.0))
            return juce::Result::fail ("Master gain is invalid.");
        p.masterGainDb = (double) *gain;
    }
    auto inserts = readInsertChain (r["masterInserts"]);
    if (inserts.failed())
        return juce::Result::fail (inserts.getErrorMessage());
    p.masterInserts = std::move (inserts).value();
    auto eq = readChannelEq (r["masterEq"]);
    if (eq.failed())
        return juce::Result::fail (eq.getErrorMessage());
    p.masterEq = std::move (eq).value();
    return juce::Result::ok();
}

// The document written straight as text, member for member as the earlier writer built it as a
// juce::var (tests keep that writer and compare the two byte for byte).

// The members of a kept-keys object (void or not an object gives none), the names in `skip`
// left out, into the object being written.
void writeKeptMembers (JsonTextWriter& w, const juce::var& kept, std::initializer_list<const char*> skip = {})
{
    auto* source = kept.getDynamicObject();
    if (source == nullptr)
        return;
    for (const auto& member : source->getProperties())
    {
        const auto& name = member.name.toString();
        bool skipped = false;
        for (auto* skippedName : skip)
            skipped = skipped || name == skippedName;
        if (! skipped)
            w.key (name).value (member.value);
    }
}

// Whether a kept-keys object holds a member named like one written after it. The reader never
// keeps one, but code may set one; the object is then built as a juce::var, as the earlier writer
// built it, where the framework decides which of the two values a name set twice keeps.
bool keepsAWrittenName (const juce::var& kept, const std::vector<const char*>& written)
{
    // The text writer emits members as they come and cannot replace an earlier one, so a shared
    // name would put the key into the object twice. Callers therefore ask before they open the
    // object.
    if (auto* source = kept.getDynamicObject())
        for (auto* name : written)
            if (source->hasProperty (juce::Identifier (name)))
                return true;
    return false;
}

// Callers pass the result of w.key(), so the key is already in the text when this runs and exactly
// one value has to follow on either path.
void writeTextOrNull (JsonTextWriter& w, const juce::String& text)
{
    if (text.isEmpty())
        w.null();
    else
        w.string (text);
}

void writeChannelEqText (JsonTextWriter& w, const ChannelEq& eq)
{
    w.beginObject();
    w.key ("on").boolean (eq.on);
    w.key ("bands").beginArray();
    // The array type fixes the count at four, which is the count readChannelEq insists on.
    for (const auto& b : eq.bands)
    {
        w.beginObject();
        w.key ("frequencyHz").number (b.frequencyHz);
        w.key ("gainDb").number (b.gainDb);
        w.key ("q").number (b.q);
        w.endObject();
    }
    w.endArray();
    w.endObject();
}

void writeInsertChainText (JsonTextWriter& w, const std::vector<InsertSlot>& chain)
{
    w.beginArray();
    for (const auto& slot : chain)
    {
        w.beginObject();
        w.key ("instanceId").string (slot.instanceId);
        w.key ("kind").string (slot.kind);
        w.key ("version").integer (slot.version);
        w.key ("bypass").boolean (slot.bypass);
        w.key ("parameters");
        // Holds bare pointers into the catalogue's id strings. They stay valid because the
        // catalogue is the same object on every call.
        std::vector<const char*> ids;
        if (const auto* type = findEffectType (slot.kind))
            for (size_t i = 0; i < std::min (slot.parameters.size(), type->params.size()); ++i)
                ids.push_back (type->params[i].id.toRawUTF8());
        if (keepsAWrittenName (slot.extraParameters, ids))
        {
            w.value (writeEffectParameters (slot));
        }
        else
        {
            w.beginObject();
            writeKeptMembers (w, slot.extraParameters);
            for (size_t i = 0; i < ids.size(); ++i)
                w.key (ids[i]).number ((double) slot.parameters[i]);
            w.endObject();
        }
        w.endObject();
    }
    w.endArray();
}

void writeAssetText (JsonTextWriter& w, const Asset& a)
{
    w.beginObject();
    w.key ("sha256").string (a.sha256);
    w.key ("path").string (a.path);
    w.key ("format").string ("wav");
    w.key ("sampleRate").integer (a.sampleRate);
    w.key ("channels").integer (a.channels);
    w.key ("frames").integer (a.frames);
    w.key ("provenance");
    // The list must name the members written in the branch below; it is what decides whether
    // streaming them could produce a duplicate key.
    static const std::vector<const char*> written { "kind", "sourceName", "artifactId" };
    if (keepsAWrittenName (a.extraProvenance, written))
    {
        w.value (writeProvenance (a));
    }
    else
    {
        w.beginObject();
        writeKeptMembers (w, a.extraProvenance);
        w.key ("kind").string (a.kind);
        writeTextOrNull (w.key ("sourceName"), a.sourceName);
        writeTextOrNull (w.key ("artifactId"), a.artifactId);
        w.endObject();
    }
    w.endObject();
}

void writeClipText (JsonTextWriter& w, const Clip& c)
{
    w.beginObject();
    w.key ("clipId").string (c.clipId);
    w.key ("assetSha256").string (c.assetSha256);
    w.key ("timelineStartFrame").integer (c.timelineStartFrame);
    w.key ("timelineDurationFrames").integer (c.timelineDurationFrames);
    w.key ("sourceInFrame").integer (c.sourceInFrame);
    w.key ("sourceOutFrame").integer (c.sourceOutFrame);
    w.key ("gainDb").number (c.gainDb);
    w.key ("fadeInFrames").integer (c.fadeInFrames);
    w.key ("fadeOutFrames").integer (c.fadeOutFrames);
    w.key ("fadeCurve").string (c.fadeCurve);
    w.key ("locked").boolean (c.locked);
    w.key ("processors");
    // readClip refuses a clip without a processors array, so a value of another type is written as
    // an empty one.
    if (c.processors.isArray())
    {
        w.value (c.processors);
    }
    else
    {
        w.beginArray();
        w.endArray();
    }
    w.endObject();
}

void writeTrackText (JsonTextWriter& w, const Track& t)
{
    w.beginObject();
    w.key ("trackId").string (t.trackId);
    w.key ("name").string (t.name);
    w.key ("colorToken").string (t.colorToken);
    w.key ("gainDb").number (t.gainDb);
    w.key ("pan").number (t.pan);
    w.key ("mute").boolean (t.mute);
    w.key ("solo").boolean (t.solo);
    w.key ("clips").beginArray();
    for (const auto& c : t.clips)
        writeClipText (w, c);
    w.endArray();
    // A track using either of these raises the minimum reader version to at least 2, and one using
    // neither carries no trace of them in the file.
    if (! t.inserts.empty())
        writeInsertChainText (w.key ("inserts"), t.inserts);
    if (! t.channelEq.isDefault())
        writeChannelEqText (w.key ("channelEq"), t.channelEq);
    w.endObject();
}

void writeUiStateText (JsonTextWriter& w, const UiState& ui)
{
    static const std::vector<const char*> written { "mode", "shelfTab", "selectedClipIds", "scrollTopTrackId", "leftFrame", "pixelsPerSecond" };
    if (keepsAWrittenName (ui.keptKeys, written))
    {
        w.value (writeUiState (ui));
        return;
    }
    w.beginObject();
    writeKeptMembers (w, ui.keptKeys);
    w.key ("mode").string (ui.mode);
    w.key ("shelfTab").string (ui.shelfTab);
    w.key ("selectedClipIds").beginArray();
    for (const auto& id : ui.selectedClipIds)
        w.string (id);
    w.endArray();
    writeTextOrNull (w.key ("scrollTopTrackId"), ui.scrollTopTrackId);
    w.key ("leftFrame").integer (ui.leftFrame);
    w.key ("pixelsPerSecond").number (ui.pixelsPerSecond);
    w.endObject();
}

void writeExtensionsText (JsonTextWriter& w, const Project& p)
{
    w.beginObject();
    // The kept "labMixer" is skipped because the project's own master fields are the current
    // truth. Copying it would bring back the values from load time and give the key twice.
    writeKeptMembers (w, p.extensions, { "labMixer" });
    if (! masterAtDefaults (p))
    {
        w.key ("labMixer").beginObject();
        // Unknown members of the loaded mixer object are carried over, while the three named here
        // are written from the project's fields below.
        writeKeptMembers (w, jsonMember (p.extensions, "labMixer"), { "masterGainDb", "masterInserts", "masterEq" });
        // A gain of 0 is left out because readMasterBus keeps the field's default of 0.0 when the
        // member is missing.
        if (p.masterGainDb != 0.0)
            w.key ("masterGainDb").number (p.masterGainDb);
        if (! p.masterInserts.empty())
            writeInsertChainText (w.key ("masterInserts"), p.masterInserts);
        if (! p.masterEq.isDefault())
            writeChannelEqText (w.key ("masterEq"), p.masterEq);
        w.endObject();
    }
    w.endObject();
}

// `leftOut` names top-level members not to write; the others keep their order and bytes.
void writeProjectDocument (JsonTextWriter& w, const Project& p, const std::vector<std::string_view>& leftOut = {})
{
    // Comparing string views compares the characters, not the pointers, so names from elsewhere
    // match these literals.
    const auto member = [&] (const char* name) -> bool {
        return std::find (leftOut.begin(), leftOut.end(), std::string_view (name)) == leftOut.end();
    };
    w.beginObject();
    if (member ("schema"))
        w.key ("schema").string ("marrowick.lab_project.v1");
    if (member ("schemaVersion"))
        w.key ("schemaVersion").integer (1);
    // The version is worked out from the content at each write. The minimumReaderVersion field
    // stored in the project is not used, so removing a feature can lower the number again.
    if (member ("minimumReaderVersion"))
        w.key ("minimumReaderVersion").integer (computeMinimumReaderVersion (p));
    if (member ("projectId"))
        w.key ("projectId").string (p.projectId);
    if (member ("title"))
        w.key ("title").string (p.title);
    if (member ("createdAt"))
        w.key ("createdAt").string (p.createdAt);
    if (member ("updatedAt"))
        w.key ("updatedAt").string (p.updatedAt);
    if (member ("revision"))
        w.key ("revision").integer (p.revision);
    if (member ("projectSampleRate"))
        w.key ("projectSampleRate").integer (p.projectSampleRate);
    if (member ("tempoBpm"))
    {
        // The key is written even without a tempo, since the reader tells null from missing and
        // refuses a document where the member is missing.
        w.key ("tempoBpm");
        if (p.tempoBpm)
            w.number (*p.tempoBpm);
        else
            w.null();
    }
    // The numerator and denominator fields read 4/4 even when no signature was set, so the flag
    // alone says whether there is one to write.
    if (p.hasTimeSignature && member ("timeSignature"))
    {
        w.key ("timeSignature").beginObject();
        w.key ("numerator").integer (p.numerator);
        w.key ("denominator").integer (p.denominator);
        w.endObject();
    }
    if (member ("assets"))
    {
        w.key ("assets").beginArray();
        for (const auto& a : p.assets)
            writeAssetText (w, a);
        w.endArray();
    }
    if (member ("tracks"))
    {
        w.key ("tracks").beginArray();
        for (const auto& t : p.tracks)
            writeTrackText (w, t);
        w.endArray();
    }
    if (member ("renderRange"))
    {
        w.key ("renderRange");
        if (p.renderRange)
        {
            w.beginObject();
            w.key ("startFrame").integer (p.renderRange->startFrame);
            w.key ("endFrame").integer (p.renderRange->endFrame);
            w.endObject();
        }
        else
        {
            w.null();
        }
    }
    if (member ("uiState"))
        writeUiStateText (w.key ("uiState"), p.uiState);
    if (member ("extensions"))
        writeExtensionsText (w.key ("extensions"), p);
    w.endObject();
}

// v & (v - 1) clears the lowest set bit, which leaves 0 only for a power of two: 8 & 7 is 0, but 6
// & 5 is 4. Zero would pass that test too and is shut out by the lower bound.
bool isPowerOfTwoUpTo32 (int64_t v) { return v >= 1 && v <= 32 && (v & (v - 1)) == 0; }
} // namespace

Outcome<ChannelEq> readChannelEq (const juce::var& value)
{
    // A void value stands for an equaliser left at its defaults, which the writer omits.
    if (value.isVoid())
        return Outcome<ChannelEq>::success (ChannelEq {});
    JsonRecord r (value);
    const auto& on = r["on"];
    const auto* bands = r["bands"].getArray();
    // The size must be exactly 4 before the loop below indexes the array by position without a
    // check of its own.
    if (! on.isBool() || bands == nullptr || bands->size() != 4)
        return Outcome<ChannelEq>::failure ("The channel EQ is invalid.");
    ChannelEq read;
    read.on = (bool) on;
    for (int i = 0; i < 4; ++i)
    {
        JsonRecord b (bands->getReference (i));
        // NaN lies in no range, so a missing or non-numeric value is meant to fail the range test
        // instead of quietly becoming a usable number.
        const double nan = std::nan ("");
        auto& band = read.bands[(size_t) i];
        band.frequencyHz = jsonNumber (b["frequencyHz"], nan);
        band.gainDb = jsonNumber (b["gainDb"], nan);
        band.q = jsonNumber (b["q"], nan);
        if (! isEqBandInRange (band))
            return Outcome<ChannelEq>::failure ("A channel EQ band is out of range.");
    }
    return Outcome<ChannelEq>::success (read);
}

Outcome<InsertSlot> readInsertSlot (const juce::var& value)
{
    JsonRecord r (value);
    InsertSlot read;
    read.instanceId = jsonText (r["instanceId"]);
    read.kind = jsonText (r["kind"]);
    const auto* type = findEffectType (read.kind);
    if (type == nullptr)
        return Outcome<InsertSlot>::failure ("This project uses an effect this build does not have (" + read.kind + "); it was not opened to avoid dropping it.");
    const auto& version = r["version"];
    const auto& bypass = r["bypass"];
    const auto& params = r["parameters"];
    if (! isJsonInteger (version) || (juce::int64) version <= 0 || ! bypass.isBool() || params.getDynamicObject() == nullptr)
        return Outcome<InsertSlot>::failure ("An effect entry is invalid.");
    // An older version than the catalogue's is accepted and kept as it stands; only a newer one is
    // refused. Past this test the value is at most an int32_t, so the cast below cannot cut it.
    if ((juce::int64) version > type->version)
        return Outcome<InsertSlot>::failure ("This project uses a newer " + type->name + " (version " + juce::String ((juce::int64) version) + "); it was not opened.");
    read.version = (int32_t) (juce::int64) version;
    read.bypass = (bool) bypass;
    // Starting from the defaults gives the vector one value per descriptor, so a parameter missing
    // from the file keeps its default and the indexed write below stays inside.
    read.parameters = type->defaultParameters();

    juce::DynamicObject::Ptr extra = new Object();
    // Parameters are written in their descriptor's order: the one after the last found is tried first.
    size_t expected = 0;
    for (const auto& member : params.getDynamicObject()->getProperties())
    {
        // Comparing the raw characters avoids building a string and searching the descriptors for
        // files in catalogue order. With descriptors a, b, c and a file holding a and c, c does
        // not match the expected b, the search finds index 2, and the next expected position is 3,
        // where the bounds test stops the comparison.
        const bool isExpected = expected < type->params.size()
                                && std::strcmp (type->params[expected].id.toRawUTF8(), member.name.getCharPointer().getAddress()) == 0;
        const int index = isExpected ? (int) expected : type->paramIndex (member.name.toString());
        if (index >= 0)
            expected = (size_t) index + 1;
        // Unknown keys are set aside without moving the expected position, so one in the middle
        // does not spoil the match of the next known parameter.
        if (index < 0)
        {
            extra->setProperty (member.name, member.value);
            continue;
        }
        // The wide bounds only weed out values that are no usable number. The value actually
        // stored is settled by the descriptor's normalise.
        if (! finiteNumberIn (member.value, -1e9, 1e9))
            return Outcome<InsertSlot>::failure ("An effect parameter is not a number.");
        read.parameters[(size_t) index] = type->params[(size_t) index].normalise ((double) member.value);
    }
    // The kept-keys field stays void when nothing unknown was found, which is the form the slot
    // uses for none.
    if (! extra->getProperties().isEmpty())
        read.extraParameters = juce::var (extra.get());
    return Outcome<InsertSlot>::success (std::move (read));
}

Outcome<std::vector<InsertSlot>> readInsertChain (const juce::var& value)
{
    using Read = Outcome<std::vector<InsertSlot>>;
    std::vector<InsertSlot> read;
    // Tracks and the master bus share this reader, and for both a void value means an empty chain.
    // One bad entry fails the whole chain, so no effect is dropped silently.
    if (! value.isVoid())
    {
        const auto* entries = value.getArray();
        if (entries == nullptr)
            return Read::failure ("An insert chain is invalid.");
        for (const auto& entry : *entries)
        {
            auto slot = readInsertSlot (entry);
            if (slot.failed())
                return Read::failure (slot.getErrorMessage());
            read.push_back (std::move (slot).value());
        }
    }
    return Read::success (std::move (read));
}

int32_t computeMinimumReaderVersion (const Project& p)
{
    // Tries the master chain first and then each track's chain, and stops at the first slot that
    // matches. Bypassed slots are seen as well.
    auto anyInsert = [&p] (auto predicate)
    {
        for (const auto& s : p.masterInserts)
            if (predicate (s))
                return true;
        for (const auto& t : p.tracks)
            for (const auto& s : t.inserts)
                if (predicate (s))
                    return true;
        return false;
    };
    // The tests run from the highest version down and the first hit decides. A project with a
    // delay and a reversed clip gets 4, and one with a reversed clip and other inserts gets 3. A
    // feature that needs a newer reader has to be tested above these.
    if (anyInsert ([] (const InsertSlot& s) { return isTimeBasedEffect (s.kind); }))
        return 4;

    bool reversedClip = false;
    for (const auto& t : p.tracks)
        for (const auto& c : t.clips)
            if (const auto s = pitchTimeSettings (c); s && s->reverse)
                reversedClip = true;
    if (reversedClip || ! p.masterEq.isDefault())
        return 3;

    if (! p.masterInserts.empty())
        return 2;
    for (const auto& t : p.tracks)
        if (! t.inserts.empty() || ! t.channelEq.isDefault())
            return 2;
    return 1;
}

std::string writeProjectUtf8 (const Project& project, JsonLayout layout)
{
    size_t clips = 0;
    for (const auto& t : project.tracks)
        clips += t.clips.size();
    std::string text;
    // About what a multi-line file needs, so the text is seldom moved while it grows.
    text.reserve (4096 + 600 * clips + 2048 * project.tracks.size() + 640 * project.assets.size());
    JsonTextWriter writer (text, layout);
    writeProjectDocument (writer, project);
    return text;
}

// Writes into the caller's writer, so the project can become a value inside a larger document and
// takes on that writer's layout.
void writeProjectValue (JsonTextWriter& writer, const Project& project)
{
    writeProjectDocument (writer, project);
}

juce::String writeProjectTextWithout (const Project& project, JsonLayout layout, const std::vector<std::string_view>& leftOut)
{
    std::string text;
    // The writer appends to the string it is given, so the string must outlive it and is read only
    // after the document is complete.
    JsonTextWriter writer (text, layout);
    writeProjectDocument (writer, project, leftOut);
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

juce::String writeProjectText (const Project& project, JsonLayout layout)
{
    const auto text = writeProjectUtf8 (project, layout);
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

namespace
{
Outcome<Project> readDocument (const juce::var& doc, bool validate)
{
    using Read = Outcome<Project>;
    const auto refuse = [] (const juce::String& sentence) { return Read::failure (sentence); };

    JsonRecord r (doc);
    if (! r.isObject())
        return refuse ("Project file is not a JSON object.");
    if (jsonText (r["schema"]) != "marrowick.lab_project.v1")
        return refuse ("Not a Marrowick LAB project.");

    const int64_t schema = jsonInteger (r["schemaVersion"], 0);
    const auto* minimumMember = r.find ("minimumReaderVersion");
    // A file without the member is judged by its schema version. One that has it with a
    // non-integer value gets 0, which is raised to 1 when stored below.
    const int64_t minimum = minimumMember != nullptr ? jsonInteger (*minimumMember, 0) : schema;
    if (minimum > highestReaderVersion || schema < 1)
        return refuse ("This project needs a newer Marrowick (schema " + juce::String ((juce::int64) schema) + "). It was not opened or changed.");
    // The test above asks whether this reader is new enough, this one whether the format is known:
    // a schema of 2 that declares a minimum reader of 1 is turned away here.
    if (schema != 1)
        return refuse ("Unsupported LAB project schema version " + juce::String ((juce::int64) schema) + ".");

    Project p;
    p.minimumReaderVersion = (int32_t) std::max<int64_t> (minimum, 1);
    p.projectId = jsonText (r["projectId"]);
    p.title = jsonText (r["title"]);
    p.createdAt = jsonText (r["createdAt"]);
    p.updatedAt = jsonText (r["updatedAt"]);
    if (! isUuidText (p.projectId))
        return refuse ("Project ID is not a UUID.");
    if (p.title.length() < 1 || p.title.length() > 160)
        return refuse ("Project title must be 1 to 160 characters.");
    if (p.createdAt.isEmpty() || p.updatedAt.isEmpty())
        return refuse ("Project timestamps are missing.");

    // The revision is optional and stays 0 when missing, but a value that is present has to be a
    // non-negative integer.
    if (const auto* revision = r.find ("revision"))
    {
        if (! nonNegativeInteger (*revision))
            return refuse ("Project revision is invalid.");
        p.revision = (juce::int64) *revision;
    }

    const auto rate = jsonInteger (r["projectSampleRate"], 0);
    if (rate != 44100 && rate != 48000 && rate != 96000)
        return refuse ("Project sample rate must be 44100, 48000 or 96000.");
    p.projectSampleRate = (int32_t) rate;

    const auto* tempo = r.find ("tempoBpm");
    if (tempo == nullptr)
        return refuse ("tempoBpm is required (null when not set).");
    if (! tempo->isVoid())
    {
        // The range check admits 0, so the second comparison excludes it: a tempo must be above 0
        // and at most 400.
        if (! finiteNumberIn (*tempo, 0.0, 400.0) || ! ((double) *tempo > 0.0))
            return refuse ("Tempo is invalid.");
        p.tempoBpm = (double) *tempo;
    }

    if (const auto* signatureMember = r.find ("timeSignature"))
    {
        JsonRecord signature (*signatureMember);
        const auto numerator = jsonInteger (signature["numerator"], 0);
        const auto denominator = jsonInteger (signature["denominator"], 0);
        if (numerator < 1 || numerator > 32 || ! isPowerOfTwoUpTo32 (denominator))
            return refuse ("Time signature is invalid.");
        p.numerator = (int32_t) numerator;
        p.denominator = (int32_t) denominator;
        p.hasTimeSignature = true;
    }

    const auto* assets = r["assets"].getArray();
    const auto* tracks = r["tracks"].getArray();
    if (assets == nullptr || tracks == nullptr)
        return refuse ("Project assets and tracks are required.");

    // Collects the hashes seen so far. insert() reports false in its second member for a repeat,
    // which catches duplicates without comparing each asset with the others.
    std::unordered_set<juce::String> listedAssets;
    listedAssets.reserve ((size_t) assets->size());
    p.assets.reserve ((size_t) assets->size());
    p.tracks.reserve ((size_t) tracks->size());
    for (const auto& assetValue : *assets)
    {
        auto a = readAsset (assetValue);
        if (a.failed())
            return refuse (a.getErrorMessage());
        // The hash is copied into the set before the asset is moved into the project on the next
        // step; after the move it could no longer be read.
        if (! listedAssets.insert (a.value().sha256).second)
            return refuse ("Asset is listed twice.");
        p.assets.push_back (std::move (a).value());
    }
    for (const auto& trackValue : *tracks)
    {
        auto t = readTrack (trackValue);
        if (t.failed())
            return refuse (t.getErrorMessage());
        p.tracks.push_back (std::move (t).value());
    }

    // Null or any other non-object means that no range is set. The end needs no sign check,
    // because it must be greater than a start that is already non-negative.
    if (JsonRecord range (r["renderRange"]); range.isObject())
    {
        const auto& start = range["startFrame"];
        const auto& end = range["endFrame"];
        if (! nonNegativeInteger (start) || ! isJsonInteger (end) || (juce::int64) start >= (juce::int64) end)
            return refuse ("Render range is invalid.");
        p.renderRange = RenderRange { (juce::int64) start, (juce::int64) end };
    }

    readUiState (r["uiState"], p.uiState);

    const auto& extensions = r["extensions"];
    // A missing or malformed value becomes an empty object, so the field holds an object after a
    // successful read. A loaded "labMixer" stays inside it, which is why the writer skips that
    // key.
    p.extensions = extensions.getDynamicObject() != nullptr ? extensions : juce::var (new Object());
    if (const auto bus = readMasterBus (jsonMember (p.extensions, "labMixer"), p); bus.failed())
        return refuse (bus.getErrorMessage());

    // Validation comes last because it is given the project as a whole, with assets, tracks and
    // master bus in place.
    if (validate)
        if (const auto valid = validateProject (p); valid.failed())
            return refuse (valid.getErrorMessage());
    return Read::success (std::move (p));
}
} // namespace

Outcome<Project> readProject (const juce::var& document)
{
    return readDocument (document, true);
}

Outcome<Project> readProjectUnvalidated (const juce::var& document)
{
    // The checks on types and ranges made while reading still apply. Only validateProject is left
    // out, so a caller that depends on its rules has to run it.
    return readDocument (document, false);
}

} // namespace marrowick::lab
