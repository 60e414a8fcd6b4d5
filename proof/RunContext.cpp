#include "proof/RunContext.h"

namespace marrowick
{
lab::LabWorkspace* labWorkspaceOf (Workbench& workbench)
{
    auto* pane = workbench.labPane();
    if (pane == nullptr)
        return nullptr;
    for (auto* child : pane->getChildren())
        if (auto* page = dynamic_cast<lab::LabWorkspace*> (child))
            return page;
    return nullptr;
}

void layoutAt (Workbench& workbench, int width, int height)
{
    workbench.setSize (width, height);
    workbench.resized();
    workbench.refreshControls();
}
} // namespace marrowick
