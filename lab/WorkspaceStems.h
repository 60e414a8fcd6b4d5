#pragma once

#include "audio/StemRender.h"
#include "lab/LabEditCycle.h"
#include "lab/LabJobPool.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <map>
#include <set>
#include <memory>

namespace marrowick::lab
{
// The workspace's stems: one track rendered as it sounds in the mix into the stem cache (".stem-cache"
// in the Drag Out folder) on the job thread, so that its circle can be dragged out, its stem floated on
// the drag tile, copied as a file or exported. At most one stem job is current: a request for another
// stem cancels it, and Esc does too. Staged copies for dragging are made on the job thread as well.
class WorkspaceStems
{
public:
    struct Hooks
    {
        // A stem the drag tile waits for (its key) is ready as the staged file.
        std::function<void (const juce::String& key, const juce::File& staged, const juce::String& label, juce::Colour colour)> tileReady;
        // A stem waiting to be copied as a file is ready as the staged file.
        std::function<void (const juce::File& staged, const juce::String& label, juce::Colour colour)> copyAsFile;
    };

    // What a stem drag dropped outside the LAB turns into.
    struct Resolved
    {
        juce::File file;
        juce::String message;
        bool failed = false;
    };

    WorkspaceStems (LabEditCycle& cycle, LabJobPool& pool, LabWorkspaceServices& services);
    ~WorkspaceStems();

    // The Drag Out folder stems are staged in (the LAB root's by default; tests set their own).
    std::function<juce::File()> dragOutFolder;
    juce::File stemCacheFolder() const;

    // The cache key of the track's stem now; empty for an unknown track.
    juce::String stemKey (const juce::String& trackId) const;
    // The staged copy of an unchanged track's stem when one is ready for dragging; none otherwise.
    juce::File readyStem (const juce::String& trackId) const;

    // Renders (or reuses) the track's stem; with a target it is copied there when done.
    void renderStem (const juce::String& trackId, const juce::File& exportTarget = {});
    // "Export stem...": the proposal and the chooser's answer (an existing file is refused).
    juce::File stemExportProposal (const juce::String& trackId) const;
    void stemExportChosen (const juce::String& trackId, const juce::File& chosen);
    // A "lab-stem:" drag dropped outside the LAB.
    Resolved resolveStemDrag (const juce::String& trackId);
    // For the verification runs: the plan's rendered stem staged for dragging out on this thread,
    // as the job stages it once a render is done, so that the next drag of its track drops it.
    Resolved resolveStemFile (const StemPlan& plan);
    // The track menu's float (mode 0) and copy as file (mode 1) of a stem not ready yet: the stem
    // renders and the tile or the clipboard takes it when it is.
    void awaitStemForTile (const juce::String& trackId);
    // A drag of the track's circle began: the stem renders and is staged for the drop.
    void awaitStemForDrag (const juce::String& trackId);
    void awaitStemForCopy (const juce::String& trackId);

    // Esc: cancels the current stem job; false when there is none.
    bool cancel();
    bool isRendering() const { return current.flag != nullptr; }
    const juce::File& lastStemFile() const { return lastStem; }

    Hooks hooks;

private:
    struct Done;
    struct Staged;
    void finished (const Done& done);
    void stageFor (const juce::String& key, const juce::File& stem, const juce::String& trackName, juce::Colour colour);
    void staged (const Staged& result);
    static juce::String label (const juce::String& trackName) { return trackName + " stem"; }

    LabEditCycle& cycle;
    LabJobPool& pool;
    LabWorkspaceServices& services;
    struct Current
    {
        LabJobPool::CancelFlag flag;
        juce::String key;
    } current;
    juce::File lastStem;
    juce::String tileKey, copyKey;     // what the drag tile and a pending copy wait for
    std::map<juce::String, juce::File> stagedStems;  // by cache key: the staged copy for dragging
    std::set<juce::String> dragWaits;  // keys a drag asked for: staged when done
    std::shared_ptr<WorkspaceStems*> self;
};
} // namespace marrowick::lab
