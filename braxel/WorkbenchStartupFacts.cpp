/*
 * Gathers the folders and quick-start state the workbench starts from into one value.
 */
#include "braxel/WorkbenchControllerServices.h"

#include "braxel/workbench/QuickStartMarker.h"
#include "engine/ClientFolders.h"
#include "model/LabRoot.h"

namespace marrowick
{
WorkbenchStartupFacts readWorkbenchStartupFacts()
{
    WorkbenchStartupFacts facts;
    facts.stateFolder = clientStateDirectory();
    facts.labRoot = lab::labRoot();
    // Needs both folders, so they are filled in before this call.
    facts.quickStart.firstRun = isFirstRun (facts.stateFolder, facts.labRoot);
    readQuickStartMarker (quickStartMarkerFile (facts.stateFolder), facts.quickStart);
    return facts;
}
} // namespace marrowick
