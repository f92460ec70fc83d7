#pragma once
// The clipboard's data source: one copy or cut's content offered in the system's clipboard
// formats. The texts (CF_TEXT, CF_UNICODETEXT) and the transfer document (the document, block or
// frame object format) are held at once; RTF is rendered on the first request, from the copied
// text through the plain-text RTF writer, and then held. Pictures are not offered.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/clipboard/transfer_content.h"
#include "control/core/olebase/doc_data_source.h"

namespace vlk {

class CClipServerItem final : public CDocDataSource {
public:
    CClipServerItem();

    // Offers the content: 1; -7 when memory runs out (the source then holds what it had).
    [[nodiscard]] int32_t Fill(ITransferContent& content);

    // The native document object's class; always there.
    bool GetClassId(plat::CLSID* classId) override;
    // The registered "QXW8".
    bool GetNativeFormat(uint32_t* format) override;
    // No name, reported as success.
    bool GetSourceOfCopy(std::u16string* name) override;

    uint16_t DocumentObjectFormat() const { return documentObject_; }
    uint16_t BlockObjectFormat() const { return blockObject_; }
    uint16_t RtfFormat() const { return rtf_; }

protected:
    bool OnRenderData(const plat::FormatEtc& format, plat::StgMedium* medium) override;

private:
    ~CClipServerItem() override = default;

    // RTF of the copy into new global memory, and a copy of it held for later requests: of the
    // transfer document when the content gave its writer and it writes, else of the copied text.
    bool RenderRtf(const plat::FormatEtc& format, plat::StgMedium* medium);
    bool TransferDocumentRtf(std::vector<uint8_t>& bytes);

    uint16_t documentObject_;
    uint16_t blockObject_;
    uint16_t rtf_;
    std::optional<std::u16string> text_;  // the copied text, kept for RTF
    std::unique_ptr<IRtfExport> rtfWriter_;
    plat::ComPtr<plat::IStorage> rtfSource_;  // the transfer document the writer reads
};

// Fills a new clipboard data source with the content and makes it the clipboard's data, the
// window `owner` the clipboard's owner: 1; -7 when memory runs out, -3 when the clipboard is held
// open elsewhere. The clipboard changes only on success; `placed` (when given) then holds the
// data source.
[[nodiscard]] int32_t PutContentOnClipboard(ITransferContent& content, uint32_t owner,
                                            plat::ComPtr<plat::IDataObject>* placed = nullptr);

}  // namespace vlk
