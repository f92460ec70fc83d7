// The small document operations of the proofreading interface: the caret put into a text at a
// character index, one unit read, inserted or deleted (the hyphen marks), and the page and line
// a position lies on (for the findings' page and line numbers).

#include <new>

#include "control/automation/proofread/pelmo_interface.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// Units that begin an element longer than one unit: deleting them alone would cut it apart.
bool StartsLongElement(char16_t unit) { return unit == 0x001C || unit == 0x001E; }

}  // namespace

bool CIPelmoIf::MoveCaret(uint16_t textId, int32_t position) {
    CEditPublic* root = GetEditRoot(control_);
    CTextStore* store = GetStore(textId);
    if (root == nullptr || store == nullptr || position < 0 || position >= store->GetCount()) return false;
    CEditCaret& caret = root->GetCaret();
    return caret.SwitchText(textId) != 0 && caret.MoveToCharIndex(position, 0, 1) != 0;
}

int32_t CIPelmoIf::GetUnit(uint16_t textId, int32_t position) const {
    CTextStore* store = GetStore(textId);
    if (store == nullptr || position < 0 || position >= store->GetCount()) return -1;
    return store->GetChar(position);
}

std::unique_ptr<CParaCursor> CIPelmoIf::CursorAt(uint16_t textId, int32_t position) const {
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    CTextStore* store = GetStore(textId);
    if (root == nullptr || store == nullptr || position < 0 || position >= store->GetCount()) return nullptr;
    auto cursor = std::unique_ptr<CParaCursor>(new (std::nothrow) CParaCursor(root->GetLayoutState()));
    if (cursor == nullptr) control_.ThrowOutOfMemory();
    if (cursor->SelectText(textId) == 0) return nullptr;
    const int32_t line = cursor->SeekCharIndex(position);
    if (line < 0) return nullptr;
    // A line the lazy layout has not reached yet has no page: it is laid out first.
    if (cursor->NeedsLayout(line) != 0) static_cast<void>(cursor->RelayoutParas(line, line));
    return cursor;
}

bool CIPelmoIf::InsertUnit(uint16_t textId, int32_t position, char16_t unit, bool redraw) {
    std::unique_ptr<CParaCursor> cursor = CursorAt(textId, position);
    if (cursor == nullptr || cursor->InsertChars(position, 1, &unit, false) != 1) return false;
    redrawPending_ = redrawPending_ || redraw;
    return true;
}

bool CIPelmoIf::DeleteUnit(uint16_t textId, int32_t position, bool redraw) {
    CTextStore* store = GetStore(textId);
    // The end mark stays, and so does a unit that begins an item or an end mark.
    if (store == nullptr || position < 0 || position >= store->GetCount() - 1 || StartsLongElement(store->GetChar(position))) {
        return false;
    }
    std::unique_ptr<CParaCursor> cursor = CursorAt(textId, position);
    if (cursor == nullptr || cursor->DeleteChars(position, 1, false) != 1) return false;
    redrawPending_ = redrawPending_ || redraw;
    return true;
}

int32_t CIPelmoIf::GetPageOf(uint16_t textId, int32_t position) const {
    std::unique_ptr<CParaCursor> cursor = CursorAt(textId, position);
    return cursor != nullptr ? cursor->GetCurParaPage() : -1;
}

int32_t CIPelmoIf::GetLineOf(bool wholeText, uint16_t textId, int32_t position) const {
    std::unique_ptr<CParaCursor> cursor = CursorAt(textId, position);
    if (cursor == nullptr) return -1;
    const int32_t line = cursor->GetCurrentPara();
    if (wholeText) return line;
    const int32_t first = cursor->FirstParaOfCurPage();
    return first >= 0 && first <= line ? line - first : -1;
}

}  // namespace vlk
