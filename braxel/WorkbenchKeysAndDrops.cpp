// The workbench's keys, the WAV files dropped on its window, the sounds dragged out of it, and
// the buttons that open the source menu, the source chooser and the export.
#include "braxel/Workbench.h"

#include "braxel/workbench/SoundExport.h"
#include "braxel/workbench/TileCaption.h"
#include "braxel/workbench/WorkbenchInput.h"
#include "model/DragOut.h"
#include "visual/Palette.h"

namespace marrowick
{
using C = WorkbenchControl;

namespace
{
class PromptKeyListener : public juce::KeyListener
{
public:
    explicit PromptKeyListener (std::function<bool (const juce::KeyPress&)> handle) : handler (std::move (handle)) {}
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override { return handler (key); }

private:
    std::function<bool (const juce::KeyPress&)> handler;
};

bool fileExists (const juce::File& file) { return file.existsAsFile(); }
} // namespace

void Workbench::connectInput()
{
    sourceButton.onClick = [this] { showSourceMenu(); };
    auto& c = *ctl;
    row[(size_t) C::open].onClick = [this, &c] {
        // In LAB the icon opens a project.
        if (c.mode() == WorkbenchMode::lab)
        {
            lab->chooseProjectToOpen();
            return;
        }
        c.setWorkspaceMode (WorkbenchMode::braxel);
        if (c.mode() == WorkbenchMode::braxel && c.switchToAudioOperation())
            chooseSourceWav();
    };
    const auto exportSelected = [this, &c] {
        if (c.mode() == WorkbenchMode::lab)
            return;
        if (const auto selected = c.selectedSoundItem())
            exportSoundWav (*selected);
    };
    row[(size_t) C::exportIcon].onClick = [this, &c, exportSelected] {
        // In LAB the icon saves the project.
        if (c.mode() == WorkbenchMode::lab)
            lab->saveProject();
        else
            exportSelected();
    };
    row[(size_t) C::exportButton].onClick = exportSelected;

    quickStartCard->onBrowse = [&c] {
        c.markQuickStartCompleted();
        c.setWorkspaceMode (WorkbenchMode::library);
    };
    quickStartCard->onReconnect = [&c] { c.reconnectFromQuickStart(); };

    promptKeys = std::make_unique<PromptKeyListener> ([this, &c] (const juce::KeyPress& key) {
        switch (promptKeyAction (key))
        {
            case PromptKeyAction::undoPrompt: c.apply (undoPromptEdit (c.flow(), c.flowContext())); return true;
            case PromptKeyAction::workspaceKey: keyPressed (key); return true;
            case PromptKeyAction::notConsumed: break;
        }
        return false;
    });
    prompt.addKeyListener (promptKeys.get());
    // A click on the workspace's own surface takes the focus from the typing fields, so that its
    // keys (Space, Ctrl+Return) reach it.
    setWantsKeyboardFocus (true);
}

void Workbench::refreshCards()
{
    const auto& view = ctl->view();
    if (quickStartCard->isVisible())
    {
        if (const std::pair engine (view.ready, view.connected); quickStartEngineShown != engine)
        {
            quickStartEngineShown = engine;
            quickStartCard->setEngineState (view.ready, view.connected);
            quickStartCard->repaint();
        }
        quickStartCard->toFront (false);
    }
    const auto caption = marrowick::tileCaption (view, ctl->notices(), ctl->mode(), ctl->preview().failed(), view.selectedId, ctl->now());
    if (caption != tileCaption.getText())
    {
        tileCaption.setText (caption, juce::dontSendNotification);
        tileCaption.setTitle (caption);
        tileCaption.setDescription (caption);
    }
    tileCaption.setColour (juce::Label::textColourId, visual::colour (visual::Role::muted));
    tileCaption.setVisible (caption.isNotEmpty());
}

bool Workbench::keyPressed (const juce::KeyPress& key)
{
    KeyContext c;
    c.mode = ctl->mode();
    c.advancedVisible = advancedShown;
    c.typingFocus = prompt.hasKeyboardFocus (true) || durationField.hasKeyboardFocus (true)
                    || candidatesBox.hasKeyboardFocus (true) || searchEditor.hasKeyboardFocus (true);
    c.setupButtonShowing = setupButton.isVisible();
    c.generateEnabled = row[(size_t) C::generate].isVisible() && row[(size_t) C::generate].isEnabled();
    c.transportEnabled = row[(size_t) C::transport].isVisible() && row[(size_t) C::transport].isEnabled();
    switch (workspaceKeyAction (key, c))
    {
        case KeyAction::notConsumed: return false;
        case KeyAction::closeAdvanced:
            if (advancedPanel->onClose)
                advancedPanel->onClose();
            return true;
        case KeyAction::passToLab: return lab->keyPressed (key);
        case KeyAction::clickSetup: setupButton.triggerClick(); return true;
        case KeyAction::clickGenerate: row[(size_t) C::generate].triggerClick(); return true;
        case KeyAction::clickTransport: row[(size_t) C::transport].triggerClick(); return true;
        case KeyAction::consumed: return true;
    }
    return false;
}

bool Workbench::isInterestedInFileDrag (const juce::StringArray& files) { return acceptsFileDrop (ctl->mode(), files); }

void Workbench::filesDropped (const juce::StringArray& files, int, int)
{
    if (! acceptsFileDrop (ctl->mode(), files))
        return;
    if (ctl->mode() == WorkbenchMode::lab)
    {
        lab->addDroppedFiles (files);
        return;
    }
    ctl->setWorkspaceMode (WorkbenchMode::braxel);
    if (ctl->mode() == WorkbenchMode::braxel && ctl->switchToAudioOperation())
        ctl->send ({ droppedSourceCommand (files[0]) });
}

void Workbench::dragOperationStarted (const juce::DragAndDropTarget::SourceDetails& details)
{
    const auto description = details.description.toString();
    ctl->send (dragStartCommands (ctl->view(), description, fileExists));
    // The copy is staged as the drag starts, so that it is there when the drag leaves the window.
    if (const auto plan = planDragOut (ctl->view(), description, fileExists); plan.staging)
        stageDragOutCopy (*plan.staging, false);
}

bool Workbench::shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details,
                                                      juce::StringArray& files, bool& canMoveFiles)
{
    // The framework asks once, as the drag leaves the window, and wants the files at once: the
    // copy staged at the drag's start is dropped; one still being made (up to 256 MiB) is dragged
    // out once it is ready, as is one that no drag start staged.
    canMoveFiles = false;
    const auto plan = planDragOut (ctl->view(), details.description.toString(), fileExists);
    ctl->send (plan.result.commands);
    if (plan.result.notice.isNotEmpty())
        ctl->showNotice (plan.result.notice);
    if (! plan.staging)
        return false;
    auto* copy = dragOutCopies.find (*plan.staging);
    if (copy == nullptr || copy->state == DragOutCopies::Copy::State::failed)
    {
        stageDragOutCopy (*plan.staging, true);
        return false;
    }
    if (copy->state == DragOutCopies::Copy::State::staging)
    {
        copy->dropWaits = true;
        latestDragOut = copy->ticket;
        return false;
    }
    const auto out = stagedDragOut (*plan.staging, Outcome<juce::File>::success (copy->file), true);
    ctl->showNotice (out.notice);
    files.add (out.file.getFullPathName());
    return true;
}

