#pragma once
// What the handlers of the text, link-text, HTML and RTF formats ask of the control's document:
// services of the text store, the editing engine, data transfer, conversion and layout, all of
// which lie above the file layer. The document model provides them
// (IDocumentModel::GetFormatTransfer); a model without them gives none, and the handlers then
// answer as for a control without a document.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/storage/storage.h"

namespace vlk {

class IHtmlDocumentPart;

// The kinds of an insertion at the caret through the edit root object's transfer reader.
namespace transfer_kind {
inline constexpr int32_t kText = 3;
inline constexpr int32_t kLinkText1 = 4;
inline constexpr int32_t kLinkText2 = 5;
}  // namespace transfer_kind

// How a whole text file is read into the body text.
enum class TextFileKind : uint8_t {
    kPlain,      // text: UTF-16 by its byte-order mark, else code page 932
    kLinkText1,  // comma-separated values, each cell ending a line
    kLinkText2,  // comma-separated values, each cell followed by a tab
    kHtml,       // an HTML page: in the code set it declares or its bytes show
};

// A write of the document (or of its selection) to a data interface.
struct TransferWriteRequest {
    plat::IStream* data = nullptr;
    int32_t formatCode = 0;       // 18 text, 21 footnote text, 16 and 17 link texts
    bool unicode = false;         // UTF-16 in place of code page 932
    bool selectionOnly = false;   // the selected range, not the whole document
    uint16_t linkItemNumber = 0;  // the link item of a link-text save
};

// The HTML reader of the document: it takes the page that a load brought into the body as text
// and rebuilds the document from it. The file load drives it in this order: Init, Load, then by
// Load's answer Build and ResolveObjects, and FreeImportData always.
class IHtmlImport {
public:
    virtual ~IHtmlImport() = default;
    // 1 ready; 0 failure (no rule file, out of memory); 4 the parser or model library refused.
    [[nodiscard]] virtual int32_t Init() = 0;
    // 0 failure, 1 parsed with body text, 2 a frame-set document (nothing converted), 3 parsed
    // without body text (objects only), 5 not HTML (the text stays as it is).
    [[nodiscard]] virtual int32_t Load() = 0;
    [[nodiscard]] virtual bool Build() = 0;
    [[nodiscard]] virtual bool ResolveObjects() = 0;
    virtual void FreeImportData() = 0;
};

// The HTML writer of the document.
class IHtmlExport {
public:
    virtual ~IHtmlExport() = default;
    // Ready to write the document that will be stored under fullPath.
    [[nodiscard]] virtual bool Open(std::u16string_view fullPath) = 0;
    // 0 on success, 3 or 8 on failure.
    [[nodiscard]] virtual int32_t Write(plat::IStream* data) = 0;
};

// The RTF writer: writes the document held by a native storage as RTF.
class IRtfExport {
public:
    virtual ~IRtfExport() = default;
    // Writes the native document of source to data; documentItem is the information item that
    // the export receives. False on failure.
    [[nodiscard]] virtual bool Write(plat::IStorage* source, plat::IStream* data,
                                     std::span<const uint8_t> documentItem) = 0;
};

class IFormatTransfer {
public:
    // Reads a whole text file from data into the body text, replacing the body's text: 0; 3 when
    // the body text store cannot be had; 16 when the reader raised a class-library exception
    // (the body is then as before).
    [[nodiscard]] virtual uint16_t ReadIntoBody(plat::IStream* data, TextFileKind kind) = 0;
    // Inserts the data at the caret of the edit root object as a transfer of kind (3 text, 4
    // and 5 link texts). False with the reader's internal result in readerResult.
    [[nodiscard]] virtual bool InsertTransferData(int32_t kind, plat::IStream* data, int32_t& readerResult) = 0;
    // Writes the document or its selection to the request's data interface: the internal result
    // (1 success, else an engine code).
    [[nodiscard]] virtual int32_t WriteToData(const TransferWriteRequest& request) = 0;
    // Readers and writers of the document; null when memory runs out. The HTML reader and
    // writer reach the document object's HTML part through `document` (null: an owner without
    // one).
    [[nodiscard]] virtual std::unique_ptr<IHtmlImport> NewHtmlReader(IHtmlDocumentPart* document) = 0;
    [[nodiscard]] virtual std::unique_ptr<IHtmlExport> NewHtmlWriter(IHtmlDocumentPart* document) = 0;
    [[nodiscard]] virtual std::unique_ptr<IRtfExport> NewRtfWriter() = 0;
    // Reads RTF from data into storage as a native document: 1, else an internal result.
    [[nodiscard]] virtual int32_t ImportRtf(plat::IStream* data, plat::IStorage* storage) = 0;
    // Completes the page layout of the whole document; false when the document has no layout.
    virtual bool LayoutAll() = 0;
    // The body's text was rebuilt in place: the pages laid out for it before are dropped and the
    // document is laid out again from its start.
    virtual void ResetLayout() = 0;

protected:
    ~IFormatTransfer() = default;
};

}  // namespace vlk
