/*
 * Builds and runs the root object of the editor, which owns the layout state, caret, mouse, ranges
 * and setup and reaches the host through replaceable site interfaces. It works in two forms: bound
 * to a control and its layout, or over bare text stores, where there is no caret object and a
 * plain index stands in for it. The bound form comes from Create, which constructs, initializes
 * and then syncs the view state. Incoming transfer data is decoded to text units first, then
 * handed to a paste site or inserted straight into the body store at the caret.
 */
#include "control/editing/edit_public.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>

#include "control/core/shell/control_document_site.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_record_owner.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_range.h"
#include "control/editing/edit_setup.h"
#include "control/editing/edit_view_access.h"
#include "control/editing/text_access.h"
#include "control/editing/text_pos.h"
#include "control/fileio/style_record_streams.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/plain_text_import.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"
#include "platform/com/clipboard_formats.h"

namespace vlk {

namespace {

// Status flags the edit root object sets and clears when it is made.
constexpr int32_t kEditRootFlag = 7;
constexpr int32_t kEditRootClearedFlag = 15;
// The caret-visibility word's bit of a shown caret.
constexpr uint32_t kCaretShownBit = 4;

using UnitsReaderFn = std::u16string (*)(plat::IStream*, bool);

// Returns null for a kind with no reader, which InsertTransferData reports as a failure before it
// touches the stream.
UnitsReaderFn ReaderOfKind(int32_t kind) {
    switch (kind) {
        case CEditPublic::kTransferText: return &ReadTextStreamUnits;
        case CEditPublic::kTransferLinkText1: return &ReadCsvLinesUnits;
        case CEditPublic::kTransferLinkText2: return &ReadCsvTabsUnits;
        default: return nullptr;
    }
}

// Null covers both a missing store collection and a failed lookup, so callers test one result.
CTextStore* BodyOf(CDocTextStores* stores) {
    CTextStore* body = nullptr;
    return stores != nullptr && stores->GetStore(CDocTextStores::kBodyStoreId, body) ? body : nullptr;
}

// The cast gives null when the client document is absent or of another type, and the constructor
// then registers no frame item source.
CVireClientDoc* ContainerDocumentOf(const CVireonControl& control) {
    return dynamic_cast<CVireClientDoc*>(control.GetClientDoc());
}

}  // namespace

// Leaves state_ and caret_ null. Methods meant to work in this form test for them, as the caret
// position methods do, while others such as SyncViewState dereference them at once.
CEditPublic::CEditPublic(CDocTextStores* textStores) : textStores_(textStores) {}

CEditPublic::CEditPublic(CVireonControl& control, CALayoutManager& layout, CDocTextStores& textStores)
    : textStores_(&textStores), state_(std::make_unique<CEditLayoutState>(control, layout, textStores)) {
    // The state and the client document receive this object's raw address, so it must stay in
    // place while they hold it. Create therefore keeps it on the heap.
    state_->SetEditRoot(this);
    InitCaretShownTable();
    control.SetStatusFlag(kEditRootFlag);
    control.ClearStatusFlag(kEditRootClearedFlag);
    if (CVireClientDoc* document = ContainerDocumentOf(control)) document->SetFrameItemSource(this);
}

// Runs for the form without a control too, and after an Initialize that stopped early, so TearDown
// has to cope with parts that were not created.
CEditPublic::~CEditPublic() { TearDown(); }

// Returns null if construction or Initialize throws one of the caught exceptions, or if the body
// cannot be anchored; the partly built object is destroyed on the way out. SyncViewState comes
// after success because it dereferences caret_.
std::unique_ptr<CEditPublic> CEditPublic::Create(CVireonControl& control, CALayoutManager& layout,
                                                 CDocTextStores& textStores) {
    std::unique_ptr<CEditPublic> root;
    try {
        root.reset(new CEditPublic(control, layout, textStores));
        if (!root->Initialize()) return nullptr;
    } catch (const plat::CException&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    root->SyncViewState();
    return root;
}

// The anchor is bound first, so a body that cannot be laid out ends the work before any part
// exists. The caret must precede the mouse and the caret record, which both take a reference to
// it.
bool CEditPublic::Initialize() {
    if (!BindAnchorToBody()) return false;
    caret_.reset(new CEditCaret(*this));
    ranges_ = std::make_unique<CEditRange>(*this);
    mouse_ = std::make_unique<CEditMouse>(*this, *caret_);
    setup_ = std::make_unique<CEditSetup>(*this);
    caretRecord_ = std::make_unique<CCaretRecordOwner>(*caret_);
    // The style streams get a bare pointer; ownership stays with caretRecord_.
    GetControl().StyleStreams().SetOwner(style_record_tag::kCaretSettings, caretRecord_.get());
    RegisterClipboardFormats();
    return true;
}

void CEditPublic::RegisterClipboardFormats() {
    // A name's place here is the index of its id in clipboardFormats_, so reordering the names
    // changes which id each index yields.
    static constexpr std::u16string_view kNames[kClipboardFormatCount] = {
        u"Kelto文書オブジェクト", u"Keltoブロック単位オブジェクト", u"Kelto枠オブジェクト",
        u"Kelto７ドキュメント", u"Kelto７ブロック単位", u"{BE91EA88-5998-5682-9867-925088CA0000}",
        u"Tavol８ドキュメント", u"Rich Text Format"};
    for (size_t i = 0; i < kClipboardFormatCount; ++i) {
        clipboardFormats_[i] = static_cast<uint16_t>(plat::RegisterClipboardFormat(kNames[i]));
    }
}

// Drops the old anchor before trying the new one, so a failure leaves none rather than a stale
// one. A key of kind 0 counts as no line found.
bool CEditPublic::BindAnchorToBody() {
    state_->DropAnchor();
    // Asking the key lays the body out as far as its line 0.
    const CTextPos start;
    const CALayoutKey key = start.GetLayoutKey(*state_);
    if (key.Kind == 0) return false;
    CTextAccess access(*state_);
    return access.BindViewAnchor(key, start.ComputePage(*state_)) != nullptr;
}

void CEditPublic::SetViewSite(IEditViewSite* site) {
    viewSite_ = site;
    if (caret_ != nullptr) caret_->SetState2Bits(caret_state2::kAreaChanged);
}

// Without a site, a shared default object answers, so callers need no null check.
IEditViewSite& CEditPublic::ViewSite() const {
    static IEditViewSite none;
    return viewSite_ != nullptr ? *viewSite_ : none;
}

// A site set explicitly wins over the control's own document object; the default object is the
// last resort.
IEditDocumentSite& CEditPublic::DocumentSite() const {
    static IEditDocumentSite none;
    if (documentSite_ != nullptr) return *documentSite_;
    // The control's document object, looked up at each call: it may come and go while the
    // edit root object lives.
    if (state_ != nullptr) {
        if (auto* site = dynamic_cast<IEditDocumentSite*>(state_->GetControl().GetDocumentSite())) return *site;
    }
    return none;
}

IEditControllerSite& CEditPublic::ControllerSite() const {
    static IEditControllerSite none;
    return controllerSite_ != nullptr ? *controllerSite_ : none;
}

// The caches are reset before the anchor is bound again, so the new key is not taken from old
// layout data. The caret is marked stale and the view flags are read afterwards.
void CEditPublic::SyncViewState() {
    ResetCaches();
    static_cast<void>(BindAnchorToBody());  // a body without line 0 leaves no anchor to use
    caret_->SetState2Bits(caret_state2::kStale | caret_state2::kAreaChanged);
    RefreshViewFlags();
    DocumentSite().RefreshSummary();
}

void CEditPublic::RefreshViewFlags() {
    caret_->SetState2Bits(caret_state2::kStale);
    const CViewAccess view(*this);
    SetDraftView(view.IsDraftScreen());
    SetPrintView(view.IsPrintScreen());
    state_->SetShowsHiddenParas(view.ShowsHiddenParas());
}

// Returns early when nothing changes, so a plain refresh keeps the caret's free position; a real
// switch of view drops it.
void CEditPublic::SetDraftView(bool draft) {
    if (draft == state_->IsDraftView()) return;
    state_->SetDraftView(draft);
    caret_->ClearState2Bits(caret_state2::kFreePosition);
}

// Settles any pending placement first, so callers do not see a position that was merely marked
// stale. GetMouse does the same because the mouse works on this caret.
CEditCaret& CEditPublic::GetCaret() const {
    caret_->SettlePlacement();
    return *caret_;
}

CEditMouse& CEditPublic::GetMouse() const {
    caret_->SettlePlacement();
    return *mouse_;
}

// Must be paired with EndCaretWork, or caching stays on and the document's passed time stays
// paused.
void CEditPublic::BeginCaretWork() {
    state_->BeginCaching();
    DocumentSite().PausePassedTime();
}

void CEditPublic::EndCaretWork() {
    state_->EndCaching();
    DocumentSite().ResumePassedTime();
}

// Maps a layout key's kind to a column, 0 to 6, of the caret table. A null key shares column 0
// with kind 2, and unlisted kinds, 0 among them, fall to column 6.
int32_t CEditPublic::BoxClassOf(const CALayoutKey* key) {
    if (key == nullptr) return 0;
    switch (key->Kind) {
        case 2: return 0;
        case 3:
        case 17: return 1;
        case 9: return 2;
        case 4: return 3;
        case 5:
        case 10: return 4;
        case 12: return 5;
        default: return 6;
    }
}

// Rows are caret function modes and columns are the classes from BoxClassOf. A cell shows the
// caret if it holds bit 4, so 7 and 5 show it while 1 and 0 do not. No cell in column 6 gets that
// bit. For example, in mode 2 a key of kind 4 has class 3 and shows the caret, but kind 9 has
// class 2 and hides it.
void CEditPublic::InitCaretShownTable() {
    constexpr uint32_t kShown = 7;
    constexpr uint32_t kListed = 1;
    for (auto& row : caretShown_) row = {kListed, 0, 0, 0, 0, 0, 0};
    caretShown_[0].fill(kListed);
    for (int32_t column = 0; column <= 5; ++column) caretShown_[14][static_cast<size_t>(column)] = kListed;
    const auto show = [this](std::initializer_list<int32_t> modes, std::initializer_list<int32_t> columns) {
        for (const int32_t mode : modes) {
            for (const int32_t column : columns) caretShown_[static_cast<size_t>(mode)][static_cast<size_t>(column)] = kShown;
        }
    };
    show({1, 6, 7, 10, 11}, {0, 1, 2, 3, 4, 5});
    show({15}, {0, 1, 2, 3, 4});
    show({2}, {0, 1, 3});
    show({4, 8}, {0, 3, 4});
    caretShown_[3][0] = 5;
}

// A nonzero override wins over the table. Without a caret the mode counts as 0, whose row has no
// shown cell, and a mode outside the table gives false instead of indexing past it.
bool CEditPublic::IsCaretShown(const CALayoutKey* key) const {
    if (caretShownOverride_ != 0) return true;
    const int32_t mode = caret_ != nullptr ? caret_->GetFunctionMode() : 0;
    if (mode < 0 || mode >= static_cast<int32_t>(caretShown_.size())) return false;
    return (caretShown_[static_cast<size_t>(mode)][static_cast<size_t>(BoxClassOf(key))] & kCaretShownBit) != 0;
}

bool CEditPublic::SwitchCaretMode(int32_t caretMode) {
    // Typing is finished while the old mode still applies, before the caret changes over.
    FinishTyping();
    return caret_->SetFunctionMode(caretMode) != 0;
}

void CEditPublic::HoldCaretHidden(bool hidden) {
    caret_->HoldHidden(hidden);
}

int32_t CEditPublic::GetCaretPosition() const {
    return caret_ != nullptr ? caret_->GetCharIndex() : looseCaret_;
}

// Clamps to the last unit's index, not past it: with 10 units, position 12 becomes 9 and -3
// becomes 0. An empty or missing body gives 0. A live caret is also marked stale so that its
// placement is worked out again.
void CEditPublic::SetCaretPosition(int32_t position) {
    const CTextStore* body = BodyOf(textStores_);
    const int32_t end = body != nullptr ? body->GetCount() - 1 : 0;
    const int32_t at = std::clamp(position, 0, std::max(end, 0));
    if (caret_ != nullptr) {
        caret_->GetPosition().CharIndex = at;
        caret_->SetState2Bits(caret_state2::kStale);
    } else {
        looseCaret_ = at;
    }
}

// Closes the open range before collecting, and skips null items. The result holds pointers to the
// units, not copies, and is empty without a caret or ranges.
std::vector<const CRangeUnit*> CEditPublic::EndSelectionForSave() {
    if (caret_ == nullptr || ranges_ == nullptr) return {};
    static_cast<void>(caret_->EndRange());
    std::vector<const CRangeUnit*> selected;
    for (int32_t i = 0; i < ranges_->GetCount(); ++i) {
        if (const CRangeUnit* unit = ranges_->GetItem(i)) selected.push_back(unit);
    }
    return selected;
}

// Returns 1 on success and 0 on failure, with the reason in record.result.
int32_t CEditPublic::InsertTransferData(int32_t kind, TransferRecord& record) {
    CTextStore* body = BodyOf(textStores_);
    const UnitsReaderFn read = ReaderOfKind(kind);
    // With a control, text must go through the paste site; without one, the body store itself is
    // needed. This check is what makes the dereference in the final step valid.
    const bool canInsert = HasControl() ? textPasteSite_ != nullptr : body != nullptr;
    if (read == nullptr || !canInsert) {
        record.result = engine_result::kOtherFailure;
        return 0;
    }
    // The data is read whole before anything changes: data that does not read leaves the
    // document as it was.
    std::u16string units;
    try {
        units = read(record.data, false);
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
        // The general handler stays last so that bad data and lack of memory keep their own result
        // codes.
        record.result = engine_result::kOtherFailure;
        return 0;
    }
    // Data that reads as no text is a success that changes nothing, and the paste site is not
    // called.
    if (units.empty()) {
        record.result = engine_result::kOk;
        return 1;
    }
    record.result = HasControl() ? textPasteSite_->PasteText(*this, units) : InsertIntoBody(*body, units);
    return record.result == engine_result::kOk ? 1 : 0;
}

int32_t CEditPublic::InsertIntoBody(CTextStore& body, std::u16string_view units) {
    // A text of more units than an index reaches cannot go in.
    if (units.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max() - body.GetCount())) {
        return engine_result::kNoMemory;
    }
    SetCaretPosition(GetCaretPosition());  // the text may have changed since the caret was placed
    const int32_t at = GetCaretPosition();
    const auto count = static_cast<int32_t>(units.size());
    const int32_t before = body.GetCount();
    // Folds a short count and both memory exceptions into one false, so a single rollback path
    // serves them all.
    const auto insert = [&]() {
        try {
            return body.InsertChars(at, count, units.data()) == count;
        } catch (const std::bad_alloc&) {
            return false;
        } catch (const plat::CMemoryException&) {
            return false;
        }
    };
    if (!insert()) {
        // The store inserts in chunks: what went in before it failed comes out again.
        const int32_t partial = body.GetCount() - before;
        // The growth in count tells how much went in: if 4000 of 10000 units arrived, 4000 are
        // deleted from the insertion point.
        if (partial > 0) static_cast<void>(body.DeleteChars(at, partial));
        return engine_result::kNoMemory;
    }
    // Leaves the caret behind the new text: 5 units put in at 9 in a body of 10 give a count of 15
    // and a caret at 14, still within the clamp.
    SetCaretPosition(at + count);
    return engine_result::kOk;
}

}  // namespace vlk
