/*
 * Carries out the contents dialog and the contents-level dialog. For a table, the settings of each
 * level are read from the dialog's values by position and put into that level's format. While
 * recording they are also gathered in a ContentsRecord, which goes out as one statement before the
 * table is inserted. For a contents level, one number is put into the paragraph of each item of
 * Ranges. Both entry procedures hand their work to RunInsertion.
 */
#include "library/insert/contents_commands.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/commands/host_calls.h"
#include "library/commands/range_transfer_steps.h"
#include "library/file/macro_value_reading.h"
#include "library/format/dialogs/dialog_units.h"
#include "library/format/pointed_place_steps.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/insert/insert_command_steps.h"
#include "library/messages/small_procedures.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr int32_t kContentsRecorded = 987;
constexpr int32_t kContentLevels = 6;
constexpr int32_t kCharacterUnit = 4;
constexpr int32_t kCharacterUnitCode = 101;
constexpr int32_t kPageNumberInLine = 3;
constexpr int32_t kRecordedItems = 10;

// The recorded statement: element 1 the window's caption, elements 2 to 10 one array each, by
// level.
class ContentsRecord {
public:
    explicit ContentsRecord(std::u16string_view caption) {
        record_.Text(1, caption);
        for (int32_t k = 2; k <= kRecordedItems; ++k) {
            CMacroValue levels;
            levels.MakeArray();
            record_.Value(k, levels);
        }
    }
    void Long(int32_t k, int32_t level, int32_t value) { Item(k, level).SetLong(value); }
    void Double(int32_t k, int32_t level, double value) { Item(k, level).SetDouble(value); }
    void Text(int32_t k, int32_t level, std::u16string_view text) { SetTextValue(Item(k, level), text); }
    CMacroValue& Array() { return record_.Array(); }

private:
    // Writes go through the arrays made in the constructor, so k must lie between 2 and 10;
    // element 1 is the caption and holds no array. Long(3, 2, 5) sets the second slot of the array
    // in element 3.
    CMacroValue& Item(int32_t k, int32_t level) {
        CMacroValue& levels = record_.Array().GetArray()->Slot(MacroArray::Key{k});
        return levels.GetArray()->Slot(MacroArray::Key{level});
    }
    RecordElements record_;
};

// The text of a number as the unit's field shows it, read back as a number.
double AsShownInUnit(double millimetres, int32_t unit) {
    // The detour through text gives the recorded number the rounding of the field instead of the
    // full precision of the stored millimetres. Narrowing unit by unit suits ASCII digits only,
    // and strtod stops at the first character that does not belong to the number.
    const std::u16string text = ConvertUnitText(unit, ConvertUnit(kUnitMillimetre, millimetres, unit), unit, 0);
    const std::string narrow(text.begin(), text.end());
    return std::strtod(narrow.c_str(), nullptr);
}

// The format is set in either case; a null record only means that nothing is being recorded.
void ApplyLevel(const DialogDataValues& values, int32_t level, kelto::CDispatchPart& format, ContentsRecord* record) {
    // Value 1 is the window number, then each level takes ten values: level 1 starts at 2, level 2
    // at 12, and level 6 runs from 52 to 61. Within a level, g + 5 holds the right space in
    // millimetres, g + 6 the space in characters, and g + 7 the unit that decides between them.
    const int32_t g = 10 * level - 8;
    static constexpr const char16_t* kLongItems[] = {u"DisplayContent", u"PageNumberPosition", u"LeaderKind",
                                                     u"LeaderColor", u"LeaderPosition"};
    for (int32_t i = 0; i < 5; ++i) PutRequiredLongMember(format, kLongItems[i], values.Long(g + i));
    const int32_t unit = values.Long(g + 7);
    double rightSpace = values.Double(unit == kCharacterUnit ? g + 6 : g + 5);
    if (unit == kCharacterUnit) {
        CMacroValue width;
        ReadMember(*RequiredGlobal(u"Document"), u"AverageStandardFontWidth", width);
        // A space in characters becomes a length by the average character width: 3 characters at a
        // width of 3.5 give 10.5.
        rightSpace *= kelto::Dereferenced(width).ToDouble();
    }
    RequireMember(PutPropertyByName(format, u"RightSpace", CMacroArgSpec().SetDouble(rightSpace)));
    PutRequiredLongMember(format, u"PageNumberSize", values.Long(g + 8));
    const std::u16string style = values.Text(g + 9);
    RequireMember(PutPropertyByName(format, u"ParagraphStyle", CMacroArgSpec().SetWide(style.c_str())));
    if (!record) return;
    const int32_t position = values.Long(g + 1);
    record->Long(2, level, values.Long(g));
    // The statement numbers this position differently from the format: the dialog's 3 is recorded
    // as 0, other positions as they are.
    record->Long(3, level, position == kPageNumberInLine ? 0 : position);
    record->Long(4, level, values.Long(g + 2));
    record->Text(5, level, ColorRefToRgbText(values.Long(g + 3)));
    record->Long(6, level, values.Long(g + 4));
    if (unit == kCharacterUnit) {
        record->Long(7, level, values.Long(g + 6));
        record->Long(8, level, kCharacterUnitCode);
    } else {
        record->Double(7, level, AsShownInUnit(values.Double(g + 5), unit));
        // Length units are recorded one higher than the dialog numbers them, so 0 becomes 1. The
        // character unit does not follow this rule and has its own code, 101, instead of 5.
        record->Long(8, level, unit + 1);
    }
    record->Long(9, level, values.Long(g + 8));
    record->Text(10, level, style);
}

