// Which texts the proofreading engine sees: the targets. Without selected ranges they are the
// body and, as the view shows them, the footnote area and the header and footer texts; with
// selected ranges, the characters of each range. Layout boxes anchored in a text become nested
// targets of that text as the walk meets their anchors. Also whether a position heads a
// paragraph the engine is given (comment lines and, in the draft view, the paragraphs the draft
// does not pick out are not).

#include <algorithm>
#include <new>

#include "control/automation/proofread/pelmo_interface.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_attr_commands.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_keys.h"
#include "control/links/abstract_range_table.h"
#include "control/links/footnote_manager.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "control/view/panes/view_settings.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"

namespace vlk {

namespace {

constexpr int32_t kIfMade = 1;
constexpr uint16_t kLayoutBoxKind = 2;
constexpr uint32_t kAnchorValueFlag = 0x80000000u;
constexpr uint16_t kNoFont = 0xFFFF;
// The font record's word that carries the flag the walk tests (bit 31).
constexpr size_t kFlaggedFontWord = 24;
constexpr uint32_t kFlaggedFontBit = 0x80000000u;
// The draft block's display flag that lets comment lines count as paragraph heads.
constexpr uint32_t kDraftShowsCommentHeads = 1u << 10;
constexpr uint32_t kDraftPicksAbstracts = 1u << 0;
constexpr int16_t kShownAbstractKey = 1;
constexpr int16_t kRankAbstractKey = 2;

// The active tile's view settings, else the default view's; null without either.
const CViewSettings* ViewSettingsOf(CVireonControl& control) {
    const CPaneManager* manager = GetPaneManager(&control);
    if (manager == nullptr) return nullptr;
    const CViewSettings* settings = GetTileViewSettings(manager->GetActiveTile());
    return settings != nullptr ? settings : manager->GetDefaultViewSettings();
}

// Whether a paragraph attribute key holds a non-zero first word; value gets that word.
bool ReadParaWord(CStyleParaCursorEx& cursor, uint16_t key, char16_t& value) {
    int32_t count = 0;
    value = 0;
    return cursor.GetParaAttr(key, &value, 1, count) > 0 && count > 0;
}

// The abstract-range test of the draft's pick-out: key 1 passes without a table or entry, key
// 2 needs one that holds the position.
bool AbstractRangeHolds(CDocumentModel& model, int32_t position, int16_t key) {
    CAbstractRangeTable* table = model.GetAbstractRangeTable(0);
    if (table == nullptr || table->RangeCount(key) == 0) return key == kShownAbstractKey;
    return table->Contains(position, key);
}

constexpr char16_t kTailEndMarkUnit = 0x001E;
constexpr int32_t kTailEndMarkRest = 4;  // the units of an end mark after its first
constexpr uint16_t kNoTailField = 0xFFFF;
// A field of this kind at a line's tail closes it; the numbering results (10, 11) and kind 65
// never do; any other field does unless its flags keep the tail open.
constexpr uint16_t kTailFieldKind = 66;
constexpr uint16_t kNumberingKind = 10;
constexpr uint16_t kNumberingLevelKind = 11;
constexpr uint16_t kOpenTailKind = 65;
constexpr uint32_t kFieldTailOpen = 0x200;

bool FieldClosesLineTail(CTextFieldAccess& fields, int32_t at) {
    const uint16_t kind = fields.GetFieldKind(at);
    if (kind == kTailFieldKind) return true;
    if (kind == kNoTailField || kind == kNumberingKind || kind == kNumberingLevelKind || kind == kOpenTailKind) return false;
    uint32_t flags = 0;
    return fields.GetFieldFlags(at, flags) != 0 && (flags & kFieldTailOpen) == 0;
}

// Where a range starts inside what a field closes at its line's tail and the range does not go
// past the end mark of that text, the position after the mark; else -1.
int32_t PastClosedLineTail(CEditPublic& root, CTextStore& store, uint16_t textId, int32_t start, int32_t end) {
    CParaCursor cursor(root.GetLayoutState());
    if (cursor.SelectText(textId) == 0 || cursor.SeekCharIndex(start) < 0) return -1;
    // The text's end, standing as the last line's last item, is no field.
    const int32_t lastItem = cursor.GetLastLineIndex();
    int32_t element = cursor.LastElementOfItem(lastItem);
    if (element == store.GetCount() - 1 && lastItem > 0) element = cursor.LastElementOfItem(lastItem - 1);
    CTextAccessor* accessor = cursor.GetTextAccessor();
    CTextFieldAccess* fields = accessor != nullptr ? accessor->GetFieldAccess() : nullptr;
    // Text of the line before the field is not stepped over with it.
    if (element < 0 || start < element || fields == nullptr || !FieldClosesLineTail(*fields, element)) return -1;
    // The scan stops at the first end mark: within the range, or the range is stepped over.
    const int32_t count = store.GetCount();
    int32_t run = 0;
    while (start + run < count && store.GetChar(start + run) != kTailEndMarkUnit) ++run;
    // A text without an end mark after the start has no tail to step over.
    if (start + run >= count) return -1;
    const int32_t past = start + run + 1 + kTailEndMarkRest;
    return past >= end ? past : -1;
}

}  // namespace

bool CIPelmoIf::AddTarget(const AreaDescriptor& area, uint16_t textId, CPelmoTargetList& list) {
    CTextStore* store = GetStore(textId);
    if (store == nullptr) return false;
    auto target = std::unique_ptr<CPelmoTarget>(new (std::nothrow) CPelmoTarget);
    if (target == nullptr) control_.ThrowOutOfMemory();
    target->area = area;
    target->textId = textId;
    target->start = 0;
    target->end = store->GetCount() - 1;
    target->current = 0;
    target->nesting = 0;
    list.Targets().push_back(std::move(target));
    return true;
}

bool CIPelmoIf::BuildTargets(bool onlyValid) {
    CPelmoTargetList* targets = GetTargets();
    if (targets == nullptr) return false;
    targets->Clear();
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    const bool built = root != nullptr && root->GetRanges().GetCount() > 0 ? AddRangeTargets(*root, onlyValid)
                                                                           : AddDocumentTargets();
    scratch_ = CPelmoTarget{};
    scratch_.start = scratch_.end = scratch_.current = 0;
    scratch_.nesting = 0;
    return built && !targets->Targets().empty();
}

bool CIPelmoIf::ResetTargets() {
    if (CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr) {
        CEditRange& ranges = root->GetRanges();
        for (int32_t index = 0; index < ranges.GetCount(); ++index) {
            if (CRangeUnit* range = ranges.GetItem(index, false)) {
                static_cast<void>(range->SetProofreadHold(true));
                range->HideHighlight();
            }
        }
    }
    return BuildTargets(false);
}

void CIPelmoIf::ReleaseSelectedRanges(bool restore) {
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    if (root == nullptr || root->GetRanges().GetCount() == 0) return;
    CEditRange& ranges = root->GetRanges();
    for (int32_t index = 0; index < ranges.GetCount(); ++index) {
        if (CRangeUnit* range = ranges.GetItem(index, false)) static_cast<void>(range->SetProofreadHold(false));
    }
    if (restore) static_cast<void>(ranges.UpdateFromMarks(nullptr));
}

bool CIPelmoIf::IsPrintImage() const {
    const CViewSettings* settings = ViewSettingsOf(control_);
    return settings != nullptr && settings->GetScreenType() == kScreenImage;
}

bool CIPelmoIf::AddDocumentTargets() {
    CPelmoTargetList& list = *targets_;
    if (!AddTarget(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}, CDocTextStores::kBodyStoreId, list)) return false;
    const CViewSettings* settings = ViewSettingsOf(control_);
    // Without a view the body alone is proofread.
    if (settings == nullptr) return true;
    // A document that never had a footnote has no footnote text: there is nothing to add then.
    const auto addFootnotes = [&] {
        static_cast<void>(AddTarget(AreaDescriptor{AreaDescriptor::kFootnote, 0, 0, 0}, CDocTextStores::kFootnoteStoreId, list));
    };
    switch (settings->GetScreenType()) {
        case kScreenDraft:
            if (settings->Draft().footnotePaneHeight >= 1) addFootnotes();
            return true;
        case kScreenImage: {
            CDocumentModel* model = GetDocumentModel(control_);
            const CFootnoteManager* notes = model != nullptr ? model->GetFootnoteSettings(kIfMade) : nullptr;
            if (notes != nullptr && notes->GetCount() > 0) addFootnotes();
            if (!settings->IsMarginAreaShown(kTargetCurrent)) return true;
            break;
        }
        default: addFootnotes(); break;
    }
    AddHeaderFooterTargets();
    return true;
}

