/*
 * Opens a project folder, puts the project into the LabEditCycle and then checks its media on the
 * job pool. The read runs either on the calling thread or in a pool job, and both ways meet in
 * adoptRead, which queues one check per asset. Jobs never touch the cycle: they post their results
 * back, where stale ones are dropped, by request number for reads and by the cycle's generation
 * for media. The pool's jobs use the poster by reference, so it must outlive them.
 */
#include "lab/LabProjectOpening.h"

#include "audio/MediaLoad.h"
#include "model/ProjectPackage.h"

namespace marrowick::lab
{
// Carries one media check from its pool job to the posted callback, with the generation it was
// queued under.
struct LabProjectOpening::Verified
{
    int64_t generation = 0;
    Asset asset;
    DecodeResult result;
    // The verifications of this open still to come back, shared by all of them.
    std::shared_ptr<size_t> outstanding;
};

// Jobs get only weak copies of self, so these expire with this object and a late callback finds
// nothing to call.
LabProjectOpening::LabProjectOpening (LabEditCycle& c, LabJobPool& p, MessagePoster& m)
    : cycle (c), pool (p), poster (m), self (std::make_shared<LabProjectOpening*> (this))
{
}

LabProjectOpening::~LabProjectOpening() = default;

bool LabProjectOpening::openProject (const juce::File& folder, bool verifyMedia)
{
    // Outdates any background read still under way: if that was request 4, this makes the latest 5
    // and its result is not adopted.
    ++latestOpenRequest;
    return adoptRead (openPackage (folder), folder, verifyMedia);
}

void LabProjectOpening::openProjectInBackground (const juce::File& folder, bool verifyMedia, std::function<void (bool)> done)
{
    const auto request = ++latestOpenRequest;
    const std::weak_ptr<LabProjectOpening*> owner = self;
    pool.add ([owner, request, folder, verifyMedia, done = std::move (done), &poster = poster] (const std::atomic<bool>& cancelled) {
        if (cancelled.load())
            return;
        // Shared so that the posted callback, whose own captures are const, can still move the
        // project out of it.
        auto read = std::make_shared<Outcome<Project>> (openPackage (folder));
        poster.post ([owner, request, folder, verifyMedia, done, read] {
            const auto alive = owner.lock();
            const bool latest = alive != nullptr && (*alive)->latestOpenRequest == request;
            // A failed read, a newer request or a destroyed opener all give false, and done is
            // still told.
            const bool opened = latest && (*alive)->adoptRead (std::move (*read), folder, verifyMedia);
            if (done)
                done (opened);
        });
    });
}

void LabProjectOpening::adoptAndVerify (Project project, const juce::File& folder)
{
    // Counts as an open too, so an earlier background read cannot replace this project afterwards.
    ++latestOpenRequest;
    (void) adoptRead (Outcome<Project>::success (std::move (project)), folder, true);
}

bool LabProjectOpening::adoptRead (Outcome<Project> read, const juce::File& folder, bool verifyMedia)
{
    if (read.failed())
    {
        cycle.setStatus (read.getErrorMessage(), StatusKind::error);
        // After a failed read the current project stays; only when there is none yet does an empty
        // "Untitled" one take its place.
        if (cycle.project().projectId.isEmpty())
        {
            cycle.project() = newProject ("Untitled", 44100);
            cycle.rebuildEngineGraph();
        }
        return false;
    }

    cycle.engine.stopAndRewind();
    cycle.adoptProject (std::move (read.value()), folder, {});
    // Statuses of the previous project would otherwise count towards the total that verified()
    // compares with the number of assets.
    statusByHash.clear();
    folderName = folder.getFileName();
    if (hooks.projectAdopted)
        hooks.projectAdopted();

    const auto& project = cycle.project();
    const auto opened = "Opened " + folderName + "  /  revision " + juce::String (project.revision);
    if (! verifyMedia)
        return true;
    if (project.assets.empty())
    {
        // Nothing to check: the project is verified as it stands.
        cycle.setStatus (opened + "  /  all media verified", StatusKind::information);
        return true;
    }
    cycle.setStatus (opened + "  /  checking media...", StatusKind::information);

    const std::weak_ptr<LabProjectOpening*> owner = self;
    // Set to the full number before the first job is queued, so an early result cannot bring it to
    // zero.
    const auto outstanding = std::make_shared<size_t> (project.assets.size());
    for (const auto& asset : project.assets)
    {
        pool.add ([owner, generation = cycle.generation(), folder, asset, rate = project.projectSampleRate, outstanding,
                   &poster = poster] (const std::atomic<bool>& cancelled) {
            if (cancelled.load())
                return;
            auto verified = std::make_shared<Verified>();
            verified->generation = generation;
            verified->asset = asset;
            verified->outstanding = outstanding;
            verified->result = loadProjectMedia (folder, asset, rate);
            poster.post ([owner, verified] {
                if (const auto alive = owner.lock())
                    (*alive)->verified (*verified);
            });
        });
    }
    return true;
}

void LabProjectOpening::verified (const Verified& v)
{
    // Returning before the countdown is harmless to the current project, since each open has its
    // own counter.
    if (v.generation != cycle.generation())
        return;  // a result for a project that has been replaced since
    statusByHash[v.asset.sha256] = v.result.status;
    // Only loaded media enter the cycle. For the others, the message's closing dots are trimmed so
    // that the added sentence follows a single one.
    if (v.result.status == DecodeResult::loaded)
        cycle.media[v.asset.sha256] = v.result.asset;
    else
        cycle.setStatus (v.result.message.trimCharactersAtEnd (".") + ". Its clips keep their place and are not played or bounced.",
                         StatusKind::error);

    const auto& project = cycle.project();
    // An error already in the status line is left standing rather than covered by the success
    // text.
    if (statusByHash.size() >= project.assets.size() && ! cycle.status.isProblem())
        cycle.setStatus ("Opened " + folderName + "  /  revision " + juce::String (project.revision) + "  /  all media verified",
                         StatusKind::information);
    // The mix is rebuilt once, after the last verification: a rebuild per medium would make the
    // whole mix again for every file of a large project.
    if (--*v.outstanding == 0)
        cycle.rebuildEngineGraph();
    // Runs for each result, not just the last.
    cycle.refreshControls();
}
} // namespace marrowick::lab