void CreateContents(const CMacroValue& data) {
    const DialogDataValues values(data);
    CMacroValue item;
    CallDefaultMember(*RequiredGlobal(u"Windows"), item, CMacroArgSpec().SetLong(values.Long(1)));
    const plat::ComPtr<kelto::CDispatchPart> window = RequireObject(item);
    const plat::ComPtr<kelto::CDispatchPart> document = RequireObjectProperty(*window, u"Document");
    const plat::ComPtr<kelto::CDispatchPart> entries = RequireObjectProperty(*document, u"ContentEntries");
    const plat::ComPtr<kelto::CDispatchPart> formats = RequireObjectProperty(*entries, u"ContentFormats");
    const std::u16string caption = ReadTextMember(*window, u"Caption");
    // Read once before the loop, so that the levels and the final recording step agree on whether
    // there is a statement to fill.
    const bool recording = IsRecording();
    ContentsRecord record(caption);
    for (int32_t level = 1; level <= kContentLevels; ++level) {
        CMacroValue format;
        CallDefaultMember(*formats, format, CMacroArgSpec().SetLong(level));
        ApplyLevel(values, level, *RequireObject(format), recording ? &record : nullptr);
    }
    if (recording) RecordStatement(kContentsRecorded, record.Array());
    const plat::ComPtr<kelto::CDispatchPart> edit = RequiredGlobal(u"Edit");
    // The caption tells whether the chosen window is the current one. If it is not, its content
    // entries are passed along, so that the table is built from them.
    if (caption == ReadTextMember(*RequiredGlobal(u"Window"), u"Caption")) {
        CallPlainMethod(*edit, u"InsertTableOfContents");
    } else {
        RequireMember(
            CallMethodByName(*edit, u"InsertTableOfContents", nullptr, CMacroArgSpec().SetObject(entries.Get())));
    }
}

void SetContentLineOfRanges(int32_t level) {
    const plat::ComPtr<kelto::CDispatchPart> ranges = RequiredGlobal(u"Ranges");
    const int32_t count = ReadLongMember(*ranges, u"Count");
    const HeldWaitCursor wait(true);
    const auto setLevel = [&](kelto::CDispatchPart& range) {
        RequireMember(PutPropertyByName(*RequireObjectProperty(range, u"Paragraph"), u"ContentLine",
                                        CMacroArgSpec().SetLong(level)));
    };
    // Several ranges are changed as one batch, a single one directly; with a count of 0 nothing is
    // changed.
    if (count > 1) {
        RunBatched(1, [&] { ForEachItem(*ranges, setLevel); });
    } else if (count == 1) {
        CMacroValue first;
        CallDefaultMember(*ranges, first, CMacroArgSpec().SetLong(1));
        setLevel(*RequireObject(first));
    }
}

}  // namespace

void ExecuteCreateContentsProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const CMacroValue& data = *args.GetItem(0);
    RunInsertion([&] { CreateContents(data); });
}

void ExecuteContentLineProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const int32_t level = DialogDataValues(*args.GetItem(0)).Long(1);
    RunInsertion([&] { SetContentLineOfRanges(level); });
}

}  // namespace klib