void Workbench::stageDragOutCopy (const DragOutStaging& staging, bool dragWhenStaged)
{
    if (! services.runInBackground)
    {
        ctl->showNotice ("The sound could not be copied for dragging out.");
        return;
    }
    const auto ticket = dragOutCopies.begin (staging);
    if (dragWhenStaged)
        dragOutCopies.find (staging)->dropWaits = true;
    // Only the latest drag's copy may start a drag.
    latestDragOut = ticket;
    juce::Component::SafePointer<Workbench> weak (this);
    ++*dragOutsStaging;
    services.runInBackground (
        [weak, ticket, staging, staging_ = dragOutsStaging, posts = dragOutPosts]
        {
            auto staged = std::make_shared<Outcome<juce::File>> (lab::stageDragOut (staging.source, staging.baseName));
            posts->add (
                [weak, ticket, staging, staged]
                {
                    if (weak == nullptr)
                        return;
                    auto* copy = weak->dragOutCopies.finish (staging, ticket, *staged);
                    if (copy == nullptr || ! std::exchange (copy->dropWaits, false) || weak->latestDragOut != ticket)
                        return;
                    // The drag of a file goes on only while the button that started it is still held.
                    const bool held = juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown();
                    const auto out = stagedDragOut (staging, *staged, held);
                    weak->ctl->showNotice (out.notice);
                    if (! out.dropsFile)
                        return;
                    // As the framework does for a drag it turns into files: the drag's image goes, the
                    // system's drag shows. The receiver gets a copy; the Library keeps its own.
                    weak->setDragImageForIndex (0, juce::ScaledImage());
                    juce::DragAndDropContainer::performExternalDragDropOfFiles ({out.file.getFullPathName()}, false,
                                                                                weak.getComponent());
                });
            --*staging_;
            juce::MessageManager::callAsync ([posts] { (void) posts->runNext(); });
        });
}

bool Workbench::finishDragOutCopies (int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounter();
    const auto elapsed = [start] { return (int) (juce::Time::getMillisecondCounter() - start); };
    for (;;)
    {
        const bool idle = dragOutsStaging->load() == 0;
        const int ran = dragOutPosts->runAll();
        if (idle && ran == 0)
            return true;
        if (elapsed() >= timeoutMs)
            return false;
        if (ran == 0)
            juce::Thread::sleep (10);
    }
}
} // namespace marrowick
