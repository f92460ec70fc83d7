/*
 * Builds an editable working copy of a page's decorations and hands its parts to macros. Load
 * reads the document's page layout, lays the caret page's style over it if asked, and keeps the
 * resulting records, margins and flags; FillItems then turns these into the eight items, so it
 * depends on Load having set all three. The item getters answer nothing until a load has
 * succeeded, and a failed load leaves no items. The property puts change only bits in the shared
 * flags word, not the items or margins already loaded.
 */
#include "control/automation/document/page_deco_man.h"

#include <algorithm>
#include <memory>
#include <new>

#include "control/automation/document/font_setup.h"
#include "control/automation/document/header_setup.h"
#include "control/automation/document/page_layout_refresh.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frames/print_param_holder.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/area_doc_page_layout.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/decoration_text.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/print/page_setup_block.h"
#include "platform/print/printer_info.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

// The field kind of a frame anchor.
constexpr uint16_t kFrameAnchorKind = 48;

// Relies on the odd side's records having odd index numbers; FillItems uses it to tell which
// records to skip when both sides are alike.
bool IsOddRecord(size_t record) { return record % 2 == 1; }

// The item (head, foot, left, right) a decoration record belongs to.
size_t ItemOfRecord(size_t record) {
    // The two right-hand records reach the default, as would any index not listed, so callers pass
    // decoration records only, from kOddTop on.
    switch (record) {
        case CHeaderFooterRecord::kOddTop:
        case CHeaderFooterRecord::kEvenTop: return CPageDecoMan::kHead;
        case CHeaderFooterRecord::kOddBottom:
        case CHeaderFooterRecord::kEvenBottom: return CPageDecoMan::kFoot;
        case CHeaderFooterRecord::kOddLeft:
        case CHeaderFooterRecord::kEvenLeft: return CPageDecoMan::kLeft;
        default: return CPageDecoMan::kRight;
    }
}

}  // namespace

CPageDecoMan::CPageDecoMan(CVireonControl& control) : control_(control), live_(control) {}

// A macro may still hold the font object after this one goes, so the font must drop its pointer to
// the parent here.
CPageDecoMan::~CPageDecoMan() {
    if (font_ != nullptr) font_->DetachParent();
}

// The plain pointers in items_ are cleared together with the references that keep them valid, so
// HasItems turns false and no pointer dangles. The font, flags, records and margins stay as they
// are.
void CPageDecoMan::ReleaseItems() {
    items_.fill(nullptr);
    for (plat::ComPtr<kelto::CDispatchPart>& reference : itemRefs_) reference = nullptr;
    anchoredFrames_.clear();
}

// Clamping keeps a value from spilling into the neighbouring flag bits: at shift 12, a put of 20
// is held to 15 and stored as 0xF000, and -3 is stored as 0. Bits outside the four are kept.
void CPageDecoMan::SetUnit(uint32_t shift, int32_t value) {
    const auto unit = static_cast<uint32_t>(std::clamp(value, 0, static_cast<int32_t>(kUnitMask)));
    flags_ = (flags_ & ~(kUnitMask << shift)) | (unit << shift);
}

void CPageDecoMan::Get(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(Load(true) ? 1 : 0); }

void CPageDecoMan::GetDocPageDeco(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(Load(false) ? 1 : 0);
}

