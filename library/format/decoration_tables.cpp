/*
 * Answers questions about a character attribute by finding its command id in one table, and makes
 * the host calls a toggle needs. Lookups go through RowOf, or through DecorationRowOf where bold
 * and italic must not count. ReadDecorationDialogValues chains them, from id to dialog index to
 * data name to saved values. Four of the reads run inside RunShowingControlError with their result
 * preset, so a caught error leaves the fallback; the range query, RangeCharStyle and the control
 * refresh have no such guard.
 */
#include "library/format/decoration_tables.h"

#include <array>
#include <iterator>

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/control_error_display.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/command_by_name.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// recordCode also marks what counts as a decoration: its 0, held by bold and italic alone, makes
// DecorationRowOf turn the row down.
struct DecorationRow {
    int32_t id;
    const char16_t* member;
    const char16_t* colourMember;
    int32_t dialogIndex;
    int32_t cancelIndex;
    int32_t recordCode;   // 0: none
    int32_t recordCount;
    int32_t inputStyleIndex;  // 0: none
};

// Id 592, for example, gives member "PATTERN", colour member "DecoColor", dialog index 5, flag
// position 11, record code 815 with 4 arguments and input style element 7. Rows are found by id,
// so their order is free, but each dialog index must keep matching its place in kDialogDataNames.
constexpr DecorationRow kDecorationRows[] = {
    {attribute_id::kBold, u"Bold", nullptr, 0, attribute_id::kBold, 0, 0, 0},
    {attribute_id::kItalic, u"Italic", nullptr, 1, attribute_id::kItalic, 0, 0, 0},
    {attribute_id::kUnderLine, u"UnderLine", u"DecoColor", 2, 7, 828, 3, 3},
    {attribute_id::kUpperLine, u"UpperLine", u"DecoColor", 3, 8, 614, 3, 5},
    {attribute_id::kStrikeThrough, u"StrikeThrough", u"DecoColor", 4, 9, 1721, 3, 4},
    {attribute_id::kCharBorder, u"CharBorder", u"DecoColor", 6, 10, 794, 3, 6},
    {attribute_id::kPattern, u"PATTERN", u"DecoColor", 5, 11, 815, 4, 7},
    {attribute_id::kAsideDot, u"AsideDot", nullptr, 12, 15, 606, 3, 11},
    {attribute_id::kOpenFace, u"OpenFaceEdge", u"CharColor", 11, attribute_id::kOpenFace, 813, 2, 8},
    {attribute_id::kReverse, u"Reverse", u"CharColor", 10, 16, 819, 2, 9},
    {attribute_id::kRotate, u"RotateAngle", u"CharColor", 9, 14, 821, 5, 10},
    {attribute_id::kCharColor, u"CharColor", u"CharColor", 7, attribute_id::kCharColor, 798, 2, 1},
    {attribute_id::kShadow, u"Shadow", u"ShadowColor", 8, 19, 612, 2, 12},
};

// The dialog data names, in the order of their index.
constexpr const char16_t* kDialogDataNames[] = {
    u"強調", u"斜体", u"UnderLine", u"UpperLine", u"取消Line", u"塗潰し", u"文字囲",
    u"文字色", u"影文字", u"回転角", u"反転", u"中抜き", u"傍点",
};

// The pointer leads into the constant table, so callers may keep it; null means the id has no row.
const DecorationRow* RowOf(int32_t id) {
    for (const DecorationRow& row : kDecorationRows) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

// A decoration of the table other than bold and italic.
const DecorationRow* DecorationRowOf(int32_t id) {
    const DecorationRow* row = RowOf(id);
    return row && row->recordCode != 0 ? row : nullptr;
}

// Element k of the saved values as a long; -1 when it is absent or empty.
int32_t SavedLong(const CMacroValue* values, int32_t k) {
    // A saved 0 comes back as 0 and so stays apart from an absent or empty element. A null
    // `values` is accepted, so the caller need not check that the values array was found.
    const CMacroValue* element = values ? ArrayElement(*values, k) : nullptr;
    return element && !kelto::IsEmptyValue(*element) ? element->ToLong() : -1;
}

}  // namespace

const char16_t* DecorationMemberName(int32_t id) {
    const DecorationRow* row = RowOf(id);
    return row ? row->member : nullptr;
}

const char16_t* DecorationColorMemberName(int32_t id) {
    const DecorationRow* row = RowOf(id);
    return row ? row->colourMember : nullptr;
}

int32_t DecorationDialogIndex(int32_t id) {
    const DecorationRow* row = RowOf(id);
    return row ? row->dialogIndex : -1;
}

const char16_t* DecorationDialogDataName(int32_t index) {
    // Also accepts the -1 that DecorationDialogIndex gives for an unknown id, so the two can be
    // chained without a check between them.
    return index >= 0 && index < static_cast<int32_t>(std::size(kDialogDataNames)) ? kDialogDataNames[index] : nullptr;
}

int32_t DecorationCancelIndex(int32_t id) {
    const DecorationRow* row = RowOf(id);
    // Id 588 gives 7. Bold, italic, open face and character colour hold their own id in the table,
    // so for them the answer looks the same as for an id without a row.
    return row ? row->cancelIndex : id;
}