void CIPelmoIf::AddHeaderFooterTargets() {
    CDocumentModel* model = GetDocumentModel(control_);
    const CLayoutStyleSheet* sheet = model != nullptr ? model->GetStyleSheet() : nullptr;
    if (sheet == nullptr) return;
    std::vector<uint16_t> ids;
    static_cast<void>(sheet->CollectDecorationStores(ids, 0));
    for (const uint16_t id : ids) {
        // A text that several page styles share is walked once.
        if (targets_->Find(id, -1) == nullptr) static_cast<void>(AddTarget(AreaDescriptor{AreaDescriptor::kDecoration, 0, 0, 0}, id, *targets_));
    }
}

bool CIPelmoIf::AddRangeTargets(CEditPublic& root, bool onlyValid) {
    CEditRange& ranges = root.GetRanges();
    for (int32_t index = 0; index < ranges.GetCount(); ++index) {
        CRangeUnit* range = ranges.GetItem(index, onlyValid);
        // A box range has no character stretch of its own to walk.
        if (range == nullptr || range->GetRangeType() == CRangeUnit::kTypeRectangle) continue;
        const CTextPos& start = range->GetStartPos();
        const CALayoutKey key = start.GetLayoutKey(root.GetLayoutState());
        AreaDescriptor area;
        switch (key.Kind) {
            case layout_kind::kBody: area = {AreaDescriptor::kBody, 0, 0, 0}; break;
            case layout_kind::kFootnote:
            case layout_kind::kFootnoteArea: area = {AreaDescriptor::kFootnote, 0, 0, 0}; break;
            case layout_kind::kLayoutBoxFrame: area = {AreaDescriptor::kLayoutBox, key.Number, 0, 0}; break;
            case layout_kind::kHeaderFooter: area = {AreaDescriptor::kDecoration, 0, key.Number, key.Extra1}; break;
            default: continue;
        }
        if (!AddTarget(area, start.TextId, *targets_)) continue;
        CPelmoTarget& target = *targets_->Targets().back();
        target.range = range;
        CTextStore* store = GetStore(start.TextId);
        if (!RefreshTarget(target, *store)) {
            targets_->Targets().pop_back();
            continue;
        }
        target.current = target.start;
    }
    return true;
}

