#pragma once

#include "support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qvtest
{
// Sets an editor's text as typing does and waits for the editor's change message, which the
// framework delivers through the message queue.
inline void typeInto (juce::TextEditor& editor, const juce::String& text)
{
    auto handler = editor.onTextChange;
    bool delivered = false;
    editor.onTextChange = [&] {
        delivered = true;
        if (handler)
            handler();
    };
    editor.setText (text, true);
    qvtest::pumpMessagesUntil ([&] { return delivered; }, std::chrono::seconds (5));
    editor.onTextChange = handler;
}
} // namespace qvtest