void DecorationRecordCode(int32_t id, int32_t& code, int32_t& count) {
    // For bold, italic and unknown ids neither output is written, so the caller must set both
    // beforehand.
    if (const DecorationRow* row = DecorationRowOf(id)) {
        code = row->recordCode;
        count = row->recordCount;
    }
}

void DecorationInputStyleIndex(int32_t id, int32_t& index) {
    // As with the record code, the caller's index stands unless the id is one of the decorations.
    if (const DecorationRow* row = DecorationRowOf(id)) index = row->inputStyleIndex;
}

void ReadDecorationDialogValues(int32_t id, int32_t& value, int32_t& colour) {
    // Past this line the id has a row with a valid dialog index, so the data name looked up below
    // cannot be null.
    if (!DecorationRowOf(id)) return;
    // After an error the outputs keep their fallback.
    static_cast<void>(RunShowingControlError([&] {
        CMacroValue data;
        GetDialogData(DecorationDialogDataName(DecorationDialogIndex(id)), data);
        // Element 2 holds the dialog's values; when it is null both reads below give -1.
        const CMacroValue* values = ArrayElement(data, 2);
        const int32_t first = SavedLong(values, 1);
        // Both elements are read before either output is written, so an error in reading leaves
        // value and colour together as they were, not one of them changed.
        const int32_t second = SavedLong(values, 2);
        // With 4 and 9 saved, id 588 gives value 4 and colour 9, id 594 gives value 1 and colour
        // 4, and id 597 gives value -1 and colour 4.
        switch (id) {
            case attribute_id::kOpenFace:
            case attribute_id::kReverse:
            case attribute_id::kShadow:
                value = 1;
                colour = first;
                break;
            case attribute_id::kCharColor:
                value = -1;
                colour = first;
                break;
            default:
                value = first;
                colour = second;
        }
    }));
}

bool GetCommandNameIfEnabled(int32_t id, std::u16string& name) {
    bool enabled = false;
    // After an error the command counts as greyed.
    static_cast<void>(RunShowingControlError([&] {
        const auto status = RequireGlobal(u"KeltoStatus");
        // Leaves only the lambda: the function then answers false and `name` keeps what the caller
        // had in it.
        if (GrayoutStatusOfId(*status, id) == 0) return;
        CMacroValue answer;
        RequireMember(CallMethodByName(*status, u"GetName", &answer, CMacroArgSpec().SetLong(id),
                                       CMacroArgSpec().SetLong(command_name_kind::kInternal)));
        name = TextOf(answer);
        // Set last, so true is returned only once the name has been fetched and stored.
        enabled = true;
    }));
    return enabled;
}

int32_t GetObjectCount(kelto::CDispatchPart& object) {
    int32_t count = 0;
    // After an error the count stays 0.
    static_cast<void>(RunShowingControlError([&] { count = RequireLongProperty(object, u"Count"); }));
    return count;
}

bool IsCursorSelectRange() {
    bool selecting = false;
    // After an error the answer stays false.
    static_cast<void>(
        RunShowingControlError([&] { selecting = ReadBoolMember(*RequireGlobal(u"Cursor"), u"AsSelectRange"); }));
    return selecting;
}

void QueryDecorationRange() {
    // Owns the array whose pointer goes into the call, so it has to live until the call returns.
    CMacroValue units;
    SetLongArray(units, {1, 2, 3, 4, 5});
    // The twelve arguments go by position; the blank ones hold the places that bring the command
    // type to seventh.
    CallProcedure(u"PluralRangeQ", nullptr, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetArray(units.GetArray()),
                  CMacroArgSpec().SetLong(0), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(),
                  CMacroArgSpec().SetLong(kAttributeCommandType), CMacroArgSpec(), CMacroArgSpec(),
                  CMacroArgSpec().SetWide(u""), CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(0));
}

plat::ComPtr<kelto::CDispatchPart> RangeCharStyle(kelto::CDispatchPart& ranges, int32_t index) {
    CMacroValue range;
    // The index is passed as a short, so it has to fit in 16 bits.
    RequireMember(CallMethodByName(ranges, u"Item", &range, CMacroArgSpec().SetShort(index)));
    return RequireObjectProperty(*RequireObject(range), u"CharStyle");
}

void RefreshAttributeControls() {
    // The position decides which control a flag speaks for: 0, 1 and 4 are left alone and the
    // other thirteen are refreshed. The sizes of both arrays below follow from this list.
    constexpr bool kRefreshed[] = {false, false, true, true, false, true, true, true,
                                   true,  true,  true, true, true,  true, true, true};
    std::array<CMacroArgSpec, std::size(kRefreshed)> flags;
    // Holds pointers into `flags`, so both arrays must stay in place until the call returns; being
    // fixed in size, they do not move while the loop fills them.
    std::array<const CMacroArgSpec*, std::size(kRefreshed)> list{};
    for (size_t k = 0; k < flags.size(); ++k) {
        flags[k].SetBool(kRefreshed[k] ? 1 : 0);
        list[k] = &flags[k];
    }
    CallProcedureV(kelto::CMacroString::ConstructFromWide(u"DISPLAYINFORMATION_CMBBX"), nullptr,
                   ArgSpecList(list.data(), list.size()));
}

}  // namespace klib
