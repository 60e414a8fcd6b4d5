#include "lab/DragOutFiles.h"

#include "audio/OfflineBounce.h"
#include "audio/RenderProvenance.h"
#include "audio/StemRender.h"
#include "core/ContentId.h"
#include "lab/TimelineDrops.h"
#include "model/DragOut.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab
{
namespace
{
constexpr const char* noFolder = "The Drag Out folder could not be created.";
constexpr const char* clipGone = "That clip no longer exists.";
constexpr const char* soundGone = "That sound is no longer listed.";

// The first free "<name>.wav", "<name>(2).wav", "<name>(3).wav", ... in the folder.
juce::File numberedTarget (const juce::File& folder, const juce::String& name)
{
    for (int n = 1;; ++n)
    {
        const auto file = folder.getChildFile (n == 1 ? name + ".wav" : name + "(" + juce::String (n) + ").wav");
        if (! file.exists())
            return file;
    }
}

// An earlier file of the folder named "<name>*.wav" with the same bytes as `made`; none otherwise.
juce::File earlierTwin (const juce::File& made, const juce::String& name)
{
    const auto hash = sha256OfFile (made);
    for (const auto& other : made.getParentDirectory().findChildFiles (juce::File::findFiles, false, name + "*.wav"))
        if (other != made && other.getSize() == made.getSize() && hash.isNotEmpty() && sha256OfFile (other) == hash)
            return other;
    return {};
}
} // namespace

Project clipDragProject (const Project& project, const juce::String& clipId)
{
    Project temporary = project;
    temporary.tracks.clear();
    const Track* track = nullptr;
    const auto* clip = findClip (project, clipId, &track);
    if (clip == nullptr || track == nullptr)
        return temporary;
    auto only = *track;
    only.clips = { *clip };
    only.clips.front().timelineStartFrame = 0;
    only.gainDb = 0.0;
    only.pan = 0.0;
    only.mute = false;
    only.solo = false;
    temporary.tracks.push_back (std::move (only));
    temporary.renderRange.reset();
    temporary.masterGainDb = 0.0;
    return temporary;
}

struct DragOutFiles::ClipRender
{
    juce::String key, error;
    juce::File file;
};

DragOutFiles::DragOutFiles (LabEditCycle& c, LabJobPool& p, LabWorkspaceServices& s, WorkspaceStems& st, Sources so)
    : cycle (c), pool (p), services (s), stems (st), sources (std::move (so)), self (std::make_shared<DragOutFiles*> (this))
{
}

DragOutFiles::~DragOutFiles() = default;

juce::String DragOutFiles::clipKey (const Project& temporary) const
{
    // What decides the clip's sound is what decides a stem's: its one track and the length.
    return temporary.tracks.empty() ? juce::String() : stemCacheKey (temporary, temporary.tracks.front().trackId);
}

juce::File DragOutFiles::renderedClip (const juce::String& clipId) const
{
    const auto it = clipFiles.find (clipKey (clipDragProject (cycle.project(), clipId)));
    return it != clipFiles.end() && it->second.existsAsFile() ? it->second : juce::File();
}

void DragOutFiles::renderClip (const juce::String& clipId, std::function<void (const juce::File&, const juce::String&)> ready)
{
    const auto fail = [&ready] (const juce::String& error) {
        if (ready)
            ready ({}, error);
    };
    const Track* track = nullptr;
    if (findClip (cycle.project(), clipId, &track) == nullptr || track == nullptr)
        return fail (clipGone);
    const auto temporary = std::make_shared<const Project> (clipDragProject (cycle.project(), clipId));
    const auto key = clipKey (*temporary);
    if (const auto it = clipFiles.find (key); it != clipFiles.end() && it->second.existsAsFile())
    {
        if (ready)
            ready (it->second, {});
        return;
    }
    if (clipsRendering.count (key) != 0)
        return;  // the render queued delivers it
    const auto folder = stems.dragOutFolder ? stems.dragOutFolder() : juce::File();
    if (folder == juce::File() || ! folder.createDirectory())
        return fail (noFolder);
    const auto snapshot = buildMixSnapshot (*temporary, cycle.media, nullptr, false);
    const auto name = safeSoundName (track->name + " clip");

    auto job = std::make_shared<ClipRender>();
    job->key = key;
    clipsRendering[key] = true;
    const std::weak_ptr<DragOutFiles*> owner = self;
    pool.add ([owner, temporary, snapshot, folder, name, job, ready, &poster = services] (const std::atomic<bool>& cancelled) {
        auto result = bounceOffline (*temporary, *snapshot, numberedTarget (folder, name), &cancelled);
        if (! result.ok)
            job->error = result.error;
        else if (const auto twin = earlierTwin (result.file, name); twin != juce::File())
        {
            result.file.deleteFile();
            result.provenanceFile.deleteFile();
            job->file = twin;
        }
        else
            job->file = result.file;
        poster.post ([owner, job, ready] {
            const auto alive = owner.lock();
            if (alive == nullptr)
                return;
            auto& files = **alive;
            files.clipsRendering.erase (job->key);
            if (job->file != juce::File())
                files.clipFiles[job->key] = job->file;
            if (ready)
                ready (job->file, job->error);
        });
    });
}

DragOutFiles::Answer DragOutFiles::resolve (const juce::String& description)
{
    Answer answer;
    const auto problem = [this] (const juce::String& text) {
        services.setStatus (text, StatusKind::error);
        return Answer {};
    };
    const auto dropped = [this, &answer] (const juce::File& file, const juce::String& text) {
        answer.drop = true;
        answer.files.add (file.getFullPathName());
        services.setStatus (text, StatusKind::information);
        return answer;
    };

    if (description.startsWith (timeline::fileDragPrefix))
    {
        answer.drop = true;
        answer.files.add (description.substring (timeline::fileDragPrefix.length()));
        return answer;
    }
    if (description.startsWith (timeline::artifactDragPrefix))
    {
        const auto id = description.substring (timeline::artifactDragPrefix.length());
        const auto* source = sources.find ? sources.find (id) : nullptr;
        if (source == nullptr)
            return problem (soundGone);
        if (! source->file.existsAsFile())
        {
            if (sources.fetch)
                sources.fetch (id);
            return problem ("Fetching " + source->title + " from the engine... drag it again in a moment.");
        }
        auto staged = stageDragOut (source->file, source->title);
        if (staged.failed())
            return problem (staged.getErrorMessage());
        return dropped (staged.value(), "Dropped as " + staged.value().getFileName() + " (a copy; the Library is unchanged).");
    }
    if (description.startsWith (timeline::stemDragPrefix))
    {
        const auto resolved = stems.resolveStemDrag (description.substring (timeline::stemDragPrefix.length()));
        if (resolved.file == juce::File())
        {
            services.setStatus (resolved.message, resolved.failed ? StatusKind::error : StatusKind::information);
            return {};
        }
        return dropped (resolved.file, "Dropped the stem as " + resolved.file.getFileName()
                                           + ": the whole track as it sounds in the mix, from 0:00 (MASTER and other tracks excluded).");
    }
    if (description.startsWith (timeline::clipDragPrefix))
    {
        const auto clipId = description.substring (timeline::clipDragPrefix.length());
        const Track* track = nullptr;
        if (findClip (cycle.project(), clipId, &track) == nullptr)
            return problem (clipGone);
        if (const auto file = renderedClip (clipId); file != juce::File())
            return dropped (file, "Dropped the clip as " + file.getFileName() + " (rendered as it sounds; the project is unchanged).");
        // Rendered on the job thread; the next drag drops it.
        const auto trackName = track->name;
        // A refusal comes at once (no folder); a render reports when it is done.
        auto refused = std::make_shared<bool> (false);
        renderClip (clipId, [this, trackName, refused] (const juce::File& file, const juce::String& error) {
            if (file == juce::File())
            {
                *refused = true;
                services.setStatus (error, StatusKind::error);
            }
            else
                services.setStatus ("The " + trackName + " clip is ready: drag it out again.", StatusKind::information);
        });
        if (*refused)
            return {};
        return problem ("Rendering the " + trackName + " clip... drag it out again when it is ready.");
    }
    return {};
}
} // namespace marrowick::lab
