/*
 * Converts the nine header/footer records of a page layout or page style into the values a macro
 * sees and back again, and holds those values in automation objects in between. PageDecorationsOf
 * turns the stored bytes into codes and margins, SetValues spreads them over the item objects,
 * macros change them there, and Values gathers them for WritePageDecorations. Position, alignment
 * and numeral puts take any short; they are brought into byte range only on the way back. The
 * layout's page margins must be set before that write, because foot and left distances are worked
 * out from them.
 */
#include "control/automation/document/page_decos_object.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "common/runtime/macro_error.h"
#include "control/automation/document/page_setup_values.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/page_layout_style.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

// Position codes of the decorations.
constexpr int16_t kDecoHead = 1;
constexpr int16_t kDecoFoot = 2;
constexpr int16_t kDecoLeft = 3;
constexpr int16_t kDecoRight = 4;
// An alignment or numeral byte of 255 says "none".
constexpr uint8_t kDecoByteNone = 255;
// The margin shown for a decoration of no known side.
constexpr int32_t kDecoDefaultMargin = 500;
// Kind bytes of the records: an odd record shown on odd pages only or on both, an even one shown.
constexpr uint8_t kOddPagesOnly = 1;
constexpr uint8_t kOddAndEvenPages = 2;
constexpr uint8_t kEvenPageShown = 3;
// Deal bytes: the left and right decorations, the head and foot ones.
constexpr uint8_t kDealSides = 1;
constexpr uint8_t kDealHeadFoot = 2;

// The position code of the head, right, foot or left decoration i (1 to 8).
int16_t SideDecorationCode(size_t index) {
    // Index 0, the page number, would fall into the default and come out as left, so both callers
    // deal with it first. The default is meant for records 7 and 8.
    switch (index) {
        case CHeaderFooterRecord::kOddTop:
        case CHeaderFooterRecord::kEvenTop: return kDecoHead;
        case CHeaderFooterRecord::kOddRight:
        case CHeaderFooterRecord::kEvenRight: return kDecoRight;
        case CHeaderFooterRecord::kOddBottom:
        case CHeaderFooterRecord::kEvenBottom: return kDecoFoot;
        default: return kDecoLeft;
    }
}

// The position code of decoration i, whether it is shown or not.
int16_t DecorationCode(size_t index, const CHeaderFooterRecord& record) {
    // The page number has no fixed side, so its code follows the record: a stored position of 1
    // gives code 2. For the others the index alone decides.
    if (index == CHeaderFooterRecord::kPageNumberArea) return static_cast<int16_t>(record.Position + 1);
    return SideDecorationCode(index);
}

// The stored 0-based position of decoration i (the page number's from its code, 1 when off).
int32_t StoredPosition(size_t index, int16_t pageNumberCode) {
    // A side decoration ignores the code it was given: putting 4 on a head decoration shows it,
    // but does not move it to the right.
    if (index == CHeaderFooterRecord::kPageNumberArea) return pageNumberCode != 0 ? pageNumberCode - 1 : 1;
    return SideDecorationCode(index) - 1;
}

// Clamping before the cast keeps numbers from wrapping: 300 gives 255 and -1 gives 0, where the
// cast alone would give 44 and 255.
uint8_t ClampToByte(int32_t value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// A stored 255 and a stored 0 both come out as 0, which is why ByteBack needs the stored byte as
// well.
int16_t ByteOrNone(uint8_t value) { return value == kDecoByteNone ? 0 : value; }

// A byte shown through ByteOrNone written back: a "none" shown as 0 and left at 0 stays none.
uint8_t ByteBack(int16_t shown, uint8_t stored) {
    // With 255 stored, a shown 0 keeps 255 and a shown 3 stores 3; with 5 stored, a shown 0 stores
    // 0. A number above 255 ends as 255 and so reads as none afterwards.
    return shown == ByteOrNone(stored) ? stored : ClampToByte(shown);
}

}  // namespace

