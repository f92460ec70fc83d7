// The range object's GetString: the range's text read through a paragraph cursor of its own, as
// one string, as an array of rows, paragraphs or the whole stretch, or as its rows with a flag
// for each character that carries formatting of its own.

#include <algorithm>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "control/automation/document/range_box_rows.h"
#include "control/automation/document/range_object.h"
#include "control/automation/document/range_text_cursor.h"
#include "control/core/shell/automation_helpers.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_unit.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// The forms of GetString.
constexpr int16_t kFormRows = 1;
constexpr int16_t kFormWhole = 3;
constexpr int16_t kFormAttributeFlags = 4;
constexpr int16_t kFormParagraphs = 5;

// How one stretch of the text is copied.
// kShownToBreak stops at the row's break, which the row's string leaves out.
enum class StretchCopy { kShownToBreak, kFlat, kLines };

// A half-open stretch of character indices.
struct Stretch {
    int32_t start = 0;
    int32_t end = 0;
};

// The keys of form 4.
constexpr char16_t kStringsKey[] = u"文字列";
constexpr char16_t kFlagsKey[] = u"属性ﾌﾗｸﾞ";
// What ends each row but the last in the default form of a box range, as the box's text copy has it.
constexpr char16_t kBoxRowBreak[] = u"\r\n";

// Units and items as form 4 gives them.
constexpr uint16_t kTabFieldKind = 9;
constexpr uint16_t kLeaderFieldKind = 21;
constexpr char16_t kTab = 9;
constexpr char16_t kSpace = 32;
constexpr char16_t kFirstPrintable = 32;
constexpr char16_t kDroppedUnitA = 4;
constexpr char16_t kDroppedUnitB = 6;
constexpr int32_t kTextEndClass = 4;

bool IsBreakUnit(char16_t unit) { return unit >= 10 && unit <= 13; }

// A character is plain when its record sets no colour, no size, no underline or strike-through,
// neither bold nor italic (left unset or set off) and shifts its base by no unit.
bool IsPlainRecord(const CTextAttrRecord& record) {
    constexpr uint32_t kSwitchOn = 1;
    constexpr uint32_t kLines = CTextAttrRecord::kUnderLinePresent | CTextAttrRecord::kStrikeThroughPresent;
    const uint32_t baseUnit = record.GetSwitch(CTextAttrRecord::kBaseShiftUnitShift);
    return record.CharColor == 0xFFFFFFFFu && record.GetSwitch(CTextAttrRecord::kBoldShift) != kSwitchOn &&
           record.GetSwitch(CTextAttrRecord::kItalicShift) != kSwitchOn && (record.Flags & kLines) == 0 &&
           baseUnit != 1 && baseUnit != 2 && record.CharSize == 0;
}

void AppendText(CMacroValue& array, std::u16string_view text) {
    kelto::MacroArray* elements = array.GetArray();
    SetStringResult(elements->Slot(static_cast<int32_t>(elements->Count())), text);
}

// Reads the range's text through a cursor made for the call on the edit root object.
class CRangeTextReader {
public:
    CRangeTextReader(CEditPublic& root, const CRangeUnit& range) : text_(root, range), range_(range) {}

    bool Ready() const { return text_.Ready(); }

    Stretch Whole() const { return {range_.GetStartPos().CharIndex, range_.GetEndPos().CharIndex}; }

    // The text of a stretch as the copy shows it.
    std::u16string Copy(Stretch stretch, StretchCopy how) {
        if (stretch.end <= stretch.start) return {};
        std::u16string buffer(static_cast<size_t>(stretch.end - stretch.start), u'\0');
        int32_t stop = 0;
        int32_t n = 0;
        switch (how) {
            case StretchCopy::kShownToBreak: n = text_.fields->ExtractPlainText(stretch.start, stretch.end, buffer.data(), true, stop); break;
            case StretchCopy::kFlat: n = text_.fields->ExtractPlainTextFlat(stretch.start, stretch.end, buffer.data(), false, stop); break;
            case StretchCopy::kLines: n = text_.fields->ExtractPlainTextLines(stretch.start, stretch.end, buffer.data(), false, stop); break;
        }
        buffer.resize(static_cast<size_t>(std::clamp<int32_t>(n, 0, stretch.end - stretch.start)));
        return buffer;
    }

    // The rows of the range, each cut at the range's ends; with byParagraph the rows of one
    // paragraph make one stretch.
    std::vector<Stretch> Rows(bool byParagraph) {
        std::vector<Stretch> rows;
        const Stretch whole = Whole();
        const int32_t last = range_.GetEndPos().Line;
        for (int32_t line = range_.GetStartPos().Line; line <= last; ++line) {
            if (text_.cursor.SeekPara(line) != line) continue;
            int32_t first = line;
            if (byParagraph) {
                first = text_.cursor.GetGroupFirstPara();
                line = std::max(line, std::min(text_.cursor.GetGroupLastPara(), last));
            }
            Stretch row = RowStretch(first, line);
            row.start = std::max(row.start, whole.start);
            row.end = std::min(row.end, whole.end);
            if (row.end >= row.start) rows.push_back(row);
        }
        return rows;
    }