// The old items go first, so even a load that fails at once ends the previous one. The style,
// layout, records and margins are replaced only after the last step that can fail.
bool CPageDecoMan::Load(bool caretPageStyle) {
    ReleaseItems();
    CDocumentModel* model = GetDocumentModel(control_);
    CLayoutStyleSheet* sheet = model != nullptr ? model->GetStyleSheet() : nullptr;
    if (sheet == nullptr || model->GetTextStores() == nullptr) return false;
    for (size_t i = 0; i < items_.size(); ++i) {
        auto* item = new (std::nothrow) CHeaderSetup();
        // Items made before the failure must go too: HasItems looks at the first one only and
        // would otherwise report a half-filled set.
        if (item == nullptr) {
            ReleaseItems();
            return false;
        }
        itemRefs_[i] = kelto::AdoptDispatch(item);
        items_[i] = item;
    }
    // The font is made once and reused by later loads, so a font object that a macro holds stays
    // the current one.
    if (font_ == nullptr) {
        auto* font = new (std::nothrow) CFontSetup(control_, &DispatchPart());
        if (font == nullptr) {
            ReleaseItems();
            return false;
        }
        fontRef_ = kelto::AdoptDispatch(font);
        font_ = font;
    }

    const int32_t page = CaretPage(control_);
    CALayoutManager* manager = GetLayoutManager(control_);
    // Without a layout manager the page counts as odd and, below, the style number is 0, which
    // means the document's own layout.
    const bool oddPage = manager == nullptr || manager->FacingParity(page) == 0;
    const auto styleId = static_cast<uint16_t>(caretPageStyle && manager != nullptr ? manager->GetPageStyleNumber(page) : 0);
    auto effective = std::make_unique<CDocPageLayout>();
    if (sheet->GetDocPageLayout(*effective) == 0) {
        ReleaseItems();
        return false;
    }
    if (styleId != 0) {
        auto style = std::make_unique<CPageLayoutStyle>();
        if (sheet->GetPageStyleById(styleId, style.get(), nullptr) == 0) {
            ReleaseItems();
            return false;
        }
        // The style is laid over the document's layout, so the result is a complete layout, not
        // just the style's own settings.
        OverlayPageStyle(*style, *effective);
    }
    styleId_ = styleId;
    effective_ = std::move(effective);
    const CDocPageLayout& loaded = *effective_;
    std::copy(std::begin(loaded.HeaderFooter), std::end(loaded.HeaderFooter), records_.begin());
    // The order must match the Margin enum, and its first four must also match the Item enum (head
    // and top, foot and bottom, left, right), because FillItems indexes margins_ by item.
    margins_ = {loaded.TopMargin, loaded.BottomMargin, loaded.LeftMargin, loaded.RightMargin,
                loaded.CenterMargin};

    // The frames anchored in the decoration texts, which the texts written back may drop.
    for (size_t record = CHeaderFooterRecord::kOddTop; record < records_.size(); ++record) {
        const std::vector<int32_t> frames = FramesAnchoredIn(*model->GetTextStores(), records_[record].StoreId);
        anchoredFrames_.insert(anchoredFrames_.end(), frames.begin(), frames.end());
    }

    // The distances from the paper edges start where the printer can print.
    const plat::PrintableArea printable = plat::PaperPrintableArea(loaded.PrintSetup);
    for (size_t record = CHeaderFooterRecord::kOddTop; record < records_.size(); ++record) {
        int32_t& distance = records_[record].Margin;
        // Head and right keep their own distance unless the printer cannot reach it: 300 with a
        // printable top of 400 becomes 400. Foot and left take the printable edge outright;
        // FillItems works out the distance their items show from DecoValue16 instead.
        switch (ItemOfRecord(record)) {
            case kHead: distance = std::max(distance, printable.top); break;
            case kRight: distance = std::max(distance, printable.right); break;
            case kFoot: distance = printable.bottom; break;
            default: distance = printable.left; break;
        }
    }

    const CHeaderFooterRecord& oddHead = records_[CHeaderFooterRecord::kOddTop];
    // Clearing the word also drops the character-size unit, so ReadFontFromRegistry, which sets
    // it, must run after this. FillItems reads the odd/even and split bits, so it too has to
    // follow.
    flags_ = 0;
    SetFlag(kOddEven, oddHead.Format.DecoFlag22 != 0);
    // Kept apart from kOddEven, which a macro can change through PutOddEven, so the state at the
    // load is still known later.
    SetFlag(kOddEvenAtLoad, oddHead.Format.DecoFlag22 != 0);
    SetFlag(kDeal, oddHead.Format.DecoFlag21 != 0);
    SetFlag(kOddPage, oddPage);
    SetFlag(kSplitLeftRight, loaded.DoublePrint == 1);
    SetFlag(kSplitTopBottom, loaded.DoublePrint == 2);
    SetUnit(kMarginUnitShift, loaded.MarginUnit);

    // The calculator gives each decoration's bounds with all of them shown.
    std::array<CHeaderFooterRecord, CHeaderFooterRecord::kAreaCount> allShown = records_;
    // Only the copy is changed; records_ keeps the real visibility, which FillItems passes to the
    // items.
    for (CHeaderFooterRecord& record : allShown) record.Visible = 1;
    FillItems(loaded, allShown);
    ReadFontFromRegistry();
    return true;
}

