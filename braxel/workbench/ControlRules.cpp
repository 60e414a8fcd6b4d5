/*
 * Computes the look of the workbench's controls from the session view and the workbench state. The
 * rules read those two and write into a fresh result, so the same input gives the same controls
 * and nothing carries over from an earlier refresh. General rules run first, the library rules
 * then refine them, and the LAB rules come last because they override what was set before. The
 * enabling of GENERATE is decided in one place, and the setup button is derived from that answer,
 * so the two are not offered together.
 */
#include "braxel/workbench/ControlRules.h"

#include "braxel/workbench/StatusTexts.h"

#include <algorithm>

namespace marrowick
{
namespace
{
using C = WorkbenchControl;

bool sourcePresent (const SessionView& view) { return view.source.valid; }

bool isRegionOperation (const juce::String& op) { return op == "inpaint" || op == "continue"; }

// Editing waits for the drafts to be loaded, and stops while storage is blocked.
bool usable (const SessionView& view, const WorkbenchState& s) { return s.draftsLoaded && ! storageBlocked (view); }

juce::String twoDecimals (double value) { return juce::String (value, 2); }

// Checks only what the chosen operation itself needs; the engine, the job and the prompt are
// checked in generateEnabled.
bool operationRequirementsMet (const SessionView& view, const WorkbenchState& s)
{
    const auto& o = s.options;
    if (o.operation == "text")
        return s.recipeMessage.isEmpty();
    if (! sourcePresent (view))
        return false;
    const double sourceLength = view.source.duration;
    if (o.operation == "variation")
        return o.amount >= 0.01 && o.amount <= 1.0;
    // A variation has already returned above, so the 120 second limit and the nonnegative start
    // apply to the operations that work on a time range.
    if (o.endSec > 120.0 || o.startSec < 0.0)
        return false;
    // A continuation must end strictly after its source: with a source of 10 seconds, an end of 10
    // is refused and 10.5 passes.
    if (o.operation == "continue")
        return o.endSec > sourceLength;
    // The region must have a length and lie inside the source. An operation not named above is
    // held to this rule too.
    return o.endSec > o.startSec && o.endSec <= sourceLength;
}

// Any id other than the music one reads as Sound, an empty id included.
juce::String modelName (const juce::String& modelId) { return modelId == "small-music" ? "Music" : "Sound"; }

void setSourceButton (ControlState& button, const SessionView& view, const WorkbenchState& s)
{
    if (! sourcePresent (view))
    {
        button.text = "CHOOSE SOURCE SOUND...";
        button.tooltip = "Choose the sound to edit";
        return;
    }
    const bool known = view.source.modelId.isNotEmpty();
    // The model recorded with the source wins; the model in the options is shown only when the
    // source does not name one, and the arrow then marks that it can be chosen.
    const auto name = modelName (known ? view.source.modelId : s.options.modelId);
    button.text = view.source.title + "  " + juce::String (juce::CharPointer_UTF8 ("\xc2\xb7")) + "  " + name
                  + (known ? juce::String() : juce::String (juce::CharPointer_UTF8 (" \xe2\x96\xbe")));
    button.tooltip = known ? "Made with " + name + ": edits run on the model that made it"
                           : "Unknown source model: choose Sound or Music in this menu";
}

void setEngineButton (ControlState& button, const SessionView& view)
{
    const bool preparing = view.verifying || view.connecting;
    // A running job disables the button unless storage is blocked, so that the way to the setup
    // stays open in that case.
    button.enabled = ! preparing && ! (view.jobActive && ! storageBlocked (view));
    // The first match wins: preparing hides a storage problem, and a storage problem hides a ready
    // engine. The last branch is left for an engine that is connected without a failure but not
    // ready yet.
    if (preparing)
        button.text = "ENGINE";
    else if (storageBlocked (view))
        button.text = "CHECK SETUP";
    else if (view.ready)
        button.text = "ENGINE READY";
    else if (! view.connected || view.failureCode.isNotEmpty())
        button.text = "CHECK ENGINE";
    else
        button.text = "ENGINE";
    button.title = preparing ? "Sound engine preparing" : view.ready ? "Sound engine ready" : "Sound engine setup";
    button.tooltip = engineStatusText (view);
}

void setSetupButton (ControlState& button, const SessionView& view, const WorkbenchState& s)
{
    button.visible = setupButtonVisible (view, s);
    button.text = storageBlocked (view) ? "Check setup" : view.resultsRecoveryPending ? "Check results" : "Engine setup";
    button.tooltip = view.resultsRecoveryPending ? "Retrieve existing generation results; no new generation is submitted."
                                                 : "Sound engine not ready. Open setup and reconnect.";
}

void setLibraryControls (WorkbenchControls& c, const WorkbenchState& s)
{
    const bool library = s.mode == WorkbenchMode::library;
    for (auto control : { C::allSounds, C::recent, C::favorites, C::collections, C::filters, C::sort, C::galleryView,
                          C::listView, C::pagePrevious, C::pageNext, C::pageCurrent, C::pageCount, C::openInBraxel,
                          C::volume, C::searchEditor })
        c[control].visible = library;
    c[C::allSounds].toggled = ! s.library.recentFilter;
    c[C::recent].toggled = s.library.recentFilter;
    c[C::favorites].enabled = false;
    c[C::collections].enabled = false;
    c[C::galleryView].toggled = ! s.library.listView;
    c[C::listView].toggled = s.library.listView;

    const int count = s.library.filteredCount;
    const int pages = libraryPages (count);
    c[C::pagePrevious].enabled = s.library.page > 0;
    // The page index starts at 0 while the shown number starts at 1. On index 1 of 2 pages, 2 < 2
    // is false and there is no next page.
    c[C::pageNext].enabled = s.library.page + 1 < pages;
    c[C::pageCurrent].text = juce::String (s.library.page + 1);
    c[C::pageCurrent].toggled = true;
    c[C::pageCount].text = juce::String (pages);
    // The last page number is shown only where it adds something: with 3 pages it appears on the
    // first two and goes away on the third, where the current page already shows that number.
    c[C::pageCount].visible = library && pages > 2 && s.library.page + 1 < pages;

    c[C::libraryList].visible = library && s.library.listView;
    c[C::emptyLabel].visible = library && count == 0;
    c[C::emptyLabel].text = s.library.narrowed ? "No matching sounds. Clear search or filters to show everything."
                                               : "Keep a sound to begin your collection.";
    // Tile i stands for item i plus the tiles of the pages before it, so the tiles past the end of
    // the list are hidden. If a page had 8 tiles, 11 sounds would leave 3 visible on the second
    // page.
    for (int i = 0; i < libraryTileCount; ++i)
        c.libraryTiles[(size_t) i].visible = library && ! s.library.listView && i + libraryTileCount * s.library.page < count;
}

// Must run after the other rules, since it overwrites what they set for the controls that LAB
// shares with the other modes.
void hideAllButLab (WorkbenchControls& c, const WorkbenchState& s)
{
    // This loop only hides: a control on the LAB list keeps the visibility it already has. The
    // cast relies on the array index being the control's enum value.
    for (size_t i = 0; i < c.controls.size(); ++i)
        if (! staysVisibleInLab ((C) i))
            c.controls[i].visible = false;
    for (auto& tile : c.resultTiles)
        tile.visible = false;
    for (auto& tile : c.libraryTiles)
        tile.visible = false;

    // In LAB these buttons act on the LAB project and its own undo history, so the sound export
    // and prompt undo rules set earlier must not decide here.
    c[C::open].enabled = true;
    c[C::open].tooltip = "Open LAB project";
    c[C::exportIcon].enabled = true;
    c[C::exportIcon].tooltip = "Save LAB project (Ctrl+S)";
    c[C::undo].enabled = s.labUndoPosition > 0;
    c[C::undo].tooltip = "Undo LAB edit (Ctrl+Z)";
    c[C::redo].visible = true;
    c[C::redo].enabled = s.labCanRedo;
    c[C::redo].tooltip = "Redo LAB edit (Ctrl+Shift+Z)";
}
} // namespace

// A control added to the workbench is hidden in LAB unless it is listed here.
bool staysVisibleInLab (WorkbenchControl control)
{
    switch (control)
    {
        case C::labWorkspace:
        case C::engine:
        case C::open:
        case C::exportIcon:
        case C::undo:
        case C::redo:
        case C::settings:
        case C::navPlay:
        case C::navBraxel:
        case C::navLibrary:
        case C::navLab:
            return true;
        default:
            return false;
    }
}

bool generateEnabled (const SessionView& view, const WorkbenchState& s)
{
    if (view.verifying || ! usable (view, s) || s.mode == WorkbenchMode::library || ! view.ready || view.jobActive
        || view.resultsRecoveryPending || ! isSendablePrompt (s.prompt))
        return false;
    // In BRAXEL an operation still pending blocks generating; in the other modes it does not.
    if (s.mode == WorkbenchMode::braxel && s.pendingOperation.isNotEmpty())
        return false;
    return operationRequirementsMet (view, s);
}

bool setupButtonVisible (const SessionView& view, const WorkbenchState& s)
{
    // It stands where GENERATE stands, and GENERATE has no place in LIBRARY or LAB.
    if (s.mode == WorkbenchMode::library || s.mode == WorkbenchMode::lab)
        return false;
    // Connected, not ready and without a failure means the engine is still loading, so there is
    // nothing for the user to set up yet.
    const bool stillLoading = view.connected && ! view.ready && view.failureCode.isEmpty();
    // A ready engine does not hide the button while results wait for recovery, because the button
    // is also the way to retrieve them.
    return s.overlayEnded && ! generateEnabled (view, s) && ! view.jobActive && (! view.ready || view.resultsRecoveryPending)
           && ! view.verifying && ! view.connecting && ! stillLoading;
}

bool quickStartVisible (const SessionView& view, const WorkbenchState& s)
{
    const auto& q = s.quickStart;
    // Empty means no source, no selected sound, no results and nothing in the preview.
    const bool emptyWorkspace = ! sourcePresent (view) && ! selectedSound (view).has_value() && view.braxelResults.empty()
                                && s.preview.key.isEmpty();
    // A request by the user lifts only the need for an empty workspace; the other conditions,
    // `completed` among them, still hold. On a first run without a request the workspace must be
    // empty as well.
    return s.overlayEnded && ! storageBlocked (view) && s.mode == WorkbenchMode::play && (q.firstRun || q.requested)
           && ! q.completed && s.draftsLoaded && ! view.jobActive && ! s.preview.playing && ! s.advancedVisible
           && (q.requested || emptyWorkspace);
}

// For a continuation the start field shows the source's length and the end field the added time: a
// source of 8 seconds with an end at 12.5 gives 8.00 and 4.50.
NumericFieldTexts numericFieldTexts (const GenerationOptions& o, double sourceDurationSec)
{
    const bool extend = o.operation == "continue";
    return { twoDecimals (o.amount), twoDecimals (extend ? sourceDurationSec : o.startSec),
             twoDecimals (extend ? o.endSec - sourceDurationSec : o.endSec) };
}

bool fieldTakesText (const juce::String& current, const juce::String& shown, bool typing)
{
    if (current == shown)
        return false;
    // While the user types, a field is rewritten only if its value differs at two decimals: 0.5 is
    // left alone when 0.50 is to be shown, but gives way to 0.75. Without typing, any difference
    // in the text is enough.
    return ! typing || twoDecimals (current.getDoubleValue()) != twoDecimals (shown.getDoubleValue());
}

// Rounds up, so a partly filled page counts as a page, and an empty library still has one.
int libraryPages (int itemCount) { return std::max (1, (itemCount + libraryTileCount - 1) / libraryTileCount); }

WorkbenchControls refreshControls (const SessionView& view, const WorkbenchState& s)
{
    WorkbenchControls c;
    const auto mode = s.mode;
    const bool library = mode == WorkbenchMode::library;
    const bool braxel = mode == WorkbenchMode::braxel;
    const auto& op = s.options.operation;
    const bool text = op == "text";
    const bool region = isRegionOperation (op);
    const bool open = usable (view, s);
    const bool pending = s.pendingOperation.isNotEmpty();
    const bool hasSource = sourcePresent (view);
    const double sourceLength = view.source.duration;
    const auto selected = selectedSound (view);
    // True only when a sound is selected, which is what lets later lines read through `selected`
    // after testing this flag.
    const bool selectedOnDisk = selected && isOnDisk (*selected);
    const auto& preview = s.preview;

    c[C::navPlay].toggled = mode == WorkbenchMode::play;
    c[C::navBraxel].toggled = braxel;
    c[C::navLibrary].toggled = library;
    c[C::navLab].toggled = mode == WorkbenchMode::lab;

    const C modeButtons[] = { C::modeText, C::modeVariation, C::modeInpaint, C::modeContinue };
    // Must stay in the same order as the buttons above, as the loop pairs them by index.
    const char* operations[] = { "text", "variation", "inpaint", "continue" };
    for (int k = 0; k < 4; ++k)
    {
        c[modeButtons[k]].visible = braxel;
        c[modeButtons[k]].toggled = op == operations[k];
    }

    for (auto& tile : c.resultTiles)
        tile.visible = ! library;
    c[C::promptEditor].visible = ! library;
    c[C::advanced].visible = ! library;
    c[C::advanced].text = s.advancedVisible ? "ADVANCED -" : "ADVANCED +";
    c[C::advancedPanel].visible = s.advancedVisible;

    c[C::recipe].visible = ! library && text;
    c[C::recipe].enabled = open;
    c.musicModelEnabled = view.musicAvailable;
    // The fallback waits for a connected and ready engine, so that music missing during startup
    // does not change the user's choice.
    c.recipeFallsBackToSound = ! view.musicAvailable && view.connected && view.ready && s.options.modelId == "small-music";

    c[C::soundButton].visible = false;
    c[C::classBox].visible = false;
    c[C::classBox].enabled = ! pending;

    c[C::sourceButton].visible = ! library && ! text;
    c[C::sourceButton].enabled = ! pending;
    setSourceButton (c[C::sourceButton], view, s);

    c[C::amountField].visible = ! library && op == "variation";
    c[C::startField].visible = ! library && region;
    c[C::endField].visible = ! library && region;
    c[C::amountField].enabled = ! pending;
    // A continuation shows the start field but locks it, because it holds the source's length
    // there.
    c[C::startField].enabled = ! pending && op == "inpaint";
    c[C::endField].enabled = ! pending;
    const auto fields = numericFieldTexts (s.options, sourceLength);
    c[C::amountField].text = fields.amount;
    c[C::startField].text = fields.start;
    c[C::endField].text = fields.end;

    c[C::sourceToggle].visible = braxel && ! text;
    c[C::resultToggle].visible = braxel && ! text;
    c[C::sourceToggle].enabled = hasSource || s.selectedSourceKnown;
    c[C::sourceToggle].text = s.selectedSourceKnown ? "SOURCE" : "DRAFT SOURCE";
    c[C::resultToggle].enabled = selectedOnDisk;
    c[C::resultToggle].toggled = ! preview.showsSource;
    // During a region operation the draft source lights the edit button further down instead, so
    // only one of the two is lit.
    c[C::sourceToggle].toggled = preview.showsSource && ! (preview.showsDraftSource() && region);

    c[C::durationField].visible = ! library && op == "variation";
    c[C::durationField].enabled = text;
    if (hasSource)
        c[C::durationField].text = twoDecimals (sourceLength);

    c[C::candidatesBox].visible = ! library && ! text;
    c[C::candidatesBox].enabled = open;

    c.promptReadOnly = ! open;
    // Spaces around the prompt do not count: 1000 characters with a trailing space are still
    // accepted.
    c.promptTooLong = s.prompt.trim().length() > 1000;
    c[C::promptCounter].visible = mode == WorkbenchMode::play || braxel;

    c[C::generate].visible = ! library;
    c[C::generate].text = "GENERATE";
    c[C::generate].enabled = generateEnabled (view, s);
    setSetupButton (c[C::setupButton], view, s);

    c[C::cancel].visible = ! library && view.jobActive;
    c[C::cancel].enabled = view.jobActive;

    c[C::editSource].visible = braxel && region;
    c[C::editSource].toggled = preview.showsDraftSource();
    c[C::regionEditor].visible = braxel && region && preview.showsDraftSource() && hasSource;
    c.region = { op, sourceLength, s.options.startSec, s.options.endSec, {} };
    // The peaks are copied only when the editor shows; otherwise the list stays empty.
    if (c[C::regionEditor].visible)
        c.region.peaks.assign (view.source.peaks.begin(), view.source.peaks.end());

    // The preview must belong to the current selection or be a source, so a sound left over from
    // an earlier selection does not enable the transport.
    const bool holdsSound = preview.showsSource || (selected && preview.key == selected->artifactId);
    const bool playable = holdsSound && preview.lengthSec > 0.0 && ! preview.failed;
    for (auto control : { C::stop, C::seekBar })
        c[control].enabled = playable;
    // Without an output a started sound would stand still behind "Pause": the button says why instead.
    c[C::transport].enabled = playable && preview.outputDevice;
    c[C::transport].tooltip = preview.outputDevice ? "Play / pause selected sound" : "No audio output device: sounds cannot be played.";
    c[C::transport].componentId = library ? "transport-circle" : "transport";
    c[C::transport].text = preview.playing ? "Pause" : "Play";
    c[C::stop].visible = ! library;
    c[C::keep].visible = ! library;
    c[C::more].visible = ! library;

    // The order matters: `selectedOnDisk` comes before `selected->kept`, which may not be read
    // without a selection. Keeping needs a ready engine, while exporting below does not.
    c[C::keep].enabled = ! preview.showsSource && selectedOnDisk && ! selected->kept && ! view.keeping && view.ready;
    c[C::keep].toggled = selected && selected->kept;
    const bool exportable = ! preview.showsSource && selectedOnDisk && ! view.exporting;
    c[C::exportButton].enabled = exportable;
    c[C::exportButton].componentId = library ? "icon:export" : "dark:export";
    c[C::exportIcon].enabled = exportable;
    c[C::openInBraxel].enabled = selectedOnDisk;
    c[C::more].enabled = selectedOnDisk && ! preview.showsSource;

    setEngineButton (c[C::engine], view);

    c[C::undo].enabled = ! library && s.promptUndoAvailable;
    c[C::redo].visible = false;
    c[C::open].tooltip = "Open source WAV";
    c[C::exportIcon].tooltip = "Export selected WAV";
    c[C::undo].tooltip = "Undo prompt edit";

    setLibraryControls (c, s);
    c[C::volumeSlider].visible = library && s.volumeSliderShown;

    c[C::review].visible = view.firstResultNotSelected && ! view.braxelResults.empty();
    c[C::review].text = "REVIEW " + juce::String ((int) view.braxelResults.size()) + " NEW SOUNDS";

    c[C::variationSlider].visible = braxel && op == "variation";
    // The amount is clamped to the slider's range, so an amount of 0 is shown as 0.01.
    c.variationSlider = { 0.01, 1.0, juce::jlimit (0.01, 1.0, s.options.amount) };
    c[C::continuationSlider].visible = braxel && op == "continue";
    c[C::continuationSlider].enabled = hasSource && sourceLength < 120.0;
    // The slider measures added time: a source of 30 seconds with an end at 45 gives a range up to
    // 90 and a value of 15. The floor of 0.011 keeps the maximum above the minimum when the source
    // already fills the 120 seconds, where the slider is disabled.
    c.continuationSlider = { 0.01, std::max (120.0 - sourceLength, 0.011), std::max (s.options.endSec - sourceLength, 0.01) };

    c[C::quickStart].visible = quickStartVisible (view, s);
    c[C::labWorkspace].visible = mode == WorkbenchMode::lab;

    // Stays last, so that no later rule shows again what LAB hides.
    if (mode == WorkbenchMode::lab)
        hideAllButLab (c, s);
    return c;
}
} // namespace marrowick
