#pragma once

#include "lab/LabEditCycle.h"
#include "lab/LabJobPool.h"
#include "lab/WorkspaceStems.h"
#include "model/SourceItem.h"

#include <functional>
#include <map>
#include <memory>

namespace marrowick::lab
{
// What a LAB drag becomes when it leaves the program's window: each description ("lab-file:",
// "lab-artifact:", "lab-stem:", "lab-clip:") is turned into one file to drop, a copy that never
// moves. Files still to be made (a listed sound's copy, a stem, a clip's render) are made on the job
// thread; the framework's question is answered on the message thread, which never waits for a file:
// the drag that found none drops nothing and says so, and the next drag drops the file.
class DragOutFiles
{
public:
    struct Answer
    {
        bool drop = false;
        juce::StringArray files;
    };

    // The listed source of an artifact id (nullptr: not listed), and asking the host to fetch one.
    struct Sources
    {
        std::function<const SourceItem* (const juce::String& artifactId)> find;
        std::function<void (const juce::String& artifactId)> fetch;
    };

    DragOutFiles (LabEditCycle& cycle, LabJobPool& pool, LabWorkspaceServices& services, WorkspaceStems& stems, Sources sources);
    ~DragOutFiles();

    // A LAB drag began: a listed sound ("lab-artifact:") gets its copy in the Drag Out folder staged
    // and a clip ("lab-clip:") its render made on the job thread, so that the drag can drop it if it
    // leaves the window.
    void dragStarted (const juce::String& description);

    // The answer to the framework's question; the status line says why nothing drops. Reads no file:
    // it offers only what is already staged.
    Answer resolve (const juce::String& description);

    // The clip as it sounds (its track's inserts and EQ, not its gain or pan) in a WAV of the Drag
    // Out folder, rendered on the job thread; a render identical to an earlier one gives that file.
    // `ready` runs on the message thread with the file, or with none and the reason.
    void renderClip (const juce::String& clipId, std::function<void (const juce::File& file, const juce::String& error)> ready);
    // The file of that clip as it is now when one was rendered; none otherwise.
    juce::File renderedClip (const juce::String& clipId) const;

private:
    struct ClipRender;
    struct SoundCopy;
    juce::String clipKey (const Project& temporary) const;
    void stageSound (const SourceItem& source);
    void soundStaged (const juce::String& artifactId, const SoundCopy& made);
    void tellUnstaged (const juce::String& artifactId);
    Answer resolveSound (const juce::String& artifactId);

    LabEditCycle& cycle;
    LabJobPool& pool;
    LabWorkspaceServices& services;
    WorkspaceStems& stems;
    Sources sources;
    std::map<juce::String, juce::File> clipFiles;  // by the clip render's key
    std::map<juce::String, bool> clipsRendering;  // keys queued and not finished
    std::map<juce::String, SoundCopy> soundCopies;  // by artifact id: the copy its latest drag staged
    uint64_t lastSoundTicket = 0;
    std::shared_ptr<DragOutFiles*> self;
};

// The temporary project a clip is rendered from for dragging out: a copy of the project whose only
// track is a copy of the clip's track holding only the clip, moved to frame 0, at 0 dB and centre pan,
// neither muted nor soloed; no render range; the master at 0 dB with its inserts and EQ.
Project clipDragProject (const Project& project, const juce::String& clipId);
} // namespace marrowick::lab
