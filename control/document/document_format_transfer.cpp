#include "control/document/document_format_transfer.h"

#include <new>
#include <string>

#include "control/clipboard/transfer_op.h"
#include "control/convert/store_text.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/headless_undo_site.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/document/html_export_site_provider.h"
#include "control/document/html_import_site_provider.h"
#include "control/html/html_reader.h"
#include "control/html/html_writer.h"
#include "control/editing/edit_public.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/layout/pages/layout_manager.h"
#include "control/rtf/rtf_import.h"
#include "control/rtf/rtf_writer.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_file_reader.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

namespace fr = file_result;

// A control with an engine of its own and no window, for a native document that is built or read
// apart from the document.
class AuxiliaryDocument {
public:
    // A memory shortage raises the class library's memory exception.
    AuxiliaryDocument() : built_(CreateEngine(control_, site_) == engine_result::kOk) {}
    ~AuxiliaryDocument() { control_.DestroyEngine(); }
    AuxiliaryDocument(const AuxiliaryDocument&) = delete;
    AuxiliaryDocument& operator=(const AuxiliaryDocument&) = delete;

    CVireonControl& Control() { return control_; }
    CDocumentModel* Model() { return built_ ? GetDocumentModel(control_) : nullptr; }
    CTextStore* Body() {
        CDocumentModel* model = Model();
        return model != nullptr ? BodyTextStore(model->GetTextStores()) : nullptr;
    }

private:
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
    bool built_;
};

