#include "lab/DragOutFiles.h"

#include "audio/OfflineBounce.h"
#include "audio/RenderProvenance.h"
#include "audio/StemRender.h"
#include "core/ContentId.h"
#include "lab/TimelineDrops.h"
#include "model/DragOut.h"
#include "model/ProjectQueries.h"

#include <utility>

namespace marrowick::lab
{
namespace
{
constexpr const char* noFolder = "The Drag Out folder could not be created.";
constexpr const char* clipGone = "That clip no longer exists.";
constexpr const char* soundGone = "That sound is no longer listed.";

juce::String stillStaging (const juce::String& title)
{
    return "Still preparing " + title + " for dragging out; drag it again in a moment.";
}

juce::String fetching (const juce::String& title)
{
    return "Fetching " + title + " from the engine... drag it again in a moment.";
}

// The one file a drag drops, with the sentence that says what it is.
DragOutFiles::Answer droppedFile (StatusSink& status, const juce::File& file, const juce::String& text)
{
    DragOutFiles::Answer answer;
    answer.drop = true;
    answer.files.add (file.getFullPathName());
    status.setStatus (text, StatusKind::information);
    return answer;
}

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

// A listed sound's copy for dragging out: staged on the job thread, read on the message thread.
struct DragOutFiles::SoundCopy
{
    enum class State
    {
        staging,
        staged,
        missing,  // the listed file is not on this computer yet
        failed
    };
    State state = State::staging;
    juce::File source, file;
    juce::String title, error;
    uint64_t ticket = 0;
    bool dropWaits = false;  // the drag left the window before the copy was there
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
    // The folder is made on the job thread; only where it goes is known here.
    const auto folder = stems.dragOutFolder ? stems.dragOutFolder() : juce::File();
    if (folder == juce::File())
        return fail (noFolder);
    const auto snapshot = buildMixSnapshot (*temporary, cycle.media, nullptr, false);
    const auto name = safeSoundName (track->name + " clip");

    auto job = std::make_shared<ClipRender>();
    job->key = key;
    clipsRendering[key] = true;
    const std::weak_ptr<DragOutFiles*> owner = self;
    pool.add ([owner, temporary, snapshot, folder, name, job, ready, &poster = services] (const std::atomic<bool>& cancelled) {
        if (! folder.createDirectory())
            job->error = noFolder;
        else if (auto result = bounceOffline (*temporary, *snapshot, numberedTarget (folder, name), &cancelled); ! result.ok)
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

void DragOutFiles::dragStarted (const juce::String& description)
{
    if (description.startsWith (timeline::clipDragPrefix))
    {
        // Rendered as the drag starts, so that it is there when the drag leaves the window; the
        // drop says what it finds.
        renderClip (description.substring (timeline::clipDragPrefix.length()), {});
        return;
    }
    if (! description.startsWith (timeline::artifactDragPrefix))
        return;
    if (const auto* source = sources.find ? sources.find (description.substring (timeline::artifactDragPrefix.length())) : nullptr)
        stageSound (*source);
}

void DragOutFiles::stageSound (const SourceItem& source)
{
    // Each drag stages again: the copy an earlier drag made may be gone from the folder since, and
    // an identical one still there is reused without a second copy.
    auto& copy = soundCopies[source.id];
    copy = {};
    copy.source = source.file;
    copy.title = source.title;
    copy.ticket = ++lastSoundTicket;
    const std::weak_ptr<DragOutFiles*> owner = self;
    pool.add ([owner, id = source.id, ticket = copy.ticket, file = source.file, title = source.title,
               &poster = services] (const std::atomic<bool>& cancelled) {
        if (cancelled.load())
            return;
        auto made = std::make_shared<SoundCopy>();
        made->ticket = ticket;
        if (! file.existsAsFile())
            made->state = SoundCopy::State::missing;
        else if (auto staged = stageDragOut (file, title); staged.failed())
        {
            made->state = SoundCopy::State::failed;
            made->error = staged.getErrorMessage();
        }
        else
        {
            made->state = SoundCopy::State::staged;
            made->file = staged.value();
        }
        poster.post ([owner, id, made] {
            if (const auto alive = owner.lock())
                (*alive)->soundStaged (id, *made);
        });
    });
}

void DragOutFiles::soundStaged (const juce::String& artifactId, const SoundCopy& made)
{
    const auto it = soundCopies.find (artifactId);
    if (it == soundCopies.end() || it->second.ticket != made.ticket)
        return;  // a later drag staged it again
    auto& copy = it->second;
    copy.state = made.state;
    copy.file = made.file;
    copy.error = made.error;
    // The drag that waited for it has left the window: say now what its drop would have said.
    if (std::exchange (copy.dropWaits, false) && copy.state != SoundCopy::State::staged)
        tellUnstaged (artifactId);
}

void DragOutFiles::tellUnstaged (const juce::String& artifactId)
{
    // Told once; the next drag looks again.
    const auto it = soundCopies.find (artifactId);
    const auto copy = it->second;
    soundCopies.erase (it);
    const bool missing = copy.state == SoundCopy::State::missing;
    if (missing && sources.fetch)
        sources.fetch (artifactId);
    services.setStatus (missing ? fetching (copy.title) : copy.error, StatusKind::error);
}

DragOutFiles::Answer DragOutFiles::resolveSound (const juce::String& artifactId)
{
    const auto* source = sources.find ? sources.find (artifactId) : nullptr;
    if (source == nullptr)
    {
        services.setStatus (soundGone, StatusKind::error);
        return {};
    }
    auto it = soundCopies.find (artifactId);
    if (it == soundCopies.end() || it->second.source != source->file)
    {
        // No drag start staged it (or the listing moved it since): staged now for the next drag.
        stageSound (*source);
        it = soundCopies.find (artifactId);
    }
    auto& copy = it->second;
    switch (copy.state)
    {
        case SoundCopy::State::staging:
            copy.dropWaits = true;
            services.setStatus (stillStaging (copy.title), StatusKind::information);
            return {};
        case SoundCopy::State::staged:
            return droppedFile (services, copy.file, "Dropped as " + copy.file.getFileName() + " (a copy; the Library is unchanged).");
        case SoundCopy::State::missing:
        case SoundCopy::State::failed:
            break;
    }
    tellUnstaged (artifactId);
    return {};
}

DragOutFiles::Answer DragOutFiles::resolve (const juce::String& description)
{
    Answer answer;
    const auto problem = [this] (const juce::String& text) {
        services.setStatus (text, StatusKind::error);
        return Answer {};
    };
    const auto dropped = [this] (const juce::File& file, const juce::String& text) { return droppedFile (services, file, text); };

    if (description.startsWith (timeline::fileDragPrefix))
    {
        answer.drop = true;
        answer.files.add (description.substring (timeline::fileDragPrefix.length()));
        return answer;
    }
    if (description.startsWith (timeline::artifactDragPrefix))
        return resolveSound (description.substring (timeline::artifactDragPrefix.length()));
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
        // A refusal comes at once (no folder known); a render reports when it is done, also that
        // its folder could not be made.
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
