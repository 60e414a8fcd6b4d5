#pragma once

// The run's own state folder and a HOME of the test's, and the program's preference services on
// the workbench, as the program's composition binds them: what the proof run's appearance stage
// reads and writes.
#include "../../support/ScopedEnvironment.h"

#include "app/UiPreferences.h"
#include "braxel/Workbench.h"

#include <gtest/gtest.h>

#include <optional>

namespace apptest
{
struct ProofPreferences
{
    void isolate (const juce::File& stateFolder, const juce::File& homeFolder)
    {
        state = stateFolder;
        home = homeFolder;
        ASSERT_TRUE (state.createDirectory() && home.createDirectory());
        stateEnvironment.emplace ("MW_CLIENT_STATE_DIR", state.getFullPathName().toRawUTF8());
        homeEnvironment.emplace ("HOME", home.getFullPathName().toRawUTF8());
    }

    static void bind (marrowick::Workbench& workbench)
    {
        auto& services = workbench.runServices();
        services.saveAppearance = [] (marrowick::visual::Theme theme) { (void) marrowick::writeUiPreferences (theme); };
        services.loadAppearance = [] { return marrowick::readUiPreferences(); };
        services.appearanceFile = [] { return marrowick::uiPreferencesFile(); };
    }

    juce::File file() const { return state.getChildFile ("ui-preferences.json"); }
    bool homeUntouched() const { return home.findChildFiles (juce::File::findFiles, true).isEmpty(); }

    juce::File state, home;
    std::optional<qvtest::ScopedEnvironment> stateEnvironment, homeEnvironment;
};
} // namespace apptest