// Sets each item's bounds, visibility, distance and text from its record, widening margins_ on the
// way. Load must have made the items and checked the model and its text stores, since neither is
// tested again here.
void CPageDecoMan::FillItems(const CDocPageLayout& effective,
                             const std::array<CHeaderFooterRecord, CHeaderFooterRecord::kAreaCount>& withAllShown) {
    auto shown = std::make_unique<CDocPageLayout>(effective);
    std::copy(withAllShown.begin(), withAllShown.end(), std::begin(shown->HeaderFooter));
    CPrintParamHolder calculator;
    calculator.FromDocPageLayout(*shown);
    const plat::PageSetupBlock* block = calculator.Block();
    const bool splitTopBottom = (flags_ & kSplitTopBottom) != 0;
    const bool splitLeftRight = (flags_ & kSplitLeftRight) != 0;
    CDocumentModel* model = GetDocumentModel(control_);
    CDecorationText text;
    text.Attach(*model->GetTextStores());
    const bool oddEven = (flags_ & kOddEven) != 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const size_t record = kDecorationItemRecords[i];
        const size_t item = ItemOfRecord(record);
        if (!IsOddRecord(record) && !oddEven) continue;
        // The items are in the order of the margins that bound them.
        int32_t& sideMargin = margins_[item];
        std::array<HeaderMarginBounds, 2> bounds{};
        for (int32_t mode = 0; mode < 2; ++mode) {
            plat::PageSetupBounds found{};
            // Without a block both bounds stay 0.
            if (block != nullptr) found = plat::PageSetupAreaBounds(*block, static_cast<int32_t>(record), mode);
            const bool split = item == kHead || item == kFoot ? splitTopBottom : splitLeftRight;
            if (split) {
                const int32_t near = item == kHead || item == kFoot ? margins_[kTopMargin] : margins_[kLeftMargin];
                // On a split page the upper end may not pass the centre margin or the near margin,
                // but never falls below the lower end. With upper 900, centre 500 and near 700 it
                // becomes 500, or 600 if the lower end is 600.
                found.upper = std::max(std::min({found.upper, margins_[kCenterMargin], near}), found.lower);
            }
            // An inverted range collapses to its upper end: 600 to 400 becomes 400 to 400.
            found.lower = std::min(found.lower, found.upper);
            // The margin only grows, over both modes and, when the sides differ, both sides: 300
            // with an upper end of 500 becomes 500. It is a reference into margins_, so the
            // distance worked out below already uses the widened value.
            sideMargin = std::max(sideMargin, found.upper);
            bounds[static_cast<size_t>(mode)] = {found.lower, found.upper};
        }
        const CHeaderFooterRecord& source = records_[record];
        CHeaderSetup& setup = *items_[i];
        setup.SetBounds(bounds[0], bounds[1]);
        setup.SetVisible(source.Visible != 0);
        const bool measuredFromMargin = item == kFoot || item == kLeft;
        // Foot and left are counted back from the page margin: a margin of 1000 and a DecoValue16
        // of 300 give 700. The subtraction is done in 64 bits and saturated, so extreme values
        // cannot overflow.
        setup.SetMargin(measuredFromMargin ? plat::SaturateInt32(int64_t{sideMargin} - source.DecoValue16) : source.Margin);
        // One reader serves all items, so the alignment is set anew for each record.
        text.SetAlignment(source.Format.AreaFlag44);
        // A text that cannot be read leaves the item without parts.
        if (text.Load(source.StoreId)) setup.TakeText(text);
    }
    // The loop skipped the even items, but GetItem hands them out on even pages, so they get the
    // odd side's values. They are also the starting point if a macro then turns OddEven on.
    if (!oddEven) {
        for (size_t item = 0; item < kItemCount; ++item) ItemOf(false, item).CopyValuesFrom(ItemOf(true, item));
    }
}