// The RTF writer of the document: the native document of a storage, read in an auxiliary
// control, written as RTF with its styles and fonts.
class DocumentRtfExport final : public IRtfExport {
public:
    // The information item holds no title: the RTF gets no information group.
    bool Write(plat::IStorage* source, plat::IStream* data, std::span<const uint8_t>) override {
        try {
            AuxiliaryDocument document;
            CDocumentModel* model = document.Model();
            if (model == nullptr ||
                document.Control().LoadFromStorage(source, format_code::kVersion8, 0, true) != engine_result::kOk) {
                return false;
            }
            CTextStore* body = document.Body();
            if (body == nullptr) return false;
            const RtfSource rtfSource{body, model->GetTextDocument(), model->GetStyleSheet(), model->GetFontTable()};
            return CRtfWriter().Write(rtfSource, data) == 1;
        } catch (const plat::CMemoryException&) {
            return false;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
};

// The HTML reader of one import with the document's site: the site is made before the reader
// that holds it and goes after it.
struct HtmlImportSiteHolder {
    CHtmlImportSiteProvider site;
};
class DocumentHtmlReader final : private HtmlImportSiteHolder, public IHtmlImport {
public:
    DocumentHtmlReader(CDocumentModel& model, IHtmlDocumentPart* document)
        : HtmlImportSiteHolder{CHtmlImportSiteProvider(model, document)}, reader_(site) {}

    int32_t Init() override { return reader_.Init(); }
    int32_t Load() override { return reader_.Load(); }
    bool Build() override { return reader_.Build(); }
    bool ResolveObjects() override { return reader_.ResolveObjects(); }
    void FreeImportData() override { reader_.FreeImportData(); }

private:
    CHtmlReader reader_;
};

// The HTML writer of one save with the document's site, made before the writer and gone after it.
struct HtmlExportSiteHolder {
    CHtmlExportSiteProvider site;
};
class DocumentHtmlWriter final : private HtmlExportSiteHolder, public IHtmlExport {
public:
    DocumentHtmlWriter(CDocumentModel& model, IHtmlDocumentPart* document)
        : HtmlExportSiteHolder{CHtmlExportSiteProvider(model, document)}, writer_(site, model.GetTextStores()) {}

    bool Open(std::u16string_view fullPath) override { return writer_.Open(fullPath); }
    int32_t Write(plat::IStream* data) override { return writer_.Write(data); }

private:
    CHtmlWriter writer_;
};

using TextReaderFn = void (*)(plat::IStream*, CTextStore*);

TextReaderFn ReaderOf(TextFileKind kind) {
    switch (kind) {
        case TextFileKind::kLinkText1: return &ReadLinkText1;
        case TextFileKind::kLinkText2: return &ReadLinkText2;
        case TextFileKind::kHtml: return &ReadHtmlTextIntoStore;
        case TextFileKind::kPlain: break;
    }
    return &ReadTextIntoStore;
}

}  // namespace

CDocumentFormatTransfer::CDocumentFormatTransfer(CDocumentModel& model) : model_(model) {}
CDocumentFormatTransfer::~CDocumentFormatTransfer() = default;

CEditPublic& CDocumentFormatTransfer::EditRoot() {
    // The control's edit root object when it has one; a transfer does not make it.
    CVireonControl* control = model_.GetControl();
    if (auto* root = control != nullptr ? dynamic_cast<CEditPublic*>(control->GetEditRoot()) : nullptr) return *root;
    if (!editRoot_) editRoot_ = std::make_unique<CEditPublic>(model_.GetTextStores());
    return *editRoot_;
}

uint16_t CDocumentFormatTransfer::ReadIntoBody(plat::IStream* data, TextFileKind kind) {
    CTextStore* body = BodyTextStore(model_.GetTextStores());
    if (body == nullptr) return fr::kNoMemory;
    try {
        ReaderOf(kind)(data, body);
    } catch (const plat::CException&) {
        return fr::kClassLibraryException;
    } catch (const std::bad_alloc&) {
        return fr::kNoMemory;
    }
    // The pages laid out for the text before no longer show it.
    ResetLayout();
    return fr::kOk;
}

bool CDocumentFormatTransfer::InsertTransferData(int32_t kind, plat::IStream* data, int32_t& readerResult) {
    try {
        CEditPublic::TransferRecord record{data, 0};
        const bool inserted = EditRoot().InsertTransferData(kind, record) != 0;
        readerResult = record.result;
        return inserted;
    } catch (const std::bad_alloc&) {
        readerResult = engine_result::kNoMemory;
        return false;
    }
}

int32_t CDocumentFormatTransfer::WriteToData(const TransferWriteRequest& request) {
    try {
        CTransferOp operation(&EditRoot());
        return operation.WriteToData(request);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

std::unique_ptr<IHtmlImport> CDocumentFormatTransfer::NewHtmlReader(IHtmlDocumentPart* document) {
    try {
        return std::make_unique<DocumentHtmlReader>(model_, document);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<IHtmlExport> CDocumentFormatTransfer::NewHtmlWriter(IHtmlDocumentPart* document) {
    try {
        return std::make_unique<DocumentHtmlWriter>(model_, document);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<IRtfExport> CDocumentFormatTransfer::NewRtfWriter() {
    try {
        return std::make_unique<DocumentRtfExport>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int32_t CDocumentFormatTransfer::ImportRtf(plat::IStream* data, plat::IStorage* storage) {
    try {
        // The RTF becomes a native document in a control of its own, saved into the storage
        // only when the whole stream was read.
        if (data == nullptr || plat::Failed(data->Seek(0, plat::STREAM_SEEK_SET, nullptr))) {
            return engine_result::kBadData;
        }
        AuxiliaryDocument document;
        CTextStore* body = document.Body();
        CDocumentModel* model = GetDocumentModel(document.Control());
        if (body == nullptr || model == nullptr || model->GetFontTable() == nullptr) return engine_result::kNoMemory;
        RtfPageSetup pageSetup;
        const int32_t read = vlk::ImportRtf(data, *body, *model->GetFontTable(), &pageSetup);
        if (read != kRtfImported) return read;
        // A page the layout cannot take keeps the default page.
        if (model->GetStyleSheet() != nullptr) static_cast<void>(ApplyRtfPageSetup(pageSetup, *model->GetStyleSheet()));
        const int32_t saved = document.Control().SaveToStorage(storage, format_code::kVersion8, 0, true);
        return saved == engine_result::kOk ? kRtfImported : saved;
    } catch (const plat::CMemoryException&) {
        return engine_result::kNoMemory;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

void CDocumentFormatTransfer::ResetLayout() {
    if (CALayoutManager* layout = model_.GetLayoutManager()) static_cast<void>(layout->ResetLayout(0));
}

bool CDocumentFormatTransfer::LayoutAll() {
    CALayoutManager* layout = model_.GetLayoutManager();
    return layout != nullptr && layout->LayoutAll() == 1;
}

}  // namespace vlk
