#pragma once

#include "lab/LabClock.h"
#include "model/Project.h"

#include <vector>

namespace marrowick::lab
{
// The LAB's undo history: whole copies of the project, one after each recorded edit, with the
// cursor on the entry that equals the current project. It also hands out the revisions and keeps
// the unsaved-changes flag and the autosave deadline that every recorded change sets.
class EditHistory
{
public:
    static constexpr size_t maximumEntries = 200;
    static constexpr double autosaveDelayMs = 1500.0;

    explicit EditHistory (MillisecondClock clock);

    // The history becomes the project alone; its revision is the highest handed out.
    void reset (const Project& project);

    // Records the edit just applied to `project`: a new revision, the redo branch cut, a copy
    // appended (the oldest dropped past the cap), the autosave deadline set.
    void record (Project& project);

    bool canUndo() const { return cursor > 0; }
    bool canRedo() const { return cursor >= 0 && (size_t) (cursor + 1) < entries.size(); }

    // Replace `project` by the previous or next entry, keeping its loop switch, ruler mode, grid
    // resolution and folded lower panel; the restored state gets a new revision. False (and the
    // project untouched) when there is nothing to go back or forward to.
    bool undo (Project& project);
    bool redo (Project& project);

    size_t size() const { return entries.size(); }
    int cursorIndex() const { return cursor; }
    int64_t highestRevision() const { return highest; }
    const Project& entry (size_t index) const { return entries.at (index); }

    bool hasUnsavedChanges() const { return changed; }
    double autosaveDeadline() const { return deadline; }
    // After a save: nothing unsaved, no autosave due.
    void markSaved();
    // After the recovery snapshot was written: no autosave due until the next change.
    void clearAutosaveDeadline() { deadline = 0.0; }
    // A project adopted with changes that are not on disk (a restored recovery journal).
    void markUnsaved();

private:
    void restore (Project& project);
    void touch();

    MillisecondClock clock;
    std::vector<Project> entries;
    int cursor = -1;
    int64_t highest = 0;
    bool changed = false;
    double deadline = 0.0;
};
} // namespace marrowick::lab
