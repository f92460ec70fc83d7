#include "control/editing/edit_public.h"

#include <algorithm>
#include <new>

#include "control/shell/core/engine_result_codes.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/plain_text_import.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

using ImportFn = int32_t (*)(plat::IStream*, CTextStore*, int32_t, bool);

ImportFn ImportOfKind(int32_t kind) {
    switch (kind) {
        case CEditPublic::kTransferText: return &ImportTextStream;
        case CEditPublic::kTransferLinkText1: return &ImportCsvLines;
        case CEditPublic::kTransferLinkText2: return &ImportCsvTabs;
        default: return nullptr;
    }
}

CTextStore* BodyOf(CDocTextStores* stores) {
    CTextStore* body = nullptr;
    return stores != nullptr && stores->GetStore(CDocTextStores::kBodyStoreId, body) ? body : nullptr;
}

}  // namespace

void CEditPublic::SetCaretPosition(int32_t position) {
    const CTextStore* body = BodyOf(textStores_);
    const int32_t end = body != nullptr ? body->GetCount() - 1 : 0;
    caret_ = std::clamp(position, 0, end);
}

int32_t CEditPublic::InsertTransferData(int32_t kind, TransferRecord& record) {
    CTextStore* body = BodyOf(textStores_);
    const ImportFn import = ImportOfKind(kind);
    if (body == nullptr || import == nullptr) {
        record.result = engine_result::kOtherFailure;
        return 0;
    }
    SetCaretPosition(caret_);  // the text may have changed since the caret was placed
    try {
        caret_ += import(record.data, body, caret_, false);
    } catch (const plat::CArchiveException&) {
        record.result = engine_result::kBadData;
        return 0;
    } catch (const plat::CMemoryException&) {
        record.result = engine_result::kNoMemory;
        return 0;
    } catch (const std::bad_alloc&) {
        record.result = engine_result::kNoMemory;
        return 0;
    } catch (const plat::CException&) {
        record.result = engine_result::kOtherFailure;
        return 0;
    }
    record.result = engine_result::kOk;
    return 1;
}

}  // namespace vlk
