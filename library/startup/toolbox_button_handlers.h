#pragma once
// The toolbox's handlers of a button's press request and of a split button's two parts. They
// live above start-up, so the library sets them when it is made; one not set is work not built.

#include "common/dispatch/dispatch_part.h"

namespace klib {

struct ToolboxButtonHandlers {
    // "QueryCancelPush": whether the press is cancelled (also put into the button's CancelPush).
    bool (*queryCancelPush)(kelto::CDispatchPart& button) = nullptr;
    // "ButtonClick" and "IconClick" of a split button.
    void (*buttonClick)(kelto::CDispatchPart& button) = nullptr;
    void (*iconClick)(kelto::CDispatchPart& button) = nullptr;
};

void SetToolboxButtonHandlers(const ToolboxButtonHandlers& handlers);
const ToolboxButtonHandlers& CurrentToolboxButtonHandlers();

}  // namespace klib
