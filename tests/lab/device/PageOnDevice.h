#pragma once

// A LAB page fixture on the JACK dummy device, with a recorder on the server listening to it. The
// page itself is made by the test (or by `Page`); tearing down stops its engine before the page
// and the device go, so no callback runs into a closed page.

#include "../WorkspaceFixture.h"
#include "DeviceListening.h"

#include "support/JackServer.h"

#include <memory>

namespace labtest::device
{
template <typename Page>
class PageOnDevice : public Page
{
protected:
    void SetUp() override
    {
        recorder = openDeviceWithRecorder (this->devices, jack);
        ASSERT_NE (recorder, nullptr);
    }

    void TearDown() override
    {
        if (this->workspace != nullptr)
            this->workspace->editCycle().engine.stop();
        this->destroyWorkspace();
        this->devices.closeAudioDevice();
        recorder.reset();
    }

    qvtest::JackServer jack;
    std::unique_ptr<qvtest::JackRecorder> recorder;
};
} // namespace labtest::device
