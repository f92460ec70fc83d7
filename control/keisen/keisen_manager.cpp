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

int CKeisenManager::GetObject(int32_t index, CKeisenObject& out) {
    lastError_ = 0;
    if (index < 0 || index >= GetObjectCount()) {
        lastError_ = kErrorBadIndex;
        return 0;
    }
    out = objects_[static_cast<size_t>(index)];
    return 1;
}

int32_t CKeisenManager::AddObject(const CKeisenObject& object) {
    CKeisenObject stored = object;
    if (stored.GetEndPos() < stored.GetStartPos()) {
        stored.SetStartPos(object.GetEndPos());
        stored.SetEndPos(object.GetStartPos());
    }
    const auto at = std::upper_bound(objects_.begin(), objects_.end(), stored, [](const CKeisenObject& a, const CKeisenObject& b) {
        return a.GetTextId() != b.GetTextId() ? a.GetTextId() < b.GetTextId() : a.GetStartPos() < b.GetStartPos();
    });
    const auto inserted = objects_.insert(at, stored);
    return static_cast<int32_t>(inserted - objects_.begin());
}

int32_t CKeisenManager::FindFirstOfText(uint32_t textId, bool& found) const {
    const auto at = std::lower_bound(objects_.begin(), objects_.end(), textId,
                                     [](const CKeisenObject& a, uint32_t id) { return a.GetTextId() < id; });
    found = at != objects_.end() && at->GetTextId() == textId;
    return static_cast<int32_t>(at - objects_.begin());
}

int CKeisenManager::TextChanged(uint32_t textId, int32_t position, int32_t oldCount, int32_t newCount, int32_t limit) {
    if (oldCount < newCount) ShiftForInsert(textId, position, newCount - oldCount);
    if (newCount < oldCount) ShiftForDelete(textId, position, oldCount - newCount, limit);
    return 1;
}

void CKeisenManager::ShiftForInsert(uint32_t textId, int32_t position, int32_t count) {
    bool found = false;
    for (auto i = static_cast<size_t>(FindFirstOfText(textId, found)); i < objects_.size() && objects_[i].GetTextId() == textId; ++i) {
        CKeisenObject& object = objects_[i];
        if (object.GetEndPos() < position) continue;
        if (MovesOnInsert(object.GetEndPos(), position)) object.SetEndPos(Moved(object.GetEndPos(), count));
        if (MovesOnInsert(object.GetStartPos(), position)) {
            object.SetStartPos(Moved(object.GetStartPos(), count));
        } else if (object.IsVerticalFreeBrace()) {
            // The start stays: the tip keeps its own place in the text.
            const int32_t tip = Moved(object.GetStartPos(), object.GetTipOffset());
            if (MovesOnInsert(tip, position)) object.SetTipOffset(Moved(tip, count) - object.GetStartPos());
        }
    }
}

void CKeisenManager::ShiftForDelete(uint32_t textId, int32_t position, int32_t count, int32_t limit) {
    bool found = false;
    for (auto i = static_cast<size_t>(FindFirstOfText(textId, found)); i < objects_.size() && objects_[i].GetTextId() == textId;) {
        CKeisenObject& object = objects_[i];
        if (object.GetEndPos() < position) {
            ++i;
            continue;
        }
        const bool verticalFreeBrace = object.IsVerticalFreeBrace();
        int32_t start = object.GetStartPos();
        const bool startMoved = ApplyDeleteRule(start, position, count, limit);
        object.SetStartPos(start);
        if (!startMoved && verticalFreeBrace) {
            int32_t tip = Moved(start, object.GetTipOffset());
            if (ApplyDeleteRule(tip, position, count, limit)) {
                if (tip == start) {
                    object.ClearBraceType();  // the tip has no room left: a plain brace
                } else {
                    object.SetTipOffset(tip - start);
                }
            }
        }
        int32_t end = object.GetEndPos();
        static_cast<void>(ApplyDeleteRule(end, position, count, limit));
        object.SetEndPos(end);
        if (limit == 0 || object.IsEmpty()) {
            objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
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

void CKeisenManager::OnStoreTextInserted(CTextStore& store, int32_t pos, int32_t n) { ShiftForInsert(store.GetId(), pos, n); }

void CKeisenManager::OnStoreTextDeleted(CTextStore& store, int32_t pos, int32_t n) {
    ShiftForDelete(store.GetId(), pos, n, store.GetCount());
}

void CKeisenManager::OnStoreTextReplaced(CTextStore& store, int32_t pos, int32_t nOld, int32_t nNew) {
    static_cast<void>(TextChanged(store.GetId(), pos, nOld, nNew, store.GetCount()));  // always 1
}

void CKeisenManager::OnStoreCleared(CTextStore& store) {
    std::erase_if(objects_, [&](const CKeisenObject& object) { return object.GetTextId() == store.GetId(); });
}

}  // namespace vlk
