#pragma once
// The handlers of the control window's messages and of the commands that its key tables give.
// They work on objects above the control's own layer (the caret, the panes, the range object),
// so the engine assembly makes them for each control; without them the window has the class
// library's handling only and commands do nothing.

#include <cstdint>

#include "platform/win/messages.h"

namespace vlk {

class IControlMessageHandlers {
public:
    virtual ~IControlMessageHandlers() = default;

    // Runs the handler of a command number of the key tables; false when the number has none.
    virtual bool OnCommand(uint32_t command) = 0;
    // Handles a message of the control's window: true with its result when handled, false to
    // hand it on to the class library.
    virtual bool OnMessage(const plat::win::Message& message, intptr_t& result) = 0;
};

}  // namespace vlk
