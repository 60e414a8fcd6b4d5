/*
 * Forwards a run's ending to the JUCE application object, which is looked up on each call; while
 * none exists, both calls do nothing.
 */
#include "proof/RunEnding.h"

#include <juce_events/juce_events.h>

namespace marrowick
{
namespace
{
class ApplicationEnding final : public RunEnding
{
public:
    void setReturnValue (int value) override
    {
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->setApplicationReturnValue (value);
    }
    void requestQuit() override
    {
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
    }
};
} // namespace

std::shared_ptr<RunEnding> applicationEnding() { return std::make_shared<ApplicationEnding>(); }
} // namespace marrowick
