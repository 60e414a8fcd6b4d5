/*
 * Checks that switching between LIGHT and DARK works live, is saved and read back, and changes
 * nothing else in the workbench or the LAB. The stage body runs appearanceChecks and then
 * paletteChecks, which share the ProofRun: the first fills the appearance results with captures in
 * each theme, and the second judges the contrast reports among them. A state fingerprint taken
 * after the LIGHT captures is the baseline for the later comparisons. Preference access goes
 * through Preferences, which does nothing outside the run's own state folder.
 */
#include "engine/ClientFolders.h"
#include "proof/AppearanceRun.h"
#include "proof/ProofOperations.h"
#include "proof/ProofStages.h"
#include "proof/Readability.h"

#include <iostream>

namespace marrowick
{
namespace
{
using visual::Role;
using visual::Theme;

// The run's own state folder; the chain insists on it before its first run, and the preference
// file is touched only there (a run never writes the user's preferences).
bool ownStateFolder() { return juce::SystemStats::getEnvironmentVariable ("MW_CLIENT_STATE_DIR", {}).isNotEmpty(); }

// The preference file's work through the program's own services; without them, or outside the
// run's own state folder, nothing is read or written and the checks that need it fail.
struct Preferences
{
    WorkbenchServices& services;

    // An empty juce::File means there is no file to work with; load, save and the deletion in
    // appearanceChecks test for it before they touch anything.
    juce::File file() const { return ownStateFolder() && services.appearanceFile ? services.appearanceFile() : juce::File(); }
    std::optional<Theme> load() const
    {
        // Returning nullopt rather than LIGHT matters: an empty optional never equals a theme, so
        // a missing service fails the checks and cannot pass as the default.
        if (file() == juce::File() || ! services.loadAppearance)
            return std::nullopt;
        return services.loadAppearance();
    }
    // True says that the save service was called, not what reached the disk, so the checks also
    // load the preference again.
    bool save (Theme theme) const
    {
        if (file() == juce::File() || ! services.saveAppearance)
            return false;
        services.saveAppearance (theme);
        return true;
    }
};

// The theme in use, live, without saving it.
void useTheme (Workbench& workbench, Theme theme) { workbench.applyAppearance (theme, false); }

// Reads the JSON directly, apart from the program's own loader, so the saved form is checked as
// well as the round trip. A missing or malformed file does not parse to an object and gives false.
bool fileSaysDark (const juce::File& file)
{
    const auto parsed = juce::JSON::parse (file.loadFileAsString());
    return parsed.isObject() && parsed.getProperty ("appearance", {}).toString() == "dark";
}

bool promptFollowsInk (Workbench& workbench)
{
    return workbench.promptEditor().findColour (juce::TextEditor::textColourId) == visual::colour (Role::ink);
}

void appearanceChecks (ProofRun& proof)
{
    auto& run = proof.run;
    auto& workbench = run.workbench;
    auto& appearance = proof.appearance;
    auto& tally = proof.tally;
    const Preferences preferences { workbench.runServices() };
    const auto fingerprint = [&run] { return stateFingerprint (run.workbench, run.lab); };

    useTheme (workbench, Theme::light);
    runAppearance (appearance, "light");
    // Taken after the LIGHT captures, so whatever those did to the state is already part of the
    // baseline.
    const auto s0 = fingerprint();

    const auto file = preferences.file();
    // Deleted so that the next load has to fall back on its default; the file being the run's own,
    // no user's preference is lost.
    if (file != juce::File())
        (void) file.deleteFile();
    tally.recordCheck (preferences.load() == Theme::light, "APPEARANCE: no preference file means LIGHT");

    useTheme (workbench, Theme::dark);
    const bool savedDark = preferences.save (Theme::dark);
    tally.recordCheck (visual::currentTheme() == Theme::dark && savedDark && fileSaysDark (file) && preferences.load() == Theme::dark,
                       "APPEARANCE: Dark is applied live and saved in ui-preferences.json (UI-only, isolated state root)");
    tally.recordCheck (fingerprint() == s0, "APPEARANCE: switching changes no project, transport, prompt, page, selection or revision");
    tally.recordCheck (promptFollowsInk (workbench)
                           && run.lab.getLookAndFeel().findColour (juce::PopupMenu::backgroundColourId) == visual::colour (Role::popup),
                       "APPEARANCE: text fields and menus take the dark palette");

    runAppearance (appearance, "dark");
    tally.recordCheck (fingerprint() == s0, "APPEARANCE: capturing every page in Dark changed no state");

    // Text that cannot be parsed as JSON. The check needs LIGHT as the answer and the same text
    // still in the file, so a loader that repaired or overwrote it would fail.
    const juce::String unreadable { "{ not json" };
    const bool written = file != juce::File() && file.replaceWithText (unreadable, false, false, "\r\n");
    tally.recordCheck (written && preferences.load() == Theme::light && file.loadFileAsString() == unreadable,
                       "APPEARANCE: an unreadable preference falls back to LIGHT and is left as it was");

    // The theme is applied before it is saved, as in the DARK step. This save also replaces the
    // unreadable text, so a later load finds a valid preference.
    useTheme (workbench, Theme::light);
    const bool savedLight = preferences.save (Theme::light);
    tally.recordCheck (visual::currentTheme() == Theme::light && savedLight && preferences.load() == Theme::light
                           && promptFollowsInk (workbench) && fingerprint() == s0,
                       "APPEARANCE: back to Light, saved, nothing else changed");

    const auto stateFolder = clientStateDirectory();
    const auto runtime = stateFolder == juce::File() ? juce::File() : stateFolder.getChildFile ("marrowick-runtime.json");
    // Recorded only when the runtime file exists, so the number of checks in the tally can differ
    // between runs.
    if (runtime.existsAsFile())
        tally.recordCheck (! runtime.loadFileAsString().contains ("appearance"), "APPEARANCE: the engine runtime file carries no appearance");

    // Removed after the last fingerprint comparison, because taking out an insert changes the
    // project and could be mistaken for an effect of the theme.
    if (appearance.oskenInsertId.isNotEmpty() && run.lab.channelActions().removeInsert)
        run.lab.channelActions().removeInsert (appearance.oskenInsertId);

    auto& report = *run.state.labRunReport;
    report.setProperty ("contrast", appearance.contrastReports);
    report.setProperty ("renderedText", appearance.textFailures);
    report.setProperty ("accentButtonText", juce::Array<juce::var>());
    report.setProperty ("renderedTextMeasured", appearance.measured);
    if (! appearance.textFailures.isEmpty())
        std::cout << renderedTextFailureLine (appearance.textFailures) << std::flush;
    // The lower limit on measured texts keeps an empty measurement from passing: no failures among
    // 0 texts still fails, and so does exactly 40.
    tally.recordCheck (appearance.textFailures.isEmpty() && appearance.measured > 40,
                       "W4: every visible text field and label on every page and LAB popup is readable (3:1 or better) in LIGHT and DARK");
}

// The primary text pairs (the first, third and fifth) of each report meet their target.
bool primaryTextMeets (const juce::Array<juce::var>& reports)
{
    // One report is expected for each of the two runAppearance calls, light and dark; fewer or
    // more fails, so a missing theme cannot go unnoticed.
    if (reports.size() != 2)
        return false;
    for (const auto& report : reports)
    {
        const auto* pairs = report.getProperty ("pairs", {}).getArray();
        if (pairs == nullptr || pairs->size() < 5)
            return false;
        // The indexes count from 0, and the size test above makes index 4 valid. A pair with no
        // "meets" entry counts as not meeting its target.
        for (int index : { 0, 2, 4 })
            if (! (bool) (*pairs)[index].getProperty ("meets", false))
                return false;
    }
    return true;
}

// Pins the palettes to exact ARGB values, so a deliberate change of one of these colours must be
// made here as well. The button is the stone colour at an alpha of 0.65, and of the DARK palette
// only orange is compared.
bool identityColours()
{
    const auto light = visual::lightPalette();
    const auto opaque = [] (juce::uint32 argb) { return juce::Colour (argb); };
    return light[Role::paper] == opaque (0xFFF5F3EF) && light[Role::ink] == opaque (0xFF151514) && light[Role::muted] == opaque (0xFF706D68)
           && light[Role::orange] == opaque (0xFFF75624) && light[Role::yellow] == opaque (0xFFFFD325) && light[Role::sky] == opaque (0xFFA7E1E4)
           && light[Role::stone] == opaque (0xFFE3E1DD) && light[Role::button] == visual::withAlphaFraction (opaque (0xFFE3E1DD), 0.65)
           && visual::darkPalette()[Role::orange] == opaque (0xFFFF5925);
}

void paletteChecks (ProofRun& proof)
{
    proof.tally.recordCheck (primaryTextMeets (proof.appearance.contrastReports),
                             "A4: primary text meets WCAG 4.5:1 on paper, surfaces and menus in both appearances (all pairs in lab-proof.json)");
    proof.tally.recordCheck (identityColours(), "A4: LIGHT changes only muted and orange; identity colours and DARK orange unchanged");
}

void appearanceStageBody (ProofRun& proof)
{
    // Must come first, because paletteChecks reads the contrast reports gathered during these
    // captures.
    appearanceChecks (proof);
    paletteChecks (proof);
}
} // namespace

ProofStage appearanceStage() { return { "APPEARANCE and A4", appearanceStageBody, true }; }
} // namespace marrowick