template <class Layout>
PageDecoSet PageDecorationsOf(const Layout& layout) {
    PageDecoSet set;
    for (size_t i = 0; i < kPageDecorationCount; ++i) {
        const CHeaderFooterRecord& record = layout.HeaderFooter[i];
        PageDecoValues& deco = set.items[i];
        // The code is kept apart from deco.position because a hidden decoration reports 0 there,
        // while its margin below must still be worked out for its side.
        const int16_t code = DecorationCode(i, record);
        deco.position = record.Visible != 0 ? code : 0;
        deco.alignment = ByteOrNone(record.Format.AreaFlag44);
        deco.deal = record.Format.DecoFlag21 != 0 ? 1 : 0;
        deco.numeralType = ByteOrNone(record.Format.DecoFlag20);
        deco.oddEven = record.Format.DecoFlag22 == 1 ? 1 : 0;
        if (i == CHeaderFooterRecord::kPageNumberArea || code == kDecoHead || code == kDecoRight) {
            deco.margin = record.Margin;
        } else if (code == kDecoFoot) {
            // The record holds the distance inward from the page margin, the macro sees the rest:
            // a bottom margin of 3000 and a stored 2000 give 1000. The 64-bit subtraction lets
            // extreme values saturate instead of overflowing.
            deco.margin = plat::SaturateInt32(int64_t{layout.BottomMargin} - record.DecoValue16);
        } else if (code == kDecoLeft) {
            deco.margin = plat::SaturateInt32(int64_t{layout.LeftMargin} - record.DecoValue16);
        } else {
            deco.margin = kDecoDefaultMargin;
        }
    }
    // The odd head record speaks for the whole set; the flags of the other records show only in
    // their own items.
    set.oddEven = layout.HeaderFooter[CHeaderFooterRecord::kOddTop].Format.DecoFlag22 != 0 ? 1 : 0;
    return set;
}

template <class Layout>
void WritePageDecorations(const PageDecoSet& decorations, Layout& layout, size_t firstArea) {
    for (size_t i = firstArea; i < kPageDecorationCount; ++i) {
        const PageDecoValues& deco = decorations.items[i];
        CHeaderFooterRecord& record = layout.HeaderFooter[i];
        const bool pageNumber = i == CHeaderFooterRecord::kPageNumberArea;
        const bool shown = deco.position != 0;
        // A hidden page number keeps where it was placed.
        const int32_t position = pageNumber && !shown ? record.Position : StoredPosition(i, deco.position);
        record.Position = ClampToByte(position);
        if (pageNumber) {
            record.Visible = shown ? 1 : 0;
        } else if (i % 2 == 1) {
            // Records 1, 3, 5 and 7 are the odd ones and each even partner follows directly, so i
            // + 1 reaches 8 at most. The partner is read from the decorations because its record
            // is rewritten only on the next pass.
            const bool evenShown = decorations.items[i + 1].position != 0;
            record.Visible = !shown ? 0 : evenShown ? kOddAndEvenPages : kOddPagesOnly;
        } else {
            record.Visible = shown ? kEvenPageShown : 0;
        }
        // The flag comes from the collection, so an oddEven put on a single decoration does not
        // reach the record.
        record.Format.DecoFlag22 = !pageNumber && decorations.oddEven != 0 ? 1 : 0;
        record.Format.AreaFlag44 = ByteBack(deco.alignment, record.Format.AreaFlag44);
        record.Format.DecoFlag20 = ByteBack(deco.numeralType, record.Format.DecoFlag20);
        // Positions are 0-based here, so 2 is left and 3 is right. A page number is judged by its
        // own position in the same way.
        const bool sides = position == 2 || position == 3;
        record.Format.DecoFlag21 = deco.deal == 0 ? 0 : sides ? kDealSides : kDealHeadFoot;
        int64_t offset = 0;
        // The page number has to be taken first: its position can also be 1 or 2, which would
        // match the foot and left tests below and give it an offset.
        if (pageNumber) {
            record.Margin = deco.margin;
        } else if (position == kDecoFoot - 1) {
            // This reverses the reading: with a bottom margin of 3000 and a decoration margin of
            // 1000, the record gets Margin 3000 and an offset of 2000.
            record.Margin = layout.BottomMargin;
            offset = int64_t{layout.BottomMargin} - deco.margin;
        } else if (position == kDecoLeft - 1) {
            record.Margin = layout.LeftMargin;
            offset = int64_t{layout.LeftMargin} - deco.margin;
        } else {
            record.Margin = deco.margin;
        }
        // A decoration margin larger than the page margin, such as 3500 against 3000, would give
        // -500. It is held at 0 and therefore reads back as 3000.
        record.DecoValue16 = plat::SaturateInt32(std::max<int64_t>(offset, 0));
    }
}

