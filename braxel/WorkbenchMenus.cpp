// The workbench's pop-up menus (source, sound, sort and class filter) with their result handlers,
// the source and export choosers, and the buttons that lead to them.
#include "braxel/Workbench.h"

#include "visual/MenuPopup.h"
#include "braxel/workbench/SoundExport.h"
#include "braxel/workbench/SoundMenu.h"
#include "braxel/workbench/WorkbenchInput.h"

namespace marrowick
{
using C = WorkbenchControl;

namespace
{
// Shows the entries under `target`; the result reaches `handle` only while the workbench exists.
void popUp (Workbench& bench, juce::LookAndFeel& look, juce::Component& target, const std::vector<MenuEntry>& entries,
            std::function<void (Workbench&, int)> handle)
{
    auto menu = buildPopupMenu (entries);
    menu.setLookAndFeel (&look);
    juce::Component::SafePointer<Workbench> weak (&bench);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target), [weak, handle] (int result) {
        if (weak != nullptr)
            handle (*weak, result);
    });
}
} // namespace

void Workbench::showNotice (const juce::String& text)
{
    marrowick::showNotice (notices, text, now());
    repaint();
}

void Workbench::showSourceMenu()
{
    SourceMenuContext c;
    c.soundSelected = selectedSoundItem().has_value();
    c.sourcePresent = view.source.valid;
    c.sourceModelId = view.source.modelId;
    c.sourceModelKnown = view.source.modelId.isNotEmpty();
    c.optionsModelId = flow.composer.options.modelId;
    c.musicAvailable = view.musicAvailable;
    popUp (*this, lookAndFeel, sourceButton, sourceMenu (c), [] (Workbench& w, int result) { w.sourceMenuAction (result); });
}

void Workbench::sourceMenuAction (int result)
{
    using K = SourceMenuAction::Kind;
    const auto selected = selectedSoundItem();
    const auto action = marrowick::sourceMenuAction (result, selected ? selected->artifactId : juce::String());
    switch (action.kind)
    {
        case K::none: break;
        case K::chooseSourceWav: chooseSourceWav(); break;
        case K::useSelectedSound:
            if (sourceMayBeChosen())
                send (action.commands);
            break;
        case K::removeSource:
            // The source only: the session's clear command leaves the other options as they are.
            send (action.commands);
            lastSourceId.clear();
            previewShowsSource = previewSourceFromRecord = false;
            preview->unload();
            refreshControls();
            repaint();
            break;
        case K::setMusicModel: setMusicModel (action.flag); break;
    }
}

void Workbench::setMusicModel (bool on)
{
    if (mode != WorkbenchMode::braxel || ! view.source.valid || view.source.modelId.isNotEmpty())
        return;
    if (on && ! view.musicAvailable)
        return;
    flow.composer.options.modelId = on ? "small-music" : "";
    apply (pushOptions (flow, flowContext()));
}

bool Workbench::sourceMayBeChosen()
{
    const bool wasText = flow.composer.options.operation == "text";
    const auto allowed = canGenerate (flow, flowContext());
    apply (allowed);
    // A text generation has moved to AUDIO TO AUDIO: the composer shows it.
    if (allowed.result && wasText)
    {
        syncRecipe();
        loadComposerIntoControls();
    }
    return allowed.result;
}

void Workbench::chooseSourceWav()
{
    if (! sourceMayBeChosen() || ! services.wavFiles)
        return;
    chooserOpen = true;
    juce::Component::SafePointer<Workbench> weak (this);
    services.wavFiles->chooseWavToOpen ("Choose source WAV", [weak] (const juce::File& file) {
        if (weak == nullptr)
            return;
        weak->chooserOpen = false;
        if (file != juce::File() && weak->sourceMayBeChosen())
            weak->send ({ WorkbenchCommand::chooseSourceFile (file) });
    });
}

void Workbench::exportSoundWav (const SoundItem& sound)
{
    if (! services.wavFiles)
        return;
    chooserOpen = true;
    juce::Component::SafePointer<Workbench> weak (this);
    services.wavFiles->chooseWavToSave ("Export final WAV", exportSuggestion (sound), [weak, id = sound.artifactId] (const juce::File& file) {
        if (weak == nullptr)
            return;
        weak->chooserOpen = false;
        if (file != juce::File())
            weak->send ({ exportCommand (id, file) });
    });
}

bool Workbench::switchToAudioOperation()
{
    if (flow.composer.options.operation != "text")
        return true;
    const auto switched = selectOperation (flow, flowContext(), "variation");
    apply (switched);
    if (! switched.result)
        return false;
    syncRecipe();
    loadComposerIntoControls();
    return true;
}

void Workbench::openInBraxel (const juce::String& soundId)
{
    setWorkspaceMode (WorkbenchMode::braxel);
    if (mode != WorkbenchMode::braxel)
        return;
    const auto switched = selectOperation (flow, flowContext(), "variation");
    apply (switched);
    if (! switched.result)
        return;
    syncRecipe();
    loadComposerIntoControls();
    send ({ WorkbenchCommand::chooseSourceArtifact (soundId) });
}

void Workbench::showSoundMenu()
{
    const auto selected = selectedSoundItem();
    if (! selected)
        return;
    popUp (*this, lookAndFeel, row[(size_t) C::more], soundMenu (*selected),
           [sound = *selected] (Workbench& w, int result) { w.soundMenuAction (result, sound); });
}

void Workbench::soundMenuAction (int result, const SoundItem& sound)
{
    using K = SoundMenuAction::Kind;
    const auto action = marrowick::soundMenuAction (result, sound);
    switch (action.kind)
    {
        case K::none: break;
        case K::keep: send (action.commands); break;
        case K::exportWav: exportSoundWav (sound); break;
        case K::moreLikeThis: openInBraxel (sound.artifactId); break;
    }
}

void Workbench::showSortMenu()
{
    popUp (*this, lookAndFeel, row[(size_t) C::sort], sortMenu (sortMode), [] (Workbench& w, int result) { w.sortMenuAction (result); });
}

void Workbench::sortMenuAction (int result)
{
    const auto chosen = sortMenuChoice (result);
    if (! chosen)
        return;
    sortMode = *chosen;
    row[(size_t) C::sort].setButtonText (sortButtonText (sortMode));
    // The page stays where it is, kept within the list.
    libraryChanged (false);
}

void Workbench::showClassFilterMenu()
{
    const auto classes = libraryClasses (view.libraryItems);
    popUp (*this, lookAndFeel, row[(size_t) C::filters], classFilterMenu (classes, classFilter),
           [classes] (Workbench& w, int result) { w.classFilterAction (result, classes); });
}

void Workbench::classFilterAction (int result, const juce::StringArray& classes)
{
    const auto chosen = classFilterChoice (result, classes);
    if (! chosen)
        return;
    classFilter = *chosen;
    libraryChanged (true);
}
} // namespace marrowick
