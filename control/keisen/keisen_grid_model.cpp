/*
 * Keeps half-open text spans in step with edits of their text store. The store notices take the
 * id, and where needed the count, from the store and hand them to the integer methods, which
 * change the shared span vector. A replacement is first reduced to its length difference. The
 * count has to be the one after the edit, because a deletion uses it to drop spans that start past
 * the text.
 */
#include "control/keisen/keisen_grid_model.h"

#include <algorithm>

#include "control/textstore/text_store.h"

namespace vlk {

bool CKeisenGridModel::AddTable(uint16_t storeId, int32_t start, int32_t end) {
    if (start < 0 || end <= start) return false;
    tables_.push_back({storeId, start, end});
    return true;
}

int32_t CKeisenGridModel::OnTextInserted(uint16_t storeId, int32_t pos, int32_t n) {
    for (KeisenTableSpan& table : tables_) {
        // The end is exclusive, so text inserted there stays outside: for {10, 20}, 3 elements at
        // 20 change nothing, at 15 give {10, 23} and at 10 give {13, 23}.
        if (table.storeId != storeId || n <= 0 || pos >= table.end) continue;
        if (pos <= table.start) table.start += n;
        table.end += n;
    }
    return 1;
}

int32_t CKeisenGridModel::OnTextDeleted(uint16_t storeId, int32_t pos, int32_t n, int32_t lastPos) {
    if (n <= 0) return 1;
    const int32_t deletedEnd = pos + n;
    // A boundary inside the deleted text falls back to pos. Deleting 5 at 8 turns {10, 20} into
    // {8, 15}; deleting 15 at 8 gives {8, 8}, which the erase below drops.
    const auto shifted = [&](int32_t boundary) {
        return boundary <= pos ? boundary : boundary >= deletedEnd ? boundary - n : pos;
    };
    for (KeisenTableSpan& table : tables_) {
        if (table.storeId != storeId) continue;
        table.start = shifted(table.start);
        table.end = shifted(table.end);
    }
    std::erase_if(tables_, [&](const KeisenTableSpan& table) {
        return table.storeId == storeId && (table.end <= table.start || table.start > lastPos);
    });
    return 1;
}

int32_t CKeisenGridModel::OnTextReplaced(uint16_t storeId, int32_t pos, int32_t nOld, int32_t nNew, int32_t count) {
    if (nNew > nOld) return OnTextInserted(storeId, pos, nNew - nOld);
    if (nNew < nOld) return OnTextDeleted(storeId, pos, nOld - nNew, count - 1);
    return 1;
}

int32_t CKeisenGridModel::OnStoreReset(uint16_t storeId) {
    std::erase_if(tables_, [&](const KeisenTableSpan& table) { return table.storeId == storeId; });
    return 1;
}

void CKeisenGridModel::OnStoreTextInserted(CTextStore& store, int32_t pos, int32_t n) {
    static_cast<void>(OnTextInserted(store.GetId(), pos, n));  // the observer has no one to report to
}

void CKeisenGridModel::OnStoreTextDeleted(CTextStore& store, int32_t pos, int32_t n) {
    // the observer has no one to report to
    static_cast<void>(OnTextDeleted(store.GetId(), pos, n, store.GetCount() - 1));
}

void CKeisenGridModel::OnStoreTextReplaced(CTextStore& store, int32_t pos, int32_t nOld, int32_t nNew) {
    // the observer has no one to report to
    static_cast<void>(OnTextReplaced(store.GetId(), pos, nOld, nNew, store.GetCount()));
}

void CKeisenGridModel::OnStoreCleared(CTextStore& store) {
    static_cast<void>(OnStoreReset(store.GetId()));  // the observer has no one to report to
}

}  // namespace vlk
