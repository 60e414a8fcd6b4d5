#include "proof/RunTable.h"

#include "proof/LabDeviceRun.h"
#include "proof/LabEngineRun.h"
#include "proof/LabProofRun.h"
#include "proof/LabRenderRun.h"
#include "proof/LabSourcingRun.h"
#include "proof/PreviewRun.h"
#include "proof/RunFailure.h"

#include <iostream>

namespace marrowick
{
juce::StringArray RunTable::unsetEntries() const
{
    juce::StringArray unset;
    const std::pair<const char*, const RunEntry*> entries[] = {
        { "labRender", &labRender }, { "engineStep", &engineStep }, { "deviceRun", &deviceRun },
        { "dropCheck", &dropCheck }, { "labProof", &labProof },     { "preview", &preview },
    };
    for (const auto& [name, entry] : entries)
        if (! *entry)
            unset.add (name);
    return unset;
}

juce::String notBuiltMessage (const juce::String& runName) { return runName + " is not built in this program."; }

RunEntry notBuiltLabRun (const juce::String& runName)
{
    return [runName] (RunContext& run) { failLabRun (run, notBuiltMessage (runName)); };
}

RunEntry notBuiltEngineRun (const juce::String& runName)
{
    return [runName] (RunContext& run) { finishEngineRun (run, false, notBuiltMessage (runName)); };
}

RunEntry notBuiltPreviewRun (const juce::String& runName)
{
    return [runName] (RunContext& run) {
        std::cerr << notBuiltMessage (runName) << std::endl;
        run.ending.setReturnValue (1);
        run.ending.requestQuit();
    };
}

RunTable programRunTable()
{
    RunTable table;
    table.labRender = runLabRenderRun;
    table.engineStep = runLabEngineStep;
    table.deviceRun = runLabDeviceRun;
    table.dropCheck = runLibraryDropCheck;
    table.labProof = [] (RunContext& run) { runLabProof (run); };
    table.preview = runPreview;
    return table;
}
} // namespace marrowick
