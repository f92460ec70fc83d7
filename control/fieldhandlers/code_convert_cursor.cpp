// The conversion of a range's characters between half width and full width, line by line from
// the range's end, each line segment by segment through the cursor's own buffers.

#include "control/fieldhandlers/code_convert_cursor.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/char_font_settings.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_table.h"
#include "control/editing/range_unit.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fieldhandlers/field_text.h"
#include "control/layout/line_records.h"
#include "control/styles/font_table.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "platform/text/char_classes.h"
#include "platform/text/font_description.h"

namespace vlk {

namespace {

constexpr char16_t kApostrophe = 0x27;
constexpr char16_t kRightQuote = 0x2019;
constexpr char16_t kProlongedMark = 0x30FC;
constexpr char16_t kHalfProlongedMark = 0xFF70;
constexpr uint8_t kHalfRatio = 50;
constexpr uint8_t kWholeRatio = 100;

bool IsHalfSoundMark(char16_t unit) { return unit == 0xFF9E || unit == 0xFF9F; }
bool IsHalfKatakana(char16_t unit) { return (plat::CharClassOf(unit) & plat::char_class::kHalfKatakana) != 0; }

// Fields whose result text is converted although it may be edited are left whole: numeral,
// date and time fields and the correction marks.
bool KeepsEditableResult(uint16_t kind) { return (kind >= 50 && kind <= 52) || (kind >= 65 && kind <= 67); }

void SetHalfRatio(CTextAttrRecord& record) {
    record.CharHRatio = kHalfRatio;
    record.CharVRatio = kWholeRatio;
    record.Flags |= CTextAttrRecord::kNotBlank;
}

void ClearHalfRatio(CTextAttrRecord& record) {
    if (record.CharHRatio != kHalfRatio) return;
    record.CharHRatio = 0;
    record.CharVRatio = 0;
}

// Whether the journal takes the next edits back as one step of their own.
bool JournalTakesBackAlone(const CUndoJournal& journal) {
    return journal.GetSuspendCount() <= 0 && journal.GetGroupDepth() == 0;
}

}  // namespace

CCodeConvertOptions CCodeConvertOptions::Read(const kelto::CMacroArgs& args) {
    CCodeConvertOptions read;
    int16_t* fields[] = {&read.roman, &read.space, &read.numeric, &read.symbol, &read.kana, &read.kanji};
    for (uint32_t i = 0; i < std::size(fields); ++i) *fields[i] = args.GetItem(i)->ToShort();
    return read;
}

CCodeConvertCursor::CCodeConvertCursor(CEditPublic& edit) : CParaCursor(edit.GetLayoutState()), edit_(edit) {}

CCodeConvertCursor::CharKind CCodeConvertCursor::Classify(char16_t unit, CharKind before) {
    if (unit == kApostrophe || unit == kRightQuote || unit == kProlongedMark || unit == kHalfProlongedMark) {
        return before;
    }
    if (unit == u' ' || unit == 0x3000) return CharKind::kSpace;
    const uint32_t classes = plat::CharClassOf(unit);
    if ((classes & plat::char_class::kDigits) != 0) return CharKind::kNumeric;
    if ((classes & plat::char_class::kLatin) != 0) return CharKind::kRoman;
    if (plat::IsKana(unit)) return CharKind::kKana;
    if (plat::IsSymbol(unit)) return CharKind::kSymbol;
    return CharKind::kOther;
}

int16_t CCodeConvertCursor::OptionOf(CharKind kind) const {
    switch (kind) {
        case CharKind::kSpace: return options_.space;
        case CharKind::kNumeric: return options_.numeric;
        case CharKind::kRoman: return options_.roman;
        case CharKind::kKana: return options_.kana;
        case CharKind::kSymbol: return options_.symbol;
        case CharKind::kOther: return options_.kanji;
    }
    return CCodeConvertOptions::kLeave;
}

int32_t CCodeConvertCursor::Convert(const CRangeUnit& range, const CCodeConvertOptions& options) {
    if (!range.IsOpen()) return 0;
    const CTextPos& start = range.GetStartPos();
    const CTextPos& end = range.GetEndPos();
    if (start.TextId != end.TextId || SelectText(end.TextId) == 0 || GetTextAccessor() == nullptr) return 0;
    fields_ = GetTextAccessor()->GetFieldAccess();
    if (fields_ == nullptr) return 0;
    options_ = options;
    fonts_ = char_font_setting::DocumentFontTable(*this);
    lastFont_ = -1;
    CUndoJournal* journal = edit_.GetControl().GetUndoJournal();
    if (journal != nullptr) static_cast<void>(journal->StoreUndoStep());
    changed_ = false;
    const bool draft = GetState().IsDraftView();
    bool reached = false;
    try {
        // The converted lines are laid out once at the end, not each as the walk steps back
        // over the lines after it.
        const CDeferredParaLayout deferred(GetTable());
        for (int32_t line = end.Line; line >= start.Line; --line) {
            const int32_t sought = SeekPara(line);
            if (sought < 0) break;
            // Lines the walk steps back over are not there to convert.
            line = sought;
            if (GetTable().IsShown(line, draft) == 0) {
                reached = line <= start.Line;
                continue;
            }
            const int32_t lineStart = GetParaStart();
            const int32_t lineEnd = lineStart + GetParaLength();
            const int32_t from = line == start.Line && start.CharIndex >= 0 ? std::max(start.CharIndex, lineStart) : lineStart;
            const int32_t to = line == end.Line && end.CharIndex >= 0 ? std::min(end.CharIndex, lineEnd) : lineEnd;
            // Only a piece that starts inside a field (a line whose start lies in one, or the
            // range's start) can start in text kept as it is: looking for the field walks back.
            const CALayoutLine* laidOut = GetTable().GetParaLine(line);
            const bool mayStartInField = from != lineStart || laidOut == nullptr || laidOut->Depth != 0;
            // A line whose text cannot take its conversion ends its paragraph's conversion.
            if (from < to && !ConvertPiece(from, to, mayStartInField) && SeekPara(line) == line) {
                line = std::min(line, GetGroupFirstPara());
            }
            reached = line <= start.Line;
        }
    } catch (const std::bad_alloc&) {
        reached = false;
    }
    if (!reached && changed_ && journal != nullptr && JournalTakesBackAlone(*journal)) {
        static_cast<void>(journal->Undo());
    }
    // The start's paper is laid out now; the later lines stay flagged and are laid out as they
    // are reached (shown, printed, or read by the caret), each paper once.
    if (changed_) GetTable().LayOutFlaggedLines(start.Line, start.Line);
    if (changed_ && reached) static_cast<void>(RelayoutParas(start.Line, start.Line));
    ReplaceCaret(edit_);
    if (SeekPara(start.Line) >= 0) RedrawParas(-1, true, 0);
    return reached ? 1 : 0;
}

bool CCodeConvertCursor::KeepsWhole(int32_t field) {
    FieldHeader header;
    return fields_->ReadFieldHeader(field, header) && (header.flags & CTextFieldAccess::kHasParams) != 0 &&
           ((header.flags & field_rule::kEditableResult) == 0 || KeepsEditableResult(header.kind));
}

int32_t CCodeConvertCursor::PastKeptText(int32_t pos) {
    int32_t past = pos;
    for (int32_t field = fields_->FindFieldOfParamText(pos), depth = 0; field >= 0 && depth < kMaxFieldNesting;
         field = fields_->FindFieldOfParamText(field), ++depth) {
        if (KeepsWhole(field)) {
            past = std::max(past, field + std::max(fields_->GetFieldCodeLength(field), 0));
            continue;
        }
        // Of a field whose result is converted, the other parameters are kept.
        for (int32_t param = fields_->AfterFieldHeader(field); param > field && fields_->IsParamItemAt(param);) {
            const int32_t length = fields_->GetParamLength(param);
            if (length <= 0) break;
            if (pos < param + length) {
                if (fields_->GetParamKey(param) != 0) past = std::max(past, param + length);
                break;
            }
            param += length;
        }
    }
    return past;
}

bool CCodeConvertCursor::WriteSegment(int32_t pos, int32_t taken) {
    // The first and last target index where the text differs from the target, for the units
    // and for the records, over stretches where source and target go unit for unit.
    struct Span {
        int32_t first = -1;
        int32_t last = -1;
        void Take(int32_t at) {
            if (first < 0) first = at;
            last = at;
        }
    };
    Span units;
    Span records;
    const auto compare = [&](int32_t source, int32_t target, int32_t count) {
        for (int32_t k = 0; k < count; ++k) {
            const auto s = static_cast<size_t>(source + k);
            const auto t = static_cast<size_t>(target + k);
            if (sourceUnits_[s] != targetUnits_[t]) units.Take(target + k);
            if (!(sourceRecords_[s] == targetRecords_[t])) records.Take(target + k);
        }
    };
    // Only the stretch from the first to the last character whose length changes is replaced,
    // and around it only the units and the records that change are overwritten: the undo step
    // keeps no more than that.
    if (resized_.Any()) {
        const int32_t oldCount = resized_.sourceEnd - resized_.source;
        const int32_t newCount = resized_.targetEnd - resized_.target;
        changed_ = true;
        if (ReplaceCharsAndAttrs(pos + resized_.source, oldCount, newCount, targetUnits_.data() + resized_.target,
                                 targetRecords_.data() + resized_.target, false) != newCount) {
            return false;
        }
        compare(0, 0, resized_.source);
        compare(resized_.sourceEnd, resized_.targetEnd, taken - resized_.sourceEnd);
    } else {
        compare(0, 0, taken);
    }
    if (units.first < 0 && records.first < 0) return true;
    changed_ = true;
    if (units.first >= 0 && records.first >= 0) {
        // Both change: one overwrite of the two over the span that holds both changes.
        const int32_t first = std::min(units.first, records.first);
        const int32_t count = std::max(units.last, records.last) - first + 1;
        return OverwriteCharsAndAttrs(pos + first, count, targetUnits_.data() + first, targetRecords_.data() + first,
                                      false) == count;
    }
    if (units.first >= 0) {
        const int32_t count = units.last - units.first + 1;
        return OverwriteChars(pos + units.first, count, targetUnits_.data() + units.first, false) == count;
    }
    const int32_t count = records.last - records.first + 1;
    return SetCharAttrs(pos + records.first, count, targetRecords_.data() + records.first, false) == count;
}

bool CCodeConvertCursor::ConvertPiece(int32_t from, int32_t to, bool mayStartInField) {
    // A line that starts inside text kept as it is (a field's result that is not converted)
    // starts behind it.
    if (mayStartInField) from = std::min(PastKeptText(from), to);
    // The character before the piece is its context; none or a control unit counts as an
    // apostrophe, which counts as a symbol.
    char16_t context = kApostrophe;
    if (from > 0 && (ReadChars(from - 1, 1, &context) != 1 || ClassifyCode(context) != 0)) context = kApostrophe;
    before_ = Classify(context, CharKind::kSymbol);
    for (int32_t pos = from; pos < to;) {
        const int32_t count = std::min(to - pos, kSourceCapacity);
        CTextAccessor* text = GetTextAccessor();
        if (text == nullptr || text->GetCharsAndAttrs(pos, count, sourceUnits_.data(), sourceRecords_.data()) != count) {
            return false;
        }
        int32_t targetLength = 0;
        int32_t skip = 0;
        resized_ = ResizedStretch{};
        const int32_t taken = ConvertSegment(pos, count, to, targetLength, skip);
        if (taken == 0) {
            pos += std::max(skip, 1);
            continue;
        }
        if (!WriteSegment(pos, taken)) return false;
        pos += targetLength;
        to += targetLength - taken;
    }
    return true;
}

int32_t CCodeConvertCursor::ConvertSegment(int32_t pos, int32_t count, int32_t end, int32_t& targetLength,
                                           int32_t& skip) {
    const std::u16string_view source(sourceUnits_.data(), static_cast<size_t>(count));
    const bool pieceGoesOn = pos + count < end;
    int32_t i = 0;
    while (i < count) {
        int32_t length = 1;
        const int32_t type = ParseItemCode(source.substr(static_cast<size_t>(i)), length);
        if (type >= 0) {
            if (type == item_type::kField) {
                // A field's parameters and result go with it, unless its result may be edited.
                if (KeepsWhole(pos + i)) length = std::max(fields_->GetFieldCodeLength(pos + i), length);
            } else if (type == item_type::kParam && i + 4 < count && source[static_cast<size_t>(i + 4)] != 0) {
                // Only the result (key 0) of a field whose result may be edited is converted.
                length = std::max(fields_->GetParamLength(pos + i), length);
            }
            before_ = CharKind::kSymbol;
            if (i + length > count) {
                // An element that reaches past the segment waits for the next one, or is carried
                // over as it stands when it is longer than a segment.
                if (i == 0) skip = std::min(length, end - pos);
                return i;
            }
            if (!CopyUnits(i, length, targetLength)) return i;
            i += length;
            continue;
        }
        const char16_t unit = source[static_cast<size_t>(i)];
        if (ClassifyCode(unit) != 0) {
            before_ = CharKind::kSymbol;
            if (!CopyUnits(i, 1, targetLength)) return i;
            ++i;
            continue;
        }
        // A half-width katakana and its sound mark are one character.
        int32_t units = 1;
        if (IsHalfKatakana(unit) && !IsHalfSoundMark(unit)) {
            if (i + 1 < count && IsHalfSoundMark(source[static_cast<size_t>(i + 1)])) {
                units = 2;
            } else if (i + 1 == count && pieceGoesOn && i > 0) {
                return i;  // its mark may lie in the next segment
            }
        }
        if (!ConvertCharacter(i, units, targetLength)) return i;
        i += units;
    }
    return i;
}

bool CCodeConvertCursor::CopyUnits(int32_t i, int32_t length, int32_t& targetLength) {
    if (targetLength + length > kTargetCapacity) return false;
    std::copy_n(sourceUnits_.begin() + i, length, targetUnits_.begin() + targetLength);
    std::copy_n(sourceRecords_.begin() + i, length, targetRecords_.begin() + targetLength);
    targetLength += length;
    return true;
}

bool CCodeConvertCursor::ConvertCharacter(int32_t i, int32_t length, int32_t& targetLength) {
    const std::u16string_view character(sourceUnits_.data() + i, static_cast<size_t>(length));
    const CharKind kind = Classify(character.front(), before_);
    const int16_t option = OptionOf(kind);
    if (option != CCodeConvertOptions::kToHalfWidth && option != CCodeConvertOptions::kToFullWidth) {
        if (!CopyUnits(i, length, targetLength)) return false;
        before_ = kind;
        return true;
    }
    CTextAttrRecord record = sourceRecords_[static_cast<size_t>(i)];
    char16_t form[plat::kMaxWidthUnits] = {};
    size_t n = 0;
    if (kind != CharKind::kOther) {
        const bool toFull = option == CCodeConvertOptions::kToFullWidth;
        n = plat::ConvertWidth(character, toFull ? plat::width_target::kFullWidth : plat::width_target::kHalfWidth, form);
        const bool unchanged = n == character.size() && std::equal(character.begin(), character.end(), form);
        if (!unchanged && toFull) FitFontToFullWidth(record);
        if (unchanged && kind == CharKind::kSymbol && length == 1 && !plat::HasOtherWidthForm(character.front())) {
            toFull ? ClearHalfRatio(record) : SetHalfRatio(record);
        }
    }
    if (n == 0) {
        // Every other character keeps its units and takes the half width by ratio, or loses it.
        n = character.copy(form, character.size());
        option == CCodeConvertOptions::kToHalfWidth ? SetHalfRatio(record) : ClearHalfRatio(record);
    }
    if (targetLength + static_cast<int32_t>(n) > kTargetCapacity) return false;
    if (static_cast<int32_t>(n) != length) resized_.Take(i, i + length, targetLength, targetLength + static_cast<int32_t>(n));
    for (size_t k = 0; k < n; ++k) {
        targetUnits_[static_cast<size_t>(targetLength)] = form[k];
        targetRecords_[static_cast<size_t>(targetLength)] = record;
        ++targetLength;
    }
    before_ = kind;
    return true;
}

void CCodeConvertCursor::FitFontToFullWidth(CTextAttrRecord& record) {
    constexpr uint16_t kNoFont = 0xFFFF;
    if (record.Font == kNoFont) return;
    if (record.Font != lastFont_) {
        plat::FontDescription face;
        lastFont_ = record.Font;
        lastFontFits_ = fonts_ != nullptr && fonts_->GetDescription(static_cast<int16_t>(record.Font), face) &&
                        face.charSet == plat::kShiftJisCharSet;
    }
    if (!lastFontFits_) record.Font = kNoFont;
}

}  // namespace vlk