// The template bodies stand in this source, so the header's extern declarations are met here; a
// further layout type needs a line in both places.
template PageDecoSet PageDecorationsOf(const CDocPageLayout& layout);
template PageDecoSet PageDecorationsOf(const CPageLayoutStyle& layout);
template void WritePageDecorations(const PageDecoSet& decorations, CDocPageLayout& layout, size_t firstArea);
template void WritePageDecorations(const PageDecoSet& decorations, CPageLayoutStyle& layout, size_t firstArea);

void CPageDecoObject::GetPosition(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(values.position); }
void CPageDecoObject::PutPosition(kelto::CMacroArgs& args, kelto::CMacroValue&) { values.position = args.GetPutValue()->ToShort(); }
void CPageDecoObject::GetAlignment(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(values.alignment); }
void CPageDecoObject::PutAlignment(kelto::CMacroArgs& args, kelto::CMacroValue&) { values.alignment = args.GetPutValue()->ToShort(); }
void CPageDecoObject::GetNumeralType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(values.numeralType); }
void CPageDecoObject::PutNumeralType(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    values.numeralType = args.GetPutValue()->ToShort();
}
void CPageDecoObject::GetOddEven(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(values.oddEven); }
void CPageDecoObject::PutOddEven(kelto::CMacroArgs& args, kelto::CMacroValue&) { values.oddEven = args.GetPutValue()->ToShort(); }
// No record holds this number. PageDecorationsOf leaves it 0, so refilling the collection from a
// layout drops what a macro had put.
void CPageDecoObject::GetInitNumber(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(values.initNumber); }
void CPageDecoObject::PutInitNumber(kelto::CMacroArgs& args, kelto::CMacroValue&) { values.initNumber = args.GetPutValue()->ToLong(); }
void CPageDecoObject::GetDeal(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(values.deal != 0); }
// Only yes or no is kept here; WritePageDecorations turns a yes into 1 or 2 by the decoration's
// position.
void CPageDecoObject::PutDeal(kelto::CMacroArgs& args, kelto::CMacroValue&) { values.deal = args.GetPutValue()->ToBool() ? 1 : 0; }

void CPageDecoObject::GetMargin(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetDouble(static_cast<double>(values.margin) * 0.01);
}

void CPageDecoObject::PutMargin(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // When the conversion gives no value, the old margin stays and no error is raised here.
    if (const std::optional<int32_t> margin = MillimetresToHundredthsTruncated(args.GetPutValue()->ToDouble())) {
        values.margin = *margin;
    }
}

CPageDecosObject::CPageDecosObject(kelto::CDispatchPart* parent) : parent_(parent) {
    for (size_t i = 0; i < kPageDecorationCount; ++i) {
        auto* made = new (std::nothrow) CPageDecoObject();
        if (made == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kOutOfMemory);
        // The adopted reference keeps the object alive; items_ holds the same object as a plain
        // typed pointer, through which its values are reached.
        itemRefs_[i] = kelto::AdoptDispatch(made);
        items_[i] = made;
    }
}

void CPageDecosObject::SetValues(const PageDecoSet& set) {
    // The values go into the existing objects, so a decoration that a macro already holds shows
    // the new settings.
    for (size_t i = 0; i < kPageDecorationCount; ++i) items_[i]->values = set.items[i];
    oddEven_ = set.oddEven;
}

PageDecoSet CPageDecosObject::Values() const {
    PageDecoSet set;
    for (size_t i = 0; i < kPageDecorationCount; ++i) set.items[i] = items_[i]->values;
    set.oddEven = oddEven_;
    return set;
}

void CPageDecosObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t index = args.GetItem(0)->ToLong();
    // A negative index must be caught while it is still signed, since the cast to size_t below
    // would make it a huge one.
    if (index < 0 || index >= static_cast<int32_t>(kPageDecorationCount)) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kMissingElement);
    }
    result.SetObject(&items_[static_cast<size_t>(index)]->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CPageDecosObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(static_cast<int16_t>(kPageDecorationCount));
}

void CPageDecosObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Once the parent is detached, the result is left as it came in.
    if (parent_ != nullptr) result.SetObject(parent_, kelto::macro_ref::kAddRef);
}

void CPageDecosObject::GetOddEven(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(oddEven_); }

void CPageDecosObject::PutOddEven(kelto::CMacroArgs& args, kelto::CMacroValue&) { oddEven_ = args.GetPutValue()->ToShort(); }

}  // namespace vlk
