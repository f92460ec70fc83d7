#pragma once
// The services of a document that the file layer's handlers of text, link-text, HTML and RTF
// files use: the text store's readers, the edit root object's insertion and transfer operation,
// the RTF and HTML conversions and the page layout. The document model holds one.
//
// RTF goes through native storages: the import builds the native document of the RTF's text in a
// control of its own (an auxiliary control with an engine and no window) and saves it into the
// storage; the export loads the storage into such a control and writes its text as RTF.

#include <cstdint>
#include <memory>

#include "control/fileio/format_transfer.h"

namespace vlk {

class CDocumentModel;
class CEditPublic;

class CDocumentFormatTransfer final : public IFormatTransfer {
public:
    explicit CDocumentFormatTransfer(CDocumentModel& model);
    ~CDocumentFormatTransfer();
    CDocumentFormatTransfer(const CDocumentFormatTransfer&) = delete;
    CDocumentFormatTransfer& operator=(const CDocumentFormatTransfer&) = delete;

    [[nodiscard]] uint16_t ReadIntoBody(plat::IStream* data, TextFileKind kind) override;
    [[nodiscard]] bool InsertTransferData(int32_t kind, plat::IStream* data, int32_t& readerResult) override;
    [[nodiscard]] int32_t WriteToData(const TransferWriteRequest& request) override;
    [[nodiscard]] std::unique_ptr<IHtmlImport> NewHtmlReader(IHtmlDocumentPart* document) override;
    [[nodiscard]] std::unique_ptr<IHtmlExport> NewHtmlWriter(IHtmlDocumentPart* document) override;
    [[nodiscard]] std::unique_ptr<IRtfExport> NewRtfWriter() override;
    // 1; the RTF reader's -2 for bad data; -7 when memory runs out; else the auxiliary control's
    // save result.
    [[nodiscard]] int32_t ImportRtf(plat::IStream* data, plat::IStorage* storage) override;
    bool LayoutAll() override;
    void ResetLayout() override;

    // The control's edit root object when it has one; else an object of its own made on first use.
    CEditPublic& EditRoot();

private:
    CDocumentModel& model_;
    std::unique_ptr<CEditPublic> editRoot_;
};

}  // namespace vlk
