#include "control/keisen/keisen_manager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// p moved by n, held inside the positions a text can have.
int32_t Moved(int32_t p, int64_t n) {
    return static_cast<int32_t>(std::clamp<int64_t>(p + n, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

CKeisenManager::CKeisenManager() = default;

CKeisenManager::~CKeisenManager() = default;

int32_t CKeisenManager::GetObjectCount() const { return static_cast<int32_t>(objects_.size()); }

int CKeisenManager::GetObject(int32_t index, KeisenObject& out) {
    lastError_ = 0;
    if (index < 0 || index >= GetObjectCount()) {
        lastError_ = kErrorBadIndex;
        return 0;
    }
    out = objects_[static_cast<size_t>(index)];
    return 1;
}

int32_t CKeisenManager::AddObject(const KeisenObject& object) {
    KeisenObject stored = object;
    if (stored.EndPos < stored.StartPos) std::swap(stored.StartPos, stored.EndPos);
    const auto at = std::upper_bound(objects_.begin(), objects_.end(), stored, [](const KeisenObject& a, const KeisenObject& b) {
        return a.TextId != b.TextId ? a.TextId < b.TextId : a.StartPos < b.StartPos;
    });
    const auto inserted = objects_.insert(at, stored);
    return static_cast<int32_t>(inserted - objects_.begin());
}

int32_t CKeisenManager::FindFirstOfText(uint32_t textId, bool& found) const {
    const auto at = std::lower_bound(objects_.begin(), objects_.end(), textId,
                                     [](const KeisenObject& a, uint32_t id) { return a.TextId < id; });
    found = at != objects_.end() && at->TextId == textId;
    return static_cast<int32_t>(at - objects_.begin());
}

int CKeisenManager::TextChanged(uint32_t textId, int32_t position, int32_t oldCount, int32_t newCount, int32_t limit) {
    if (oldCount < newCount) return ShiftForInsert(textId, position, newCount - oldCount);
    if (newCount < oldCount) return ShiftForDelete(textId, position, oldCount - newCount, limit);
    return 1;
}

int CKeisenManager::ShiftForInsert(uint32_t textId, int32_t position, int32_t count) {
    bool found = false;
    for (auto i = static_cast<size_t>(FindFirstOfText(textId, found)); i < objects_.size() && objects_[i].TextId == textId; ++i) {
        KeisenObject& object = objects_[i];
        if (object.EndPos < position) continue;
        if (MovesOnInsert(object.EndPos, position)) object.EndPos = Moved(object.EndPos, count);
        if (MovesOnInsert(object.StartPos, position)) {
            object.StartPos = Moved(object.StartPos, count);
        } else if (object.IsVerticalFreeTipBrace()) {
            // The start stays: the tip keeps its own place in the text.
            const int32_t tip = Moved(object.StartPos, object.TipOffset);
            if (MovesOnInsert(tip, position)) object.TipOffset = Moved(tip, count) - object.StartPos;
        }
    }
    return 1;
}

int CKeisenManager::ShiftForDelete(uint32_t textId, int32_t position, int32_t count, int32_t limit) {
    bool found = false;
    for (auto i = static_cast<size_t>(FindFirstOfText(textId, found)); i < objects_.size() && objects_[i].TextId == textId;) {
        KeisenObject& object = objects_[i];
        if (object.EndPos < position) {
            ++i;
            continue;
        }
        if (!ApplyDeleteRule(object.StartPos, position, count, limit) && object.IsVerticalFreeTipBrace()) {
            int32_t tip = Moved(object.StartPos, object.TipOffset);
            if (ApplyDeleteRule(tip, position, count, limit)) {
                if (tip == object.StartPos) {
                    object.Mark = 0;  // the tip has no room left: a plain brace
                } else {
                    object.TipOffset = tip - object.StartPos;
                }
            }
        }
        static_cast<void>(ApplyDeleteRule(object.EndPos, position, count, limit));
        if (limit == 0 || object.IsEmpty()) {
            objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    return 1;
}

bool CKeisenManager::ApplyDeleteRule(int32_t& p, int32_t s, int32_t n, int32_t limit) const {
    bool changed = false;
    if (s < p || (edgeInsert_ && s == p)) {
        if (int64_t{p} < int64_t{s} + n) {
            p = edgeInsert_ && s != 0 ? s - 1 : s;
        } else {
            p -= n;
        }
        changed = true;
    }
    if (p >= limit) {
        p = limit - 1;
        changed = true;
    }
    return changed;
}

void CKeisenManager::OnStoreTextInserted(CTextStore& store, int32_t pos, int32_t n) {
    static_cast<void>(ShiftForInsert(store.GetId(), pos, n));
}

void CKeisenManager::OnStoreTextDeleted(CTextStore& store, int32_t pos, int32_t n) {
    static_cast<void>(ShiftForDelete(store.GetId(), pos, n, store.GetCount()));
}

void CKeisenManager::OnStoreTextReplaced(CTextStore& store, int32_t pos, int32_t nOld, int32_t nNew) {
    static_cast<void>(TextChanged(store.GetId(), pos, nOld, nNew, store.GetCount()));  // always 1
}

void CKeisenManager::OnStoreCleared(CTextStore& store) {
    std::erase_if(objects_, [&](const KeisenObject& object) { return object.TextId == store.GetId(); });
}

void CKeisenManager::OnStoreAppended(CTextStore& store, uint16_t sourceId, int32_t offset) {}

}  // namespace vlk
