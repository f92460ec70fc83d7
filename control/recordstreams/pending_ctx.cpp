// Placeholders until the contexts' own definitions land.
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/text_export_context.h"
#include "control/recordstreams/text_import_context.h"
#include "platform/base/exceptions.h"

namespace vlk {

CStoredParagraphReader::CStoredParagraphReader(StoredTextPass pass) : pass_(pass) {}
CStoredParagraphReader::~CStoredParagraphReader() = default;
CTextImportContext::CTextImportContext(StoredTextPass pass) : pass_(pass) {}
CTextImportContext::~CTextImportContext() = default;
CTextExportContext::CTextExportContext(StoredTextPass pass, int32_t formatCode, int32_t flagsCode)
    : pass_(pass), formatCode_(formatCode), flagsCode_(flagsCode) {}
CTextExportContext::~CTextExportContext() = default;
// The code is dropped: callers that pass -32 get the same exception as for another code. It must
// not return, because ExportField ends with its call of Raise and has no return statement behind
// it.
void CTextExportContext::Raise(int32_t) { throw plat::CException(); }
// Throws for each argument, so a caller gets no length back.
int32_t CTextExportContext::ExportSpan(int32_t) { throw plat::CException(); }

}  // namespace vlk
