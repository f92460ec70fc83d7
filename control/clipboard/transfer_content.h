#pragma once
// What a copy or cut hands to the clipboard's data source. The copy side collects the transfer
// document as the bytes of its compound file, what "PasteProperty" says of it, and the copied text
// in its plain forms (CTransferContent); the data source reads content through ITransferContent:
// the range type, the plain text, the transfer document's storage and the writer of its RTF.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/clipboard/paste_property.h"
#include "control/fileio/format_transfer.h"
#include "platform/storage/storage.h"

namespace vlk {

struct CTransferContent {
    std::vector<uint8_t> document;  // compound-file image holding the "KeltoV8.0" document
    CPasteProperty property;        // as written into the document
    std::u16string text;            // the copied text, line ends as line feeds, items left out
    std::u16string unicodeText;     // the UTF-16 clipboard form: line ends CR LF
    std::vector<uint8_t> ansiText;  // the 8-bit clipboard form: code page 932, line ends CR LF
    std::vector<uint32_t> frames;   // the frames the document carries (their source indices)
};

class ITransferContent {
public:
    // The range type copied (clipboard_formats.h).
    virtual int32_t RangeType() const = 0;
    // The collected text in the document's units (paragraph ends, tabs, page breaks as stored);
    // null when no text was collected.
    virtual const std::u16string* PlainText() const = 0;
    // The root storage of the transfer document, handed over with its reference; null when none
    // was written.
    virtual plat::ComPtr<plat::IStorage> TakeTransferStorage() = 0;
    // The document's SGML mode (2: the copy carries the SGML marker).
    virtual int32_t SgmlMode() const = 0;
    // The writer of the transfer document as RTF, handed over; null when the content has none
    // (RTF is then written of the plain text).
    virtual std::unique_ptr<IRtfExport> TakeRtfWriter() { return nullptr; }

protected:
    ~ITransferContent() = default;
};

// Content held by value: for copies that collect text without a transfer document.
class CCollectedTransfer final : public ITransferContent {
public:
    CCollectedTransfer(int32_t rangeType, std::optional<std::u16string> text, plat::ComPtr<plat::IStorage> storage,
                       int32_t sgmlMode, std::unique_ptr<IRtfExport> rtfWriter = nullptr)
        : rangeType_(rangeType),
          text_(std::move(text)),
          storage_(std::move(storage)),
          sgmlMode_(sgmlMode),
          rtfWriter_(std::move(rtfWriter)) {}

    int32_t RangeType() const override { return rangeType_; }
    const std::u16string* PlainText() const override { return text_ ? &*text_ : nullptr; }
    plat::ComPtr<plat::IStorage> TakeTransferStorage() override { return std::exchange(storage_, nullptr); }
    int32_t SgmlMode() const override { return sgmlMode_; }
    std::unique_ptr<IRtfExport> TakeRtfWriter() override { return std::move(rtfWriter_); }

private:
    int32_t rangeType_;
    std::optional<std::u16string> text_;
    plat::ComPtr<plat::IStorage> storage_;
    int32_t sgmlMode_;
    std::unique_ptr<IRtfExport> rtfWriter_;
};

}  // namespace vlk