bool CIPelmoIf::RefreshTarget(CPelmoTarget& target, CTextStore& store) {
    const int32_t last = store.GetCount() - 1;
    if (target.range == nullptr) {
        // A whole text reaches to its end as it is now.
        target.start = 0;
        target.end = last;
        return true;
    }
    CEditPublic* root = GetEditRoot(control_);
    // A range taken off the list, or whose text went, leaves nothing to walk.
    if (root == nullptr || root->GetRanges().IsNotListed(target.range) || target.range->RestoreFromMark() == 0) {
        target.finished = true;
        target.start = target.end = std::clamp(target.current, 0, last);
        return false;
    }
    CTextPos first;
    CTextPos ignored;
    const int32_t segment = target.range->NextSegment(-1, first, ignored, CRangeUnit::kSegmentUntrimmed);
    const int32_t start = segment >= 0 ? first.CharIndex : target.range->GetStartPos().CharIndex;
    target.start = std::clamp(start, 0, last);
    target.end = std::clamp(target.range->GetEndPos().CharIndex, target.start, last);
    const int32_t past = PastClosedLineTail(*root, store, target.textId, target.start, target.end);
    if (past >= 0) {
        target.start = std::min(past, last);
        target.finished = true;
    }
    return true;
}

bool CIPelmoIf::EnterFrameAnchor(CPelmoParagraph& paragraph, CPelmoTarget& target, CTextStore& store, int32_t length) {
    const int32_t pos = target.current;
    // The frame's index, low half first; an anchor's stored value may carry bit 31.
    const uint32_t value = uint32_t{store.GetChar(pos + 8)} | (uint32_t{store.GetChar(pos + 9)} << 16);
    const auto frame = static_cast<int32_t>(value & ~kAnchorValueFlag);
    CEditPublic* root = GetEditRoot(control_);
    CDocumentModel* model = GetDocumentModel(control_);
    CDocFrameTable* frames = model != nullptr ? model->GetFrameTable() : nullptr;
    const int32_t saved = target.contentState;
    if (frames != nullptr && root != nullptr && !root->IsDraftView() && frames->GetFrameKind(frame) == kLayoutBoxKind) {
        const int32_t textId = frames->GetFrameTextStoreId(frame);
        if (textId >= 0 && GetStore(static_cast<uint16_t>(textId)) != nullptr) {
            if (target.nested == nullptr) {
                target.nested.reset(new (std::nothrow) CPelmoTargetList);
                if (target.nested == nullptr) control_.ThrowOutOfMemory();
            }
            const auto boxText = static_cast<uint16_t>(textId);
            const auto& nested = target.nested->Targets();
            const bool known = std::any_of(nested.begin(), nested.end(), [&](const auto& t) { return t->textId == boxText; });
            if (!known && AddTarget(AreaDescriptor{AreaDescriptor::kLayoutBox, frame, 0, 0}, boxText, *target.nested)) {
                paragraph.AddConnection(CPelmoParagraph::kEndsLogical);
            }
        }
    }
    target.current += length;
    const bool leftOut = saved == CPelmoTarget::kLeftOut || (frames != nullptr && frames->GetFrameType(frame) != 0);
    target.contentState = leftOut ? CPelmoTarget::kLeftOut : CPelmoTarget::kAsSpaces;
    // What the anchor's parameters hold never fails the walk.
    static_cast<void>(WalkParameters(paragraph, target, store));
    target.contentState = saved;
    return true;
}

