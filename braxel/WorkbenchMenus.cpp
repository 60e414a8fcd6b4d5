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
    // showMenuAsync returns at once and the choice arrives later, when these locals are gone. The
    // lambda therefore holds its own copies of the weak pointer and the handler, and reaches the
    // workbench only through the pointer.
    auto menu = buildPopupMenu (entries);
    menu.setLookAndFeel (&look);
    juce::Component::SafePointer<Workbench> weak (&bench);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target), [weak, handle] (int result) {
        if (weak != nullptr)
            handle (*weak, result);
    });
}
} // namespace

void Workbench::showSourceMenu()
{
    const auto& view = ctl->view();
    // The menu is given both the model the source came with and the one set in the composer's
    // options. An empty source model id counts as unknown.
    SourceMenuContext c;
    c.soundSelected = ctl->selectedSoundItem().has_value();
    c.sourcePresent = view.source.valid;
    c.sourceModelId = view.source.modelId;
    c.sourceModelKnown = view.source.modelId.isNotEmpty();
    c.optionsModelId = ctl->flow().composer.options.modelId;
    c.musicAvailable = view.musicAvailable;
    popUp (*this, lookAndFeel, sourceButton, sourceMenu (c), [] (Workbench& w, int result) { w.sourceMenuAction (result); });
}

void Workbench::sourceMenuAction (int result)
{
    using K = SourceMenuAction::Kind;
    // The selection is read when the result arrives, not when the menu opened, so the action
    // applies to whatever is selected by then. With nothing selected an empty id is passed on.
    const auto selected = ctl->selectedSoundItem();
    const auto action = marrowick::sourceMenuAction (result, selected ? selected->artifactId : juce::String());
    switch (action.kind)
    {
        case K::none: break;
        case K::chooseSourceWav: chooseSourceWav(); break;
        // Asked at this point because the state can change while the menu is open.
        case K::useSelectedSound:
            if (ctl->sourceMayBeChosen())
                ctl->send (action.commands);
            break;
        case K::removeSource: ctl->removeSource (action.commands); break;
        case K::setMusicModel: ctl->setMusicModel (action.flag); break;
    }
}

void Workbench::chooseSourceWav()
{
    // Both tests come before chooserOpen is set: only the chooser's callback clears that flag, so
    // setting it without a chooser would leave it on.
    if (! ctl->sourceMayBeChosen() || ! services.wavFiles)
        return;
    chooserOpen = true;
    juce::Component::SafePointer<Workbench> weak (this);
    services.wavFiles->chooseWavToOpen ("Choose source WAV", [weak] (const juce::File& file) {
        if (weak == nullptr)
            return;
        weak->chooserOpen = false;
        // A default File means nothing was picked. Permission is asked a second time because the
        // dialog may have stayed open for long; the flag above is cleared either way.
        if (file != juce::File() && weak->ctl->sourceMayBeChosen())
            weak->ctl->send ({ WorkbenchCommand::chooseSourceFile (file) });
    });
}

void Workbench::exportSoundWav (const SoundItem& sound)
{
    if (! services.wavFiles)
        return;
    chooserOpen = true;
    juce::Component::SafePointer<Workbench> weak (this);
    // The callback keeps only the artifact id, since `sound` is a reference that may no longer be
    // valid when the dialog closes. The suggested name is worked out now, while it is.
    services.wavFiles->chooseWavToSave ("Export final WAV", exportSuggestion (sound), [weak, id = sound.artifactId] (const juce::File& file) {
        if (weak == nullptr)
            return;
        weak->chooserOpen = false;
        if (file != juce::File())
            weak->ctl->send ({ exportCommand (id, file) });
    });
}

void Workbench::showSoundMenu()
{
    const auto selected = ctl->selectedSoundItem();
    if (! selected)
        return;
    // The sound is captured by value, so the result acts on the one the menu was opened for, even
    // if the selection has moved on since.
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
        case K::keep: ctl->send (action.commands); break;
        case K::exportWav: exportSoundWav (sound); break;
        case K::moreLikeThis: ctl->openInBraxel (sound.artifactId); break;
    }
}

void Workbench::showSortMenu()
{
    popUp (*this, lookAndFeel, row[(size_t) C::sort], sortMenu (ctl->sortMode()), [] (Workbench& w, int result) { w.sortMenuAction (result); });
}

void Workbench::sortMenuAction (int result)
{
    // No choice leaves both the button's text and the sort mode as they were; otherwise the two
    // change together, so the label names the order in use.
    const auto chosen = sortMenuChoice (result);
    if (! chosen)
        return;
    row[(size_t) C::sort].setButtonText (sortButtonText (*chosen));
    ctl->setSortMode (*chosen);
}

void Workbench::showClassFilterMenu()
{
    // This list both builds the menu and decodes its result. Reading the classes again on the
    // result could match the number against a library that has changed meanwhile.
    const auto classes = libraryClasses (ctl->view().libraryItems);
    popUp (*this, lookAndFeel, row[(size_t) C::filters], classFilterMenu (classes, ctl->classFilter()),
           [classes] (Workbench& w, int result) { w.classFilterAction (result, classes); });
}

void Workbench::classFilterAction (int result, const juce::StringArray& classes)
{
    const auto chosen = classFilterChoice (result, classes);
    if (! chosen)
        return;
    ctl->setClassFilter (*chosen);
}
} // namespace marrowick
