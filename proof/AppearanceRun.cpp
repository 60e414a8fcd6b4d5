/*
 * Drives the workbench through its pages, dialogs and popups in the installed theme, writes PNGs
 * and audits the rendered text. runAppearance sets the order, and the helpers share one
 * AppearanceContext whose measured count and textFailures are passed to every audit. The steps act
 * on the live workbench, so each sets the page, mode or panel it needs and closes or hides what it
 * opened. An audit sees the layout that the step before it left, so moving a step can change what
 * is measured.
 */
#include "proof/AppearanceRun.h"

#include "braxel/workbench/GenerationFlow.h"
#include "proof/GenerationFlowCaptures.h"
#include "proof/Readability.h"
#include "proof/RunContext.h"
#include "proof/RunSnapshots.h"

namespace marrowick
{
namespace
{
void audit (AppearanceContext& context, juce::Component& component, const juce::String& where)
{
    (void) auditRenderedText (component, where, context.measured, context.textFailures);
}

// The mode is set before the layout, so that the size is applied to the page about to be captured.
void showPage (Workbench& workbench, WorkbenchMode page, int width, int height)
{
    workbench.setWorkspaceMode (page);
    layoutAt (workbench, width, height);
}

void chooseOperation (Workbench& workbench, const juce::String& operation)
{
    auto& ctl = workbench.controller();
    ctl.apply (selectOperation (ctl.flow(), ctl.flowContext(), operation));
}

// Captured at the three sizes and audited at 1920x1080, where the capture leaves it.
void captureAndAudit (AppearanceContext& context, const juce::String& themeName, const juce::String& name,
                      const juce::String& label)
{
    captureWorkspaceSnapshots (context.workbench, "appearance-" + themeName + "-" + name, false, false);
    audit (context, context.workbench, themeName + " " + label);
}

// Works through EDIT, EDIT with the inspector, and MIX, then returns to EDIT for the source panel.
// The inspector is set explicitly for the first view, whatever state the page was in, and hidden
// again before MIX.
void labViews (AppearanceContext& context, const juce::String& t)
{
    auto& lab = context.lab;
    context.workbench.setWorkspaceMode (WorkbenchMode::lab);
    lab.setViewMode (lab::LabViewMode::edit);
    lab.setInspectorVisible (false);
    lab.timeline().zoomToFit();
    captureAndAudit (context, t, "lab-edit", "lab edit");
    lab.setInspectorVisible (true);
    captureAndAudit (context, t, "lab-inspector", "lab inspector");
    lab.setInspectorVisible (false);
    lab.setViewMode (lab::LabViewMode::mix);
    captureAndAudit (context, t, "lab-mix", "lab mix");
    lab.setViewMode (lab::LabViewMode::edit);
    lab.showSourcePanel();
    audit (context, lab.sourcePanel(), t + " lab add sound");
    if (lab.sourcePanel().onClose)
        lab.sourcePanel().onClose();
}

void renameDialog (AppearanceContext& context, const juce::String& t)
{
    // Never shown: only rendered, in the LAB page's look.
    auto window = std::make_unique<juce::AlertWindow> ("Rename track", juce::String(), juce::MessageBoxIconType::NoIcon, nullptr);
    window->setLookAndFeel (&context.lab.getLookAndFeel());
    window->addTextEditor ("name", "Kick layer", juce::String(), false);
    window->addButton ("Rename", 1);
    window->addButton ("Cancel", 0);
    // The window has no parent, so writeComponentPng renders it directly and not as an area of a
    // larger window.
    writeComponentPng (context.outputFolder, window.get(), "appearance-" + t + "-rename-dialog");
    audit (context, *window, t + " rename dialog");
    // The window only borrows this look, so it is detached before the window is destroyed.
    window->setLookAndFeel (nullptr);
}

void clipPopups (AppearanceContext& context, const juce::String& t, const juce::String& clipId)
{
    auto& lab = context.lab;
    if (auto panel = lab.createClipAiPanel (clipId, lab.clipAiStartSettings (clipId)))
    {
        writeComponentPng (context.outputFolder, panel.get(), "appearance-" + t + "-clip-ai");
        audit (context, *panel, t + " clip AI panel");
    }
    lab.offerClip (clipId, 0);
    // The drag tile is audited without a PNG, then hidden so that it does not stay up during the
    // later steps.
    if (auto* tile = lab.dragTileWindow())
    {
        if (auto* content = tile->getContentComponent())
            audit (context, *content, t + " drag tile");
        tile->setVisible (false);
    }
}

void channelPopups (AppearanceContext& context, const juce::String& t, const juce::String& trackId)
{
    auto& lab = context.lab;
    auto& actions = lab.channelActions();
    if (actions.openChannelSettings)
        actions.openChannelSettings (trackId, {});
    auto& settings = lab.channelSettingsWindow().settings();
    writeComponentPng (context.outputFolder, &settings, "appearance-" + t + "-channel-settings");
    audit (context, settings, t + " channel settings");
    if (context.oskenInsertId.isNotEmpty() && actions.openEffectEditor)
    {
        actions.openEffectEditor (context.oskenInsertId);
        // The close below runs even when no editor was found, since the window may have been
        // opened all the same.
        if (auto* editor = lab.effectWindows().editor (context.oskenInsertId))
        {
            writeComponentPng (context.outputFolder, editor, "appearance-" + t + "-osken-editor");
            audit (context, *editor, t + " OSKEN editor");
        }
        (void) lab.effectWindows().close (context.oskenInsertId);
    }
    // The workspace's own close, which also takes back an effects browser shown inside the view.
    if (lab.channelSettingsWindow().onCloseRequested)
        lab.channelSettingsWindow().onCloseRequested();
}

// Sets the window to each size, writes `component` as name + infix + "<w>x<h>.png", and puts the
// window's bounds back.
void captureWindowSizes (juce::Component& window, juce::Component& component, const juce::File& folder, const juce::String& name,
                         std::initializer_list<std::pair<int, int>> sizes)
{
    // Saved before the first resize, so that both the position and the size come back after the
    // last one.
    const auto bounds = window.getBounds();
    for (const auto& [width, height] : sizes)
    {
        // The window is resized, not the component, so the content is captured as the window lays
        // it out.
        window.setSize (width, height);
        (void) writeComponentSnapshot (component, folder.getChildFile (snapshotFileName (name, width, height)));
    }
    window.setBounds (bounds);
}
} // namespace

void writeComponentPng (const juce::File& folder, juce::Component* component, const juce::String& name)
{
    if (component == nullptr)
        return;
    // A panel that does not paint its own background is taken as it shows, over what is behind it.
    auto* top = component->getTopLevelComponent();
    // Only a showing child that is not opaque is cut out of its top-level component, with its
    // bounds converted to that component's coordinates. An opaque, hidden or top-level component
    // is rendered by itself.
    if (! component->isOpaque() && top != component && component->isShowing())
    {
        (void) writeAreaSnapshot (*top, top->getLocalArea (component, component->getLocalBounds()), folder.getChildFile (name + ".png"));
        return;
    }
    (void) writeComponentSnapshot (*component, folder.getChildFile (name + ".png"));
}

void captureAtScales (AppearanceContext& context, const juce::String& t)
{
    auto& workbench = context.workbench;
    for (const auto& [page, name] : { std::pair { WorkbenchMode::lab, "lab" }, std::pair { WorkbenchMode::braxel, "braxel" } })
    {
        // One layout serves both scales, which change only the pixel size; 1.5 becomes "150" in
        // the file name.
        showPage (workbench, page, 1280, 800);
        for (const float scale : { 1.5f, 2.0f })
        {
            const auto percent = juce::String (juce::roundToInt (scale * 100.0f));
            (void) writeComponentSnapshot (workbench, context.outputFolder.getChildFile ("appearance-" + t + "-" + name + "-1280x800-at-" + percent + ".png"),
                                           scale);
        }
    }
    showPage (workbench, WorkbenchMode::lab, 1920, 1080);
}

void captureEffectWindow (lab::LabWorkspace& lab, const juce::File& folder, const juce::String& insertId, const juce::String& name)
{
    auto* window = lab.effectWindows().window (insertId);
    // A missing window and a window without content end the same way, with nothing written.
    auto* content = window != nullptr ? window->getContentComponent() : nullptr;
    if (content == nullptr)
        return;
    captureWindowSizes (*window, *content, folder, name, { { 1000, 680 }, { 720, 500 } });
}

void captureChannelWindow (lab::LabWorkspace& lab, const juce::File& folder, const juce::String& name)
{
    auto* window = lab.channelSettingsWindow().window();
    if (window == nullptr)
        return;
    // The added "-window" keeps these files apart from a capture of the settings view alone under
    // the same name.
    captureWindowSizes (*window, lab.channelSettingsWindow().settings(), folder, name + "-window", { { 1320, 820 }, { 940, 600 } });
}

void runAppearance (AppearanceContext& context, const juce::String& t)
{
    auto& workbench = context.workbench;
    captureGenerationFlow (workbench, t);
    captureAtScales (context, t);
    context.contrastReports.add (paletteContrastReport (t));

    // LAB is absent from this list because labViews captures it in several modes.
    for (const auto& [page, name] : { std::pair { WorkbenchMode::play, "play" }, std::pair { WorkbenchMode::braxel, "braxel" },
                                      std::pair { WorkbenchMode::library, "library" } })
    {
        workbench.setWorkspaceMode (page);
        captureAndAudit (context, t, name, name);
    }

    workbench.setWorkspaceMode (WorkbenchMode::braxel);
    // Kept as a copy, because the switch to "variation" changes the flow it is read from.
    const auto operation = workbench.controller().flow().composer.options.operation;
    chooseOperation (workbench, "variation");
    // The page is laid out again after the switch, so the audit reads the composer as "variation"
    // shows it.
    layoutAt (workbench, 1920, 1080);
    audit (context, workbench, t + " braxel variation");
    chooseOperation (workbench, operation);

    labViews (context, t);
    renameDialog (context, t);

    const auto& project = context.lab.editCycle().project();
    // Clip popups need a clip on the first track, while channel popups need only the track. A
    // first track without clips therefore still gets its channel popups, and a project without
    // tracks ends the run here.
    if (! project.tracks.empty() && ! project.tracks.front().clips.empty())
        clipPopups (context, t, project.tracks.front().clips.front().clipId);
    if (project.tracks.empty())
        return;
    channelPopups (context, t, project.tracks.front().trackId);
}
} // namespace marrowick
