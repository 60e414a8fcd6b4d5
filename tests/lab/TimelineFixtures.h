/*
 * Feeds LabTimeline a fixed project by pointer and turns the callbacks it fires into changes of
 * that same project, which the timeline then reads again on refresh. Discrete gestures run through
 * edit(), which either adds one history entry or restores the project and records the refusal.
 * Track gain takes its own path through pending, while seeks and drops are only recorded. A test
 * creates the timeline first, wraps a workspace around it, then drives gestures and inspects
 * project, history, refusals and the counters.
 */
#pragma once

// A synthetic LAB project for the timeline's tests and a workspace stand-in that binds the
// timeline's callbacks and applies each reported gesture to the project through the model's own
// operations, keeping one pre-edit copy per undo step.

#include "lab/LabTimeline.h"
#include "model/ClipEdits.h"
#include "model/ClipPlacement.h"
#include "model/PitchTimeEdits.h"
#include "model/ProjectFile.h"
#include "model/ProjectQueries.h"
#include "model/ProjectValidation.h"
#include "model/TempoEdits.h"

#include <map>
#include <vector>

namespace qvtest::timeline
{
using namespace marrowick::lab;

// Pads n with zeros to the twelve digits of the last group, so uuid (11) ends in 000000000011.
// Distinct non-negative numbers give distinct ids of valid shape.
inline juce::String uuid (int n)
{
    return juce::String::formatted ("00000000-0000-4000-8000-%012d", n);
}

// Repeats one character to the 64 digits of a SHA-256 in hex, so digit should be a lowercase hex
// digit.
inline juce::String sha (char digit)
{
    return juce::String::repeatedString (juce::String::charToString (digit), 64);
}

// Held in 64 bits so that products such as 6 * sr stay frame counts in int64_t; the 32-bit rate
// fields need the explicit cast.
constexpr int64_t sr = 44100;

// Source span and timeline duration are both length, so the clip starts out unstretched: one
// source frame for each timeline frame. sourceIn + length must stay within the asset's 6 * sr
// frames.
inline Clip makeClip (int id, char asset, int64_t start, int64_t sourceIn, int64_t length)
{
    Clip c;
    c.clipId = uuid (id);
    c.assetSha256 = sha (asset);
    c.timelineStartFrame = start;
    c.sourceInFrame = sourceIn;
    c.sourceOutFrame = sourceIn + length;
    c.timelineDurationFrames = length;
    return c;
}

// Track 1 "Bass": clip 11 at 1 s (2 s long, 1 s of source before it, 3 s after), clip 12 at 5 s.
// Track 2 "Drums": clips 21 (1 s to 4 s) and 22 (3.5 s to 5.5 s) crossfading for 0.5 s.
// Track 3 "Keys": clip 31 at 2 s whose file is missing.
inline Project makeTimelineProject()
{
    Project p;
    p.projectId = uuid (1);
    p.title = "Night Drive";
    p.createdAt = p.updatedAt = "2026-01-01T00:00:00.000+00:00";
    p.projectSampleRate = static_cast<int32_t> (sr);
    for (char d : { 'a', 'b', 'c' })
    {
        Asset a;
        a.sha256 = sha (d);
        a.path = "assets/" + a.sha256 + ".wav";
        a.kind = "local";
        a.sampleRate = static_cast<int32_t> (sr);
        a.channels = 2;
        a.frames = 6 * sr;
        p.assets.push_back (a);
    }
    const char* names[] = { "Bass", "Drums", "Keys" };
    const char* colours[] = { "orange", "cyan", "yellow" };
    for (int i = 0; i < 3; ++i)
    {
        Track t;
        // Track ids run from uuid (100) to uuid (102), clear of the clip ids, and tests name the
        // tracks by these numbers.
        t.trackId = uuid (100 + i);
        t.name = names[i];
        t.colorToken = colours[i];
        p.tracks.push_back (t);
    }
    auto& bass = p.tracks[0].clips;
    bass.push_back (makeClip (11, 'a', sr, sr, 2 * sr));
    bass.back().fadeInFrames = sr / 4;
    bass.back().fadeOutFrames = sr / 2;
    bass.push_back (makeClip (12, 'a', 5 * sr, 0, sr));
    auto& drums = p.tracks[1].clips;
    drums.push_back (makeClip (21, 'b', sr, 0, 3 * sr));
    drums.back().fadeCurve = "equal-power";
    drums.back().fadeOutFrames = sr / 2;
    // Multiplying before dividing gives exactly 154350 frames, 3.5 s. Clip 21 ends at 176400, so
    // the overlap is 22050 frames, equal to its fade-out and to this clip's fade-in; change one
    // and the other two must follow.
    drums.push_back (makeClip (22, 'b', 7 * sr / 2, 0, 2 * sr));
    drums.back().fadeCurve = "equal-power";
    drums.back().fadeInFrames = sr / 2;
    p.tracks[2].clips.push_back (makeClip (31, 'c', 2 * sr, 0, 2 * sr));
    return p;
}

inline juce::String projectText (const Project& p)
{
    return writeProjectText (p, marrowick::JsonLayout::singleLine);
}

// Peak tables and decode states as the workspace would hand them: asset 'c' is missing.
struct FakeMedia : TimelineMediaSource
{
    FakeMedia()
    {
        for (char d : { 'a', 'b' })
        {
            TimelinePeaks t;
            t.frames = 6 * sr;
            // Peaks swing between 0.25 and 0.95, so no block is silent or at full scale, and the
            // two step sizes give assets 'a' and 'b' different shapes.
            for (int64_t i = 0; i < t.frames / timelinePeakBlock; ++i)
                t.peaks.push_back (static_cast<float> (0.25 + 0.7 * std::abs (std::sin (static_cast<double> (i) * (d == 'a' ? 0.011 : 0.031)))));
            tables[sha (d)] = t;
        }
    }
    TimelineMediaState mediaState (const juce::String& s) const override
    {
        return s == sha ('c') ? TimelineMediaState::missing : TimelineMediaState::ready;
    }
    // The pointer leads into tables and stays valid while that entry exists. Asset 'c' has no
    // entry and yields nullptr, in step with its missing state.
    const TimelinePeaks* peaks (const juce::String& s) const override
    {
        const auto it = tables.find (s);
        return it != tables.end() ? &it->second : nullptr;
    }
    bool isPitchTimeRenderPending (const juce::String&) const override { return false; }
    std::map<juce::String, TimelinePeaks> tables;
};

// The workspace's side of the timeline: each report becomes one edit of the project, committed as
// one undo step when it succeeds; continuous reports keep one pre-edit copy until the final one.
class FakeTimelineWorkspace
{
public:
    // The timeline keeps the addresses of project and media, and the callbacks capture this. The
    // workspace must therefore stay where it was built, neither copied nor moved, for as long as
    // the timeline is in use.
    explicit FakeTimelineWorkspace (LabTimeline& t, Project p = makeTimelineProject()) : timeline (t), project (std::move (p))
    {
        timeline.view.project = &project;
        timeline.media = &media;
        timeline.getPlayheadFrame = [this] { return playhead; };
        // Replaces the whole selection, in the order reported. It bypasses edit(), so selecting
        // adds no undo step.
        timeline.onSelectClips = [this] (const juce::StringArray& ids) {
            project.uiState.selectedClipIds.clear();
            for (const auto& id : ids)
                project.uiState.selectedClipIds.push_back (id);
            ++selectionReports;
            timeline.refresh();
        };
        timeline.onSeek = [this] (int64_t f) { playhead = f; seeks.push_back (f); };
        timeline.onMoveClip = [this] (const juce::String& id, const juce::String& track, int64_t start) {
            edit ([&] (Project& w) { return moveClip (w, id, track, start); });
        };
        // The last argument is ignored here; only the ids and the two deltas reach the model.
        timeline.onMoveClips = [this] (const juce::StringArray& ids, int64_t delta, int trackDelta, bool) {
            std::vector<juce::String> list (ids.begin(), ids.end());
            edit ([&] (Project& w) { return moveClips (w, list, delta, trackDelta); });
        };
        timeline.onTrimClip = [this] (const juce::String& id, bool atStart, int64_t frame) {
            edit ([&] (Project& w) { return atStart ? trimClipStart (w, id, frame) : trimClipEnd (w, id, frame); });
        };
        timeline.onStretchClip = [this] (const juce::String& id, int64_t length) {
            edit ([&] (Project& w) { return stretchClipToLength (w, id, length); });
        };
        timeline.onMoveCrossfade = [this] (const juce::String& a, const juce::String& b, int64_t offset) {
            edit ([&] (Project& w) { return moveCrossfade (w, a, b, offset); });
        };
        timeline.onSetFades = [this] (const juce::String& id, int64_t in, int64_t out) {
            edit ([&] (Project& w) { return setClipFades (w, id, in, out); });
        };
        timeline.onSplitClip = [this] (const juce::String& id, int64_t frame) {
            // Only success or failure is passed on, so a refused split appears in refusals as the
            // fixed text "split".
            edit ([&] (Project& w) { return splitClip (w, id, frame).failed() ? juce::Result::fail ("split") : juce::Result::ok(); });
        };
        timeline.onLoopRange = [this] (std::pair<int64_t, int64_t> r) {
            edit ([&] (Project& w) { return setLoopRange (w, RenderRange { r.first, r.second }); });
        };
        // Flips one flag of the track, so two calls restore it yet leave two undo steps. The id
        // must belong to a track of the project.
        timeline.onToggleSoloMute = [this] (const juce::String& id, bool solo) {
            edit ([&] (Project& w) {
                auto* t = findTrack (w, id);
                (solo ? t->solo : t->mute) = ! (solo ? t->solo : t->mute);
                return juce::Result::ok();
            });
        };
        timeline.onTrackGain = [this] (const juce::String& id, double dB, bool final) {
            // Only the first report of a gesture takes the copy. Reports of -3, -6 and a final -9
            // dB count three in gainReports but add one history entry, holding the gain from
            // before -3.
            if (! pending.has_value())
                pending = project;
            findTrack (project, id)->gainDb = dB;
            ++gainReports;
            timeline.refresh();
            if (final)
            {
                history.push_back (*pending);
                pending.reset();
            }
        };
        timeline.onDropSources = [this] (const juce::StringArray& items, const juce::String& track, int64_t frame) {
            drops.push_back ({ items, track, frame });
        };
        timeline.getDragLength = [] (const juce::String& item) { return item.startsWith ("artifact:") ? 2 * sr : int64_t (sr); };
    }

    // The edit cycle: work on a copy, keep it only when the operation succeeds, one undo step each.
    template <typename Operation>
    void edit (Operation op)
    {
        auto before = project;
        // The operation changes project in place and before is the way back. Assigning it on
        // failure also undoes a half-done change, and keeps the address the timeline holds. A
        // refusal adds no history and triggers no refresh.
        if (const auto r = op (project); r.failed())
        {
            project = before;
            refusals.add (r.getErrorMessage());
            return;
        }
        history.push_back (before);
        timeline.refresh();
    }

    size_t undoSteps() const { return history.size(); }

    struct Drop
    {
        juce::StringArray items;
        juce::String trackId;
        int64_t frame;
    };

    LabTimeline& timeline;
    Project project;
    FakeMedia media;
    int64_t playhead = 0;
    // Each entry is the project as it was before an edit, so the last one is what a single undo
    // would restore.
    std::vector<Project> history;
    // Holds a value only between the first gain report of a gesture and its final one.
    std::optional<Project> pending;
    std::vector<int64_t> seeks;
    std::vector<Drop> drops;
    juce::StringArray refusals;
    int selectionReports = 0;
    int gainReports = 0;
};
} // namespace qvtest::timeline
