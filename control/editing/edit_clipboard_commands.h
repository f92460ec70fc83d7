#pragma once
// The clipboard commands of IEdit, which the transfer layer above the engine carries out: the
// engine reaches them through its document site (IEditDocumentSite::ClipboardCommands); with
// none the members raise the not-implemented error.

#include <cstdint>

namespace vlk {

class IEditClipboardCommands {
public:
    virtual ~IEditClipboardCommands() = default;

    // The clipboard at a glance for a host's menus: 0 nothing to paste, 1 other data (text, a
    // document), 2 block units, 3 a drawing, 4 a frame or an object.
    virtual int32_t ClipDataCheck() = 0;
};

}  // namespace vlk
