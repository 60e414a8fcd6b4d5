/*
 * Builds, writes and reads back the JSON sidecar that ties a rendered WAV to its project revision.
 * On the way out, buildRenderProvenance assembles the document from small helpers and
 * writeProvenanceSidecar puts it on disk. On the way in, readProvenanceSidecar turns every failure
 * into void, and the import code relies on that to tell a recognised render from any other file.
 * The SHA-256 stored under "output" is the link between the two directions.
 */
#include "audio/RenderProvenance.h"

#include "audio/BounceLineage.h"
#include "core/AtomicWrite.h"
#include "core/ContentId.h"
#include "core/JsonText.h"
#include "core/JsonValues.h"
#include "core/Utf8Text.h"
#include "platform/DurableFiles.h"

#include <cmath>
#include <cstdlib>

namespace marrowick::lab
{
namespace
{
using Object = juce::DynamicObject;

// The cast picks one var constructor: where int64_t is a long, it is a different type from
// juce::int64 and the call would be ambiguous.
juce::var integer (int64_t value) { return juce::var ((juce::int64) value); }

// A sidecar holds one lineage entry per clip; far beyond any real project, and a bound on what a
// hostile file in "renders" can make the reader take in.
constexpr juce::int64 maxSidecarBytes = 64 * 1024 * 1024;

juce::var outputOf (const BounceResult& render, int64_t rangeStart)
{
    auto* o = new Object();
    // Only the name is stored, not the path, so the entry still holds after the package folder
    // moves.
    o->setProperty ("file", render.file.getFileName());
    o->setProperty ("sha256", render.sha256);
    o->setProperty ("format", "wav-float32");
    o->setProperty ("sampleRate", render.sampleRate);
    o->setProperty ("channels", 2);
    o->setProperty ("frames", integer (render.frames));
    o->setProperty ("startFrame", integer (rangeStart));
    // Left out when there is no tail, so a reader has to take a missing member as zero.
    if (render.tailFrames > 0)
        o->setProperty ("tailFrames", integer (render.tailFrames));
    o->setProperty ("peak", (double) render.peak);
    // Strictly above: a peak of exactly 1.0 does not count as over.
    o->setProperty ("oversAboveFullScale", render.peak > 1.0f);
    return juce::var (o);
}

juce::var effectsOf (const Project& project)
{
    auto* effects = new Object();
    for (const auto& track : project.tracks)
    {
        // A track with no inserts and its channel EQ off gets no entry, so absence from the object
        // means the track ran neither.
        if (track.inserts.empty() && ! track.channelEq.on)
            continue;
        auto* entry = new Object();
        entry->setProperty ("inserts", describeInsertChain (track.inserts));
        entry->setProperty ("channelEq", track.channelEq.on);
        effects->setProperty (track.trackId, juce::var (entry));
    }
    if (! project.masterInserts.empty())
        effects->setProperty (masterChannelId, describeInsertChain (project.masterInserts));
    // The master's EQ needs a member of its own because the value under masterChannelId is the
    // bare chain description, not an object with "inserts" and "channelEq" as tracks have.
    if (project.masterEq.on)
        effects->setProperty ("masterChannelEq", true);
    return juce::var (effects);
}

// Only when the master gain is not exactly 0 dB or the mix runs effects.
juce::var mixOf (const Project& project, const MixSnapshot& snapshot)
{
    // The void result makes buildRenderProvenance omit "mix" altogether.
    if (project.masterGainDb == 0.0 && ! snapshot.graph)
        return {};
    auto* mix = new Object();
    if (project.masterGainDb != 0.0)
        mix->setProperty ("masterGainDb", project.masterGainDb);
    if (snapshot.graph)
    {
        mix->setProperty ("effects", effectsOf (project));
        mix->setProperty ("effectsPath", "lab-fx-1");
    }
    return juce::var (mix);
}
} // namespace

juce::File provenanceFileFor (const juce::File& wav)
{
    return wav.getSiblingFile (wav.getFileName() + ".provenance.json");
}

juce::String provenanceTimestamp (juce::Time time)
{
    // The offset is what the local fields say minus the instant itself, so it is the one in force
    // at that instant (daylight saving included).
    const juce::Time fieldsAsUtc (time.getYear(), time.getMonth(), time.getDayOfMonth(), time.getHours(), time.getMinutes(),
                                  time.getSeconds(), time.getMilliseconds(), false);
    // With 14:45 on the local clock at 09:15 UTC, the local fields read as UTC lie 330 minutes
    // ahead, which prints as "+05:30".
    const auto offsetMinutes = (int) std::llround ((double) (fieldsAsUtc.toMilliseconds() - time.toMilliseconds()) / 60000.0);
    // getMonth counts from 0, so the text needs the + 1, while the Time constructor above takes
    // the month as it comes.
    const auto local = juce::String::formatted ("%04d-%02d-%02dT%02d:%02d:%02d.%03d", time.getYear(), time.getMonth() + 1,
                                                time.getDayOfMonth(), time.getHours(), time.getMinutes(), time.getSeconds(),
                                                time.getMilliseconds());
    if (offsetMinutes == 0)
        return local + "Z";
    // The sign is printed separately and the digits come from the absolute value; -210 would
    // otherwise divide into -3 and -30, each with its own minus.
    return local + juce::String::formatted ("%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', std::abs (offsetMinutes) / 60,
                                            std::abs (offsetMinutes) % 60);
}

juce::var buildRenderProvenance (const Project& project, const MixSnapshot& snapshot, const BounceResult& render, int64_t rangeStart)
{
    auto* projectInfo = new Object();
    projectInfo->setProperty ("projectId", project.projectId);
    projectInfo->setProperty ("title", project.title);
    projectInfo->setProperty ("revision", integer (project.revision));

    auto* o = new Object();
    o->setProperty ("schema", renderProvenanceSchema);
    o->setProperty ("createdAt", provenanceTimestamp (juce::Time::getCurrentTime()));
    o->setProperty ("mixer", labMixerId);
    o->setProperty ("output", outputOf (render, rangeStart));
    o->setProperty ("project", juce::var (projectInfo));
    o->setProperty ("policy", "Offline render of a frozen project revision. Monitor volume excluded. "
                              "No normalisation, limiting, dither or model call. Sources unchanged.");
    o->setProperty ("lineage", buildBounceLineage (project));
    if (const auto mix = mixOf (project, snapshot); ! mix.isVoid())
        o->setProperty ("mix", mix);
    return juce::var (o);
}

juce::Result writeProvenanceSidecar (const juce::File& sidecar, const juce::var& document)
{
    const auto text = writeJsonText (document, JsonLayout::multiLineCrLf);
    AtomicWrite write (sidecar);
    // The move comes only after a successful write, so a failed write does not replace the present
    // sidecar.
    if (auto written = write.write (text.toRawUTF8(), text.getNumBytesAsUTF8()); written.failed())
        return written;
    // Passing true lets the move replace an existing sidecar.
    if (! write.moveOverTarget (true))
        return juce::Result::fail ("The sidecar could not be moved into place.");
    return juce::Result::ok();
}

juce::var readProvenanceSidecar (const juce::File& sidecar)
{
    juce::MemoryBlock bytes;
    juce::String text;
    // A NUL or a broken sequence would cut the text short and let the rest of the file go unread.
    if (platform::readWholeFile (sidecar, bytes, maxSidecarBytes).failed() || ! decodeUtf8Text (bytes.getData(), bytes.getSize(), text))
        return {};
    auto parsed = parseJsonText (text);
    // An array or a bare number is valid JSON but has no members to look up, so it counts as no
    // sidecar.
    if (parsed.failed() || parsed.value().getDynamicObject() == nullptr)
        return {};
    return parsed.value();
}

int64_t renderStartFrame (const juce::var& sidecar, int64_t projectLength)
{
    const auto start = jsonMember (jsonMember (sidecar, "output"), "startFrame");
    // The type is tested first because a var holding text or a boolean would also convert to a
    // double.
    if (! (start.isInt() || start.isInt64() || start.isDouble()))
        return 0;
    const auto value = (double) start;
    // The range test has to precede the cast, since converting a NaN or an out-of-range double to
    // an integer is undefined. A start equal to projectLength passes, and a fraction is cut: 10.9
    // becomes 10.
    if (! std::isfinite (value) || value < 0.0 || value > (double) projectLength)
        return 0;
    return (int64_t) value;
}

void applyImportProvenance (Asset& asset, const SourceItem& source, const juce::File& packageFolder)
{
    // These two kinds are settled by the source item alone; no sidecar is read for them.
    if (source.kind == SourceItem::librarySound || source.kind == SourceItem::engineSound)
    {
        const bool kept = source.kind == SourceItem::librarySound;
        asset.kind = "marrowick-artifact";
        asset.artifactId = source.id;
        if (source.title.isNotEmpty())
            asset.sourceName = source.title;
        auto* provenance = new Object();
        provenance->setProperty ("kept", kept);
        asset.extraProvenance = juce::var (provenance);
        return;
    }

    // An asset without a well-formed hash never reaches the comparison below. isAChildOf also
    // accepts files in nested folders, whereas listRenders looks only directly inside "renders".
    if (! isContentId (asset.sha256) || ! source.file.isAChildOf (packageFolder.getChildFile ("renders")))
        return;
    const auto sidecar = readProvenanceSidecar (provenanceFileFor (source.file));
    // The hash ties the sidecar to the audio: if the WAV was replaced and its old sidecar stayed
    // behind, the two differ and the asset is left as it was.
    if (sidecar.isVoid() || jsonText (jsonMember (jsonMember (sidecar, "output"), "sha256")) != asset.sha256)
        return;
    const auto projectInfo = jsonMember (sidecar, "project");
    auto* provenance = new Object();
    provenance->setProperty ("projectId", jsonMember (projectInfo, "projectId"));
    provenance->setProperty ("projectRevision", jsonMember (projectInfo, "revision"));
    provenance->setProperty ("mixer", jsonMember (sidecar, "mixer"));
    // The asset is changed only here, after every check has passed, so no early return leaves it
    // half updated.
    asset.kind = "render";
    asset.extraProvenance = juce::var (provenance);
}
} // namespace marrowick::lab
