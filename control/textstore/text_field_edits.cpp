// Edits that take fields apart or move text across their boundaries: removal (whole or when
// empty), stripping to the shown text, a range replaced by a field, the split of a field and the
// moves of units into and out of a field's first parameter.
#include <algorithm>
#include <vector>

#include "control/textstore/item_run_builder.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_position_table.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// Kinds that are never removed as empty: 7 and the input fields 49-54.
bool IsKeptWhenEmpty(uint16_t kind) { return kind == 7 || (kind >= 49 && kind <= 54); }
// Kind 5 is empty only when its second parameter is empty too; kind 71 shows its second
// parameter's text alone.
constexpr uint16_t kTwoTextKind = 5;
constexpr uint16_t kSecondTextKind = 71;
// A removed field with this flag asks for a page redraw.
constexpr uint32_t kRedrawOnRemove = 0x100;

// A span of units to delete.
struct DeletionSpan {
    int32_t pos;
    int32_t length;
};

}  // namespace

int32_t CTextFieldAccess::FindFieldEndingAt(int32_t end, int32_t low) {
    if (store_ == nullptr || end <= std::max(low, 0)) return -1;
    const int32_t before = StepBackOverField(end - 1, low);
    const int32_t start = before + 1;
    if (before < -1 || start < low || !IsFieldAt(start)) return -1;
    return FieldCodeEnd(start) == end ? start : -1;
}

int32_t CTextFieldAccess::FieldCodeEnd(int32_t pos) {
    const int32_t itemEnd = SkipFieldHeader(pos);
    if (itemEnd < 0) return -1;
    uint32_t flags = 0;
    const uint16_t kind = GetFieldKind(pos);
    if ((kind == kNamedRangeKind || kind == kParamOptionalKind) && ReadFieldFlags(pos, flags) != 0 &&
        (flags & kHasParams) == 0) {
        return itemEnd;
    }
    return SkipFieldAndParams(pos);
}

int32_t CTextFieldAccess::RemoveField(int32_t pos) {
    if (!IsFieldAt(pos)) return 0;
    const int32_t end = FieldCodeEnd(pos);
    if (end <= pos || !ReleaseFieldLink(pos)) return 0;
    return std::max(store_->DeleteChars(pos, end - pos), 0);
}

int32_t CTextFieldAccess::RemoveFieldIfEmpty(int32_t pos) {
    const uint16_t kind = GetFieldKind(pos);
    if (kind == 0xFFFF || IsKeptWhenEmpty(kind)) return 0;
    const int32_t first = SkipFieldHeader(pos);
    if (!IsParamItemAt(first) || GetParamLength(first) != kParamFrameLength) return 0;
    if (kind == kTwoTextKind) {
        const int32_t second = first + kParamFrameLength;
        if (!IsParamItemAt(second) || GetParamLength(second) != kParamFrameLength) return 0;
    }
    return RemoveField(pos);
}

int32_t CTextFieldAccess::StripField(int32_t pos) {
    const int32_t itemEnd = SkipFieldHeader(pos);
    const int32_t codeEnd = itemEnd < 0 ? -1 : FieldCodeEnd(pos);
    if (codeEnd < 0) return 0;
    // What goes, in text order: the item, then by parameter either the whole parameter or its
    // header and end mark (its text staying).
    std::vector<DeletionSpan> spans{{pos, itemEnd - pos}};
    const bool secondTextOnly = GetFieldKind(pos) == kSecondTextKind;
    for (int32_t p = itemEnd, index = 0; p < codeEnd; ++index) {
        const int32_t length = GetParamLength(p);
        if (length < kParamFrameLength) return 0;
        uint16_t flags = 0;
        static_cast<void>(GetParamFlags(p, flags));  // the parameter was measured: its flags are inside the text
        const bool keepsText = secondTextOnly ? index == 1 : (flags & kVisibleParam) != 0;
        if (keepsText) {
            spans.push_back({p, kParamItemLength});
            spans.push_back({p + length - kEndMarkLength, kEndMarkLength});
        } else {
            spans.push_back({p, length});
        }
        p += length;
    }
    if (!ReleaseFieldLink(pos)) return 0;
    // From the back, so that the spans still to go keep their positions.
    int32_t deleted = 0;
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
        const int32_t gone = std::max(store_->DeleteChars(span->pos, span->length), 0);
        deleted += gone;
        if (gone != span->length) break;
    }
    return deleted;
}