bool CIPelmoIf::IsFontFlagged(CTextStore& store, int32_t pos) {
    CTextAttrRecord record{};
    if (!store.GetCharAttr(pos, record) || record.Font == kNoFont) return false;
    if (record.Font == flaggedFont_.id) return flaggedFont_.flagged;
    CDocumentModel* model = GetDocumentModel(control_);
    const CFontTable* fonts = model != nullptr ? model->GetFontTable() : nullptr;
    if (fonts == nullptr) return false;
    FontRecord bytes{};
    fonts->GetFontRecord(record.Font, bytes);
    const size_t at = kFlaggedFontWord * 4;
    const uint32_t word = uint32_t{bytes[at]} | (uint32_t{bytes[at + 1]} << 8) | (uint32_t{bytes[at + 2]} << 16) |
                          (uint32_t{bytes[at + 3]} << 24);
    flaggedFont_ = {record.Font, (word & kFlaggedFontBit) != 0};
    return flaggedFont_.flagged;
}

bool CIPelmoIf::IsHeadAt(uint16_t textId, int32_t position) {
    if (position < 0 || !live_.IsLive()) return false;
    CEditPublic* root = GetEditRoot(control_);
    // Text the layout does not reach (yet) is given to the engine rather than passed over.
    if (root == nullptr) return true;
    CStyleParaCursorEx cursor(root->GetLayoutState());
    return IsHeadAt(&cursor, textId, position);
}

std::unique_ptr<CStyleParaCursorEx> CIPelmoIf::MakeHeadCursor() const {
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    if (root == nullptr) return nullptr;
    auto cursor = std::unique_ptr<CStyleParaCursorEx>(new (std::nothrow) CStyleParaCursorEx(root->GetLayoutState()));
    if (cursor == nullptr) control_.ThrowOutOfMemory();
    return cursor;
}

bool CIPelmoIf::IsHeadAt(CStyleParaCursorEx* cursorOrNull, uint16_t textId, int32_t position) {
    if (cursorOrNull == nullptr) return IsHeadAt(textId, position);
    if (position < 0 || !live_.IsLive()) return false;
    CEditPublic* root = GetEditRoot(control_);
    CDocumentModel* model = GetDocumentModel(control_);
    if (root == nullptr || model == nullptr) return true;
    CStyleParaCursorEx& cursor = *cursorOrNull;
    if (cursor.SelectText(textId) == 0 || cursor.SeekCharIndex(position) < 0) return true;
    char16_t comment = 0;
    const bool isComment = ReadParaWord(cursor, para_key::kCommentLine, comment) && comment != 0;
    if (!root->IsDraftView()) return !isComment;
    const CPaneManager* manager = GetPaneManager(&control_);
    const CViewSettings* defaults = manager != nullptr ? manager->GetDefaultViewSettings() : nullptr;
    if (defaults == nullptr) return !isComment;
    const CDraftSettings& draft = defaults->Draft();
    if ((draft.draftFlags & kDraftShowsCommentHeads) == 0 && isComment) return false;
    if (draft.pickOut1 >= 0) {
        char16_t rank = 0;
        if (!ReadParaWord(cursor, para_key::kRank, rank)) return false;
        if ((rank == 0 || rank > draft.pickOut1) && !AbstractRangeHolds(*model, position, kRankAbstractKey)) return false;
    }
    if (draft.pickOut2 != -1) {
        char16_t content = 0;
        if (!ReadParaWord(cursor, para_key::kContentLine, content) || content == 0) return false;
    }
    if ((draft.pickOutFlag & kDraftPicksAbstracts) == 0) return true;
    return AbstractRangeHolds(*model, position, kShownAbstractKey);
}

}  // namespace vlk