// Answers an empty list for a missing store or one with a count of 1 or less. Frames are listed as
// often as they are anchored; duplicates are not removed.
std::vector<int32_t> FramesAnchoredIn(const CDocTextStores& stores, int16_t storeId) {
    std::vector<int32_t> frames;
    CTextStore* store = FindDecorationStore(stores, storeId);
    if (store == nullptr || store->GetCount() <= 1) return frames;
    CTextFieldAccess fields(store, nullptr);
    // The search resumes behind the field at pos, at least one position on, so a field of length 0
    // cannot hold the loop in place: from 5 it goes on at 6, with length 3 at 8.
    for (int32_t pos = 0; fields.FindFieldOfKind(pos, -1, kFrameAnchorKind) != 0; pos += std::max(fields.GetItemLength(pos), 1)) {
        const int32_t frame = fields.GetAnchoredFrame(pos);
        // A negative number names no frame and is left out.
        if (frame >= 0) frames.push_back(frame);
    }
    return frames;
}

void CPageDecoMan::GetItem(size_t item, kelto::CMacroValue& result) {
    if (!HasItems()) return;
    // The side is that of the caret's page at the load, not at this call. The result takes its own
    // reference, so an item a macro holds outlives ReleaseItems, though it is then no longer one
    // of this object's items.
    result.SetObject(&ItemOf(CurrentSideIsOdd(), item).DispatchPart(), kelto::macro_ref::kAddRef);
}

void CPageDecoMan::GetHead(kelto::CMacroArgs&, kelto::CMacroValue& result) { GetItem(kHead, result); }
void CPageDecoMan::GetFoot(kelto::CMacroArgs&, kelto::CMacroValue& result) { GetItem(kFoot, result); }
void CPageDecoMan::GetLeft(kelto::CMacroArgs&, kelto::CMacroValue& result) { GetItem(kLeft, result); }
void CPageDecoMan::GetRight(kelto::CMacroArgs&, kelto::CMacroValue& result) { GetItem(kRight, result); }

void CPageDecoMan::GetFontSize(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Tests the font and not the items, so the font can still be had after the items were
    // released.
    if (font_ != nullptr) result.SetObject(&font_->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CPageDecoMan::GetDeal(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool((flags_ & kDeal) != 0); }
void CPageDecoMan::PutDeal(kelto::CMacroArgs& args, kelto::CMacroValue&) { SetFlag(kDeal, args.GetPutValue()->ToBool()); }
void CPageDecoMan::GetOddEven(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool((flags_ & kOddEven) != 0); }
void CPageDecoMan::PutOddEven(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Only the flag changes; the even items keep their own values even when the sides are set
    // alike.
    SetFlag(kOddEven, args.GetPutValue()->ToBool());
}
void CPageDecoMan::GetMarginUnit(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(Unit(kMarginUnitShift)));
}
void CPageDecoMan::PutMarginUnit(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Only the unit's bits change; margins already loaded are not converted, and the next load
    // sets the unit from the layout again.
    SetUnit(kMarginUnitShift, args.GetPutValue()->ToLong());
}
void CPageDecoMan::GetCharSizeUnit(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(Unit(kCharSizeUnitShift)));
}
void CPageDecoMan::PutCharSizeUnit(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Lasts until the next load, which clears the flags and reads the font defaults again.
    SetUnit(kCharSizeUnitShift, args.GetPutValue()->ToLong());
}

}  // namespace vlk