    // A row as form 4 gives it: printable units kept, tab fields as tabs, leaders as spaces,
    // other items and the end marks left out, control units as spaces but 4 and 6, which go; the
    // row ends at its break. Each unit's flag: true when its record carries formatting.
    void FlaggedRow(Stretch row, std::u16string& text, std::vector<bool>& flags) {
        CTextAccessor* accessor = text_.accessor;
        const auto put = [&](char16_t unit, int32_t pos) {
            CTextAttrRecord record = CTextAttrRecord::Blank();
            static_cast<void>(accessor->GetCharAttr(pos, record));
            text.push_back(unit);
            flags.push_back(!IsPlainRecord(record));
        };
        for (int32_t pos = row.start; pos < row.end;) {
            int32_t length = 0;
            int32_t cls = 0;
            const int32_t type = text_.cursor.ClassifyItemAt(pos, length, cls);
            if (type < 0) {
                const char16_t unit = accessor->GetChar(pos);
                if (cls == kTextEndClass || IsBreakUnit(unit)) break;
                if (unit >= kFirstPrintable) {
                    put(unit, pos);
                } else if (unit != kDroppedUnitA && unit != kDroppedUnitB) {
                    put(kSpace, pos);
                }
            } else if (type == item_type::kField) {
                const uint16_t kind = text_.fields->GetFieldKind(pos);
                if (kind == kTabFieldKind) put(kTab, pos);
                if (kind == kLeaderFieldKind) put(kSpace, pos);
            }
            pos += std::max(length, 1);
        }
    }

private:
    // From the start of one line to the end of another.
    Stretch RowStretch(int32_t firstLine, int32_t lastLine) {
        Stretch row;
        if (text_.cursor.SeekPara(firstLine) == firstLine) row.start = text_.cursor.GetParaStart();
        if (text_.cursor.SeekPara(lastLine) == lastLine) row.end = text_.cursor.GetParaStart() + text_.cursor.GetParaLength();
        return row;
    }

    CRangeTextCursor text_;
    const CRangeUnit& range_;
};

// Form 1 and 5: one string per row.
void PutRowStrings(CMacroValue& result, CRangeTextReader& reader, const std::vector<Stretch>& rows) {
    result.MakeArray();
    for (const Stretch row : rows) AppendText(result, reader.Copy(row, StretchCopy::kShownToBreak));
}

// Form 3: one string per segment that holds characters.
void PutSegmentStrings(CMacroValue& result, CRangeTextReader& reader, const std::vector<Stretch>& segments) {
    result.MakeArray();
    for (const Stretch segment : segments) {
        if (segment.end > segment.start) AppendText(result, reader.Copy(segment, StretchCopy::kFlat));
    }
}

// Form 4: the rows' strings and, for each row, its characters' flags.
void PutFlaggedRows(CMacroValue& result, CRangeTextReader& reader, const std::vector<Stretch>& rows) {
    result.MakeArray();
    CMacroValue& strings = result.GetArray()->Slot(std::u16string(kStringsKey));
    CMacroValue& flags = result.GetArray()->Slot(std::u16string(kFlagsKey));
    strings.MakeArray();
    flags.MakeArray();
    for (const Stretch row : rows) {
        std::u16string text;
        std::vector<bool> rowFlags;
        reader.FlaggedRow(row, text, rowFlags);
        AppendText(strings, text);
        kelto::MacroArray* flagRows = flags.GetArray();
        CMacroValue& slot = flagRows->Slot(static_cast<int32_t>(flagRows->Count()));
        slot.MakeArray();
        for (const bool flag : rowFlags) {
            kelto::MacroArray* units = slot.GetArray();
            units->Slot(static_cast<int32_t>(units->Count())).SetBool(flag ? 1 : 0);
        }
    }
}

// A box range in every form: its rows are its segments; the default form gives the rows' texts a
// line each. Empty when the box's rows cannot be had.
void PutBoxString(CMacroValue& result, int16_t form, CEditPublic& root, const CRangeUnit& range,
                  CRangeTextReader& reader) {
    std::vector<CBlockRow> boxRows;
    if (!ReadBoxRows(root, range, boxRows)) return;
    std::vector<Stretch> rows;
    rows.reserve(boxRows.size());
    for (const CBlockRow& row : boxRows) rows.push_back({row.startChar, row.endChar});
    switch (form) {
        case kFormRows:
        case kFormParagraphs: PutRowStrings(result, reader, rows); return;
        case kFormAttributeFlags: PutFlaggedRows(result, reader, rows); return;
        case kFormWhole: PutSegmentStrings(result, reader, rows); return;
        default: {
            std::u16string text;
            for (size_t k = 0; k < rows.size(); ++k) {
                if (k > 0) text += kBoxRowBreak;
                text += reader.Copy(rows[k], StretchCopy::kLines);
            }
            SetStringResult(result, text);
            return;
        }
    }
}

}  // namespace

void CRangeObject::GetString(CMacroArgs& args, CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    const bool given = args.GetCount() > 0 && !kelto::IsEmptyValue(*args.GetItem(0));
    const int16_t form = given ? static_cast<int16_t>(args.GetItem(0)->ToLong()) : 0;
    CRangeTextReader reader(*root, *range_);
    if (range_->GetRangeType() == CRangeUnit::kTypeRectangle) {
        if (reader.Ready()) PutBoxString(result, form, *root, *range_, reader);
        return;
    }
    const Stretch whole = reader.Whole();
    if (whole.start < 0 || whole.end < 0) {
        // The whole-text ranges answer their paragraphs with one empty string when an end is unknown.
        const int32_t type = range_->GetRangeType();
        if (form == kFormParagraphs && (type == CRangeUnit::kTypeToTextEnd || type == CRangeUnit::kTypeWholeText)) {
            result.MakeArray();
            AppendText(result, {});
        }
        return;
    }
    if (!reader.Ready()) return;
    switch (form) {
        case kFormRows:
        case kFormParagraphs: PutRowStrings(result, reader, reader.Rows(form == kFormParagraphs)); return;
        case kFormAttributeFlags: PutFlaggedRows(result, reader, reader.Rows(false)); return;
        case kFormWhole: PutSegmentStrings(result, reader, {whole}); return;
        default: SetStringResult(result, reader.Copy(whole, StretchCopy::kLines)); return;
    }
}

}  // namespace vlk