bool CTextFieldAccess::ReplaceRangeWithField(int32_t start, int32_t length, uint16_t kind, uint32_t flags,
                                             uint16_t word, const char16_t* data, int32_t n, uint16_t key,
                                             uint16_t paramFlags, int32_t textLength, const char16_t* text,
                                             int32_t& change, int32_t& redraw) {
    change = 0;
    redraw = 0;
    if (store_ == nullptr || start < 0 || length < 0 || static_cast<int64_t>(start) + length > store_->GetCount() - 1) {
        return false;
    }
    // The new text takes the look of the first unit of the range that the range shows.
    CTextAttrRecord record = CTextAttrRecord::Blank();
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    for (int32_t p = start; p < start + length;) {
        const item_scan::Element element = item_scan::ReadElement(cursor, p);
        if (element.kind == item_scan::ElementKind::kOrdinary) {
            static_cast<void>(store_->GetCharAttr(p, record));  // p lies inside the text
            break;
        }
        if (element.kind == item_scan::ElementKind::kDamaged) break;
        int32_t step = element.length;
        if (element.kind == item_scan::ElementKind::kParamItem) {
            uint16_t shown = 0;
            const int32_t whole = GetParamLength(p);
            if (GetParamFlags(p, shown) != 0 && (shown & kVisibleParam) == 0 && whole > 0) step = whole;
        }
        p += std::max(step, 1);
    }
    record.StyleFormatId = 0xFFFF;
    record.Font = 0xFFFF;
    record.CharSize = 0;
    record.CharHRatio = 0;
    record.CharVRatio = 0;
    record.Flags |= CTextAttrRecord::kNotBlank;

    // The field goes in first, so that a refusal leaves the text as it was.
    const uint16_t noFonts[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    const int32_t inserted =
        InsertField(start, kind, flags, word, data, n, key, paramFlags, textLength, text, &record, noFonts);
    if (inserted <= 0) return false;
    change = inserted;
    int32_t p = start + inserted;
    for (int32_t end = p + length; p < end;) {
        CStoreUnitCursor reader(*store_, CStoreUnitCursor::Direction::kForward);
        const item_scan::Element element = item_scan::ReadElement(reader, p);
        int32_t gone = 0;
        if (element.kind == item_scan::ElementKind::kField) {
            uint32_t fieldFlags = 0;
            const bool asksRedraw = ReadFieldFlags(p, fieldFlags) != 0 && (fieldFlags & kRedrawOnRemove) != 0;
            gone = RemoveField(p);
            if (gone == 0) {
                // A field whose link stays is stepped over whole.
                const int32_t code = GetFieldCodeLength(p);
                if (code < kFieldItemBaseLength) break;
                p += code;
                continue;
            }
            if (asksRedraw) redraw = 1;
        } else if (element.kind == item_scan::ElementKind::kOrdinary ||
                   element.kind == item_scan::ElementKind::kOtherItem) {
            // A run of plain units goes at once; an item only whole and inside the range.
            int32_t run = element.length;
            if (element.kind == item_scan::ElementKind::kOrdinary) {
                while (p + run < end && item_scan::ReadElement(reader, p + run).kind == item_scan::ElementKind::kOrdinary) {
                    ++run;
                }
            }
            if (p + run > end) break;
            gone = std::max(store_->DeleteChars(p, run), 0);
            if (gone != run) {
                change -= gone;
                break;
            }
        } else {
            break;  // a parameter frame or a damaged item: nothing is cut
        }
        change -= gone;
        end -= gone;
    }
    return true;
}

int32_t CTextFieldAccess::SplitField(int32_t pos, int32_t& newField) {
    newField = -1;
    const int32_t field = FindFieldOfParamText(pos);
    const int32_t itemEnd = field < 0 ? -1 : SkipFieldHeader(field);
    if (itemEnd < 0) return 0;
    FieldHeader header;
    if (ReadFieldHeader(field, header) == 0 || HoldsTableLink(header.kind)) return 0;
    // The parameter whose text holds pos, reached element by element so that pos is known to
    // stand between elements.
    int32_t param = -1;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    for (int32_t p = itemEnd; param < 0 && IsParamItemAt(p);) {
        const int32_t length = GetParamLength(p);
        if (length < kParamFrameLength) return 0;
        const int32_t textEnd = p + length - kEndMarkLength;
        if (pos >= p + kParamItemLength && pos < textEnd) {
            int32_t q = p + kParamItemLength;
            while (q < pos) {
                const item_scan::Element element = item_scan::ReadElement(cursor, q);
                int32_t step = element.length;
                if (element.kind == item_scan::ElementKind::kField) step = GetFieldCodeLength(q);
                if (element.kind == item_scan::ElementKind::kDamaged || step < 1) return 0;
                q += step;
            }
            if (q != pos) return 0;
            param = p;
        }
        p += length;
    }
    if (param < 0) return 0;
    const int32_t itemLength = itemEnd - field;
    std::vector<char16_t> units(static_cast<size_t>(itemLength + kParamItemLength));
    std::vector<CTextAttrRecord> records(units.size());
    if (store_->GetCharsAndAttrs(field, itemLength, units.data(), records.data()) != itemLength ||
        store_->GetCharsAndAttrs(param, kParamItemLength, units.data() + itemLength, records.data() + itemLength) !=
            kParamItemLength) {
        return 0;
    }
    CItemRunBuilder run;
    AddEndMark(run);
    run.AddUnits(units.data(), static_cast<int32_t>(units.size()), records.data(), CTextAttrRecord::Blank());
    const int32_t inserted = run.InsertInto(*store_, pos);
    if (inserted > 0) newField = pos + kEndMarkLength;
    return inserted;
}

bool CTextFieldAccess::IsWholeElementRun(int32_t start, int32_t n) {
    if (store_ == nullptr || start < 0 || n < 1 || static_cast<int64_t>(start) + n > store_->GetCount() - 1) return false;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    int32_t p = start;
    while (p < start + n) {
        const item_scan::Element element = item_scan::ReadElement(cursor, p);
        int32_t step = element.length;
        switch (element.kind) {
            case item_scan::ElementKind::kOrdinary:
                if (IsItemFrameUnit(cursor.UnitAt(p))) return false;
                break;
            case item_scan::ElementKind::kField:
                step = GetFieldCodeLength(p);
                break;
            case item_scan::ElementKind::kOtherItem:
                break;
            default:
                return false;
        }
        if (step < 1) return false;
        p += step;
    }
    return p == start + n;
}

int32_t CTextFieldAccess::MoveUnits(int32_t from, int32_t n, int32_t to) {
    std::vector<char16_t> units(static_cast<size_t>(n));
    std::vector<CTextAttrRecord> records(static_cast<size_t>(n));
    if (store_->GetCharsAndAttrs(from, n, units.data(), records.data()) != n) return 0;
    if (store_->InsertCharsWithAttrs(to, n, units.data(), records.data()) != n) return 0;
    const int32_t source = to <= from ? from + n : from;
    // Marks on the moved units go with them.
    if (CTextPositionTable* marks = model_ != nullptr ? model_->GetPositionTable(0) : nullptr) {
        marks->ShiftRange(store_->GetId(), source, n, to);
    }
    if (store_->DeleteChars(source, n) != n) {
        static_cast<void>(store_->DeleteChars(to, n));  // rollback of the copy just inserted
        return 0;
    }
    return n;
}

int32_t CTextFieldAccess::MoveChunk(int32_t pos, int32_t n, int32_t direction, bool intoField) {
    const int32_t param = SkipFieldHeader(pos);
    const int32_t paramLength = IsParamItemAt(param) ? GetParamLength(param) : -1;
    const int32_t codeEnd = paramLength < kParamFrameLength ? -1 : FieldCodeEnd(pos);
    if (codeEnd < 0) return 0;
    const int32_t textStart = param + kParamItemLength;
    const int32_t textEnd = param + paramLength - kEndMarkLength;
    int32_t from = 0;
    int32_t to = 0;
    if (intoField) {
        from = direction == 0 ? pos - n : codeEnd;
        to = direction == 0 ? textStart : textEnd;
    } else {
        if (n > textEnd - textStart) return 0;
        from = direction == 0 ? textStart : textEnd - n;
        to = direction == 0 ? pos : codeEnd;
    }
    return IsWholeElementRun(from, n) ? MoveUnits(from, n, to) : 0;
}

int32_t CTextFieldAccess::MoveAcrossFieldBoundary(int32_t pos, int32_t n, int32_t direction, bool intoField) {
    if (!IsFieldAt(pos) || n < 1 || (direction != 0 && direction != 1)) return 0;
    int32_t moved = 0;
    while (moved < n) {
        const int32_t chunk = std::min(n - moved, kBoundaryChunk);
        if (MoveChunk(pos, chunk, direction, intoField) != chunk) break;
        moved += chunk;
        // Units taken in before the field, or put out before it, move its start.
        if (direction == 0) pos += intoField ? -chunk : chunk;
    }
    return moved;
}

int32_t CTextFieldAccess::PullTextIntoField(int32_t pos, int32_t n, int32_t direction) {
    return n >= 1 && n <= kBoundaryChunk && MoveAcrossFieldBoundary(pos, n, direction, true) == n ? 1 : 0;
}

int32_t CTextFieldAccess::PushTextOutOfField(int32_t pos, int32_t n, int32_t direction) {
    return n >= 1 && n <= kBoundaryChunk && MoveAcrossFieldBoundary(pos, n, direction, false) == n ? 1 : 0;
}

}  // namespace vlk
