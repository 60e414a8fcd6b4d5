/*
 * Moves a cursor along a list of project snapshots. record drops the entries after the cursor and
 * appends, while undo and redo step the cursor and let restore copy that entry out. Recorded and
 * restored states both take a revision above highest, so going back in content still goes forward
 * in number.
 */
#include "lab/EditHistory.h"

#include "lab/ViewSettings.h"

#include <algorithm>

namespace marrowick::lab
{
namespace
{
// View settings that belong to the moment, not to the edit: undo and redo never change them.
const juce::Identifier keptAcrossUndo[] { "loopEnabled", "rulerMode", "gridResolution", "lowerPanel" };
} // namespace

EditHistory::EditHistory (MillisecondClock c) : clock (std::move (c)) {}

// Leaves the unsaved flag and the deadline alone; record sets both itself around its call.
void EditHistory::reset (const Project& project)
{
    entries.clear();
    entries.push_back (project);
    cursor = 0;
    highest = project.revision;
}

void EditHistory::record (Project& project)
{
    changed = true;
    // The larger of the two counts, so a project numbered 3 after an undo handed out 7 becomes 8.
    project.revision = std::max (project.revision, highest) + 1;
    // Without a reset beforehand the first recorded state becomes the baseline, so that edit
    // cannot be undone.
    if (cursor < 0)
    {
        reset (project);
    }
    else
    {
        entries.erase (entries.begin() + cursor + 1, entries.end());
        entries.push_back (project);
        if (entries.size() > maximumEntries)
            entries.erase (entries.begin());
        cursor = (int) entries.size() - 1;
        highest = std::max (highest, project.revision);
    }
    deadline = clock() + autosaveDelayMs;
}

bool EditHistory::undo (Project& project)
{
    if (! canUndo())
        return false;
    --cursor;
    restore (project);
    return true;
}

bool EditHistory::redo (Project& project)
{
    if (! canRedo())
        return false;
    ++cursor;
    restore (project);
    return true;
}

void EditHistory::restore (Project& project)
{
    // Only the outgoing view settings are needed (a shared handle, no deep copy).
    Project outgoing;
    // Must be taken before the next assignment overwrites the project.
    outgoing.uiState.keptKeys = project.uiState.keptKeys;
    project = entries[(size_t) cursor];
    for (const auto& key : keptAcrossUndo)
    {
        // A setting absent before the step is removed, or the entry's old value would come back.
        if (const auto value = viewSetting (outgoing, key))
            setViewSetting (project, key, *value);
        else
            removeViewSetting (project, key);
    }
    project.revision = ++highest;
    touch();
}

void EditHistory::touch()
{
    changed = true;
    deadline = clock() + autosaveDelayMs;
}

void EditHistory::markSaved()
{
    changed = false;
    deadline = 0.0;
}

void EditHistory::markUnsaved()
{
    touch();
}
} // namespace marrowick::lab
