#pragma once
// A data-transfer operation bound to the control's edit root object. So far it writes texts to
// a data interface: the body text (all of it, or the selected range) for the text and link-text
// formats, the footnote text (empty when the document has none) for the footnote-text format; as
// code page 932 with CR LF line ends (a character without a code page 932 form becomes '?'), or
// as UTF-16 little-endian after its byte-order mark.

#include <cstdint>

#include "control/fileio/format_transfer.h"

namespace vlk {

class CEditPublic;

class CTransferOp {
public:
    explicit CTransferOp(CEditPublic* editRoot) : editRoot_(editRoot) {}

    // Writes to the request's data interface: 1; -3 when the data interface refuses a write, -7
    // when memory runs out, -32 without an edit root object or its text.
    [[nodiscard]] int32_t WriteToData(const TransferWriteRequest& request);

private:
    CEditPublic* editRoot_;
};

}  // namespace vlk
