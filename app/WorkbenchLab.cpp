/*
 * Fits the LAB page into the workbench as a pane. Calls travel both ways: the page's hand-off
 * functions pass its requests to the host, and takeSessionView brings session news to the page.
 * useLabWorkspace installs the factory that builds such a pane. The host is held by reference and
 * must outlive the pane.
 */
#include "app/WorkbenchLab.h"

namespace marrowick
{
WorkbenchLabPane::WorkbenchLabPane (LabHost& labHost, juce::AudioDeviceManager* devices, lab::LabWorkspace::Options options)
    : host (labHost)
{
    // A device manager passed in stays the caller's; the pane makes its own only when none is
    // given, and before the page is built on it.
    if (devices == nullptr)
        ownDevices = std::make_unique<juce::AudioDeviceManager>();
    page = std::make_unique<lab::LabWorkspace> (devices != nullptr ? *devices : *ownDevices, std::move (options));
    fillHandOff();
    addAndMakeVisible (*page);
}

WorkbenchLabPane::~WorkbenchLabPane()
{
    // The page goes before the device it may play through.
    page.reset();
    ownDevices.reset();
}

// The functions are stored in the page, which the pane owns and destroys first, so the captured
// this stays valid for as long as the page can call them.
void WorkbenchLabPane::fillHandOff()
{
    auto& h = page->handOff;
    auto* labHost = &host;
    // The host's answer under the gate's rule: one reconnect per results recovery.
    h.onCanUseEngine = [this] (const juce::String&) {
        return gate.canUseEngine (host.labSessionView(), [this] { host.connectForLab(); });
    };
    h.onSelectSoundForPlay = [labHost] (const juce::String& id) { labHost->selectSoundForPlay (id); };
    h.onRequestBounceToLibrary = [labHost] (const juce::File& file, const juce::String& name, const juce::var& lineage,
                                            const juce::String& requestId) {
        labHost->bounceToLibrary (file, name, lineage, requestId);
    };
    h.onUseAsBraxelSource = [labHost] (const juce::File& file) { labHost->useAsBraxelSource (file); };
    h.onRequestGeneration = [labHost] (const juce::String& prompt, double durationSec, int variants, const GenerationOptions& options) {
        labHost->generateForLab (prompt, durationSec, variants, options);
    };
    h.onCancelLabJob = [labHost] { labHost->cancelLabJob(); };
    h.onShowEngineSetup = [labHost] { labHost->showEngineSetup(); };
    h.onPreviewFile = [labHost] (const juce::String& path) { labHost->previewLabFile (path); };
    h.onPreviewFileFrom = [labHost] (const juce::String& path, double startSec) { labHost->previewLabFileFrom (path, startSec); };
    h.onStopPreview = [labHost] { labHost->stopPreview(); };
    h.onIsPreviewPlaying = [labHost] { return labHost->isPreviewPlaying(); };
    h.onPreviewPosition = [labHost] (const juce::String& path) { return labHost->labPreviewPosition (path); };
    h.onWaveformFor = [labHost] (const juce::String& id) { return labHost->waveformFor (id); };
}

// togglePlay would start a paused page, so it is called only while the engine is playing.
void WorkbenchLabPane::stopPlayback()
{
    // Leaving LAB pauses it where it is.
    if (page->editCycle().engine.isPlaying())
        page->transport().togglePlay();
}

// An empty newPlayFailureId or bounce request id means there is nothing to report. The failure
// goes in before the lists are built, because awaited asks the page which retrievals are still
// pending.
void WorkbenchLabPane::takeSessionView (const SessionView& view, const juce::String& newPlayFailureId)
{
    gate.viewArrived (view);
    page->setGenerationStatus (lab::labGenerationStatus (view));
    if (newPlayFailureId.isNotEmpty())
        page->retrievalFailed (newPlayFailureId);
    // The session's answer to a bounce to the Library; the page takes only the one it waits for.
    if (view.bounce.requestId.isNotEmpty())
        page->libraryBounceFinished (view.bounce.requestId, view.bounce.succeeded, view.bounce.name, view.bounce.error);
    const auto awaited = [this] (const juce::String& id) { return page->isRetrievalPending (id); };
    page->setSourceEntries (libraryFiles.entries (view.libraryItems, lab::SourceItem::librarySound, awaited),
                            resultFiles.entries (view.labResults, lab::SourceItem::engineSound, awaited));
}

void WorkbenchLabPane::addDroppedFiles (const juce::StringArray& files)
{
    // The files arrive as a drop at the page's top left corner, after the same interest check a
    // real drag gets.
    if (page->isInterestedInFileDrag (files))
        page->filesDropped (files, 0, 0);
}

int WorkbenchLabPane::undoPosition() const { return page->editCycle().history.cursorIndex(); }

bool WorkbenchLabPane::canRedo() const { return page->editCycle().history.canRedo(); }

void WorkbenchLabPane::resized() { page->setBounds (getLocalBounds()); }

// A false answer lets the framework offer the key to the parent component.
bool WorkbenchLabPane::keyPressed (const juce::KeyPress& key) { return page->handleWorkspaceKey (key); }

// The factory keeps its own copy of the options function and calls it for each pane; an empty
// function gives default options. Out services already chosen there are kept, and the desktop's
// are filled in only when there are none.
void useLabWorkspace (WorkbenchParts& parts, std::function<lab::LabWorkspace::Options()> options)
{
    parts.makeLab = [options] (LabHost& host, juce::AudioDeviceManager* devices) -> std::unique_ptr<LabPane> {
        auto chosen = options ? options() : lab::LabWorkspace::Options {};
        // The export chooser, the clipboard of files and the drag out are the desktop's.
        if (chosen.outServices == nullptr)
            chosen.outServices = lab::makeDesktopOutServices();
        return std::make_unique<WorkbenchLabPane> (host, devices, std::move (chosen));
    };
}
} // namespace marrowick
