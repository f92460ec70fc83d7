// The paragraph style object's GetParaAttribute (see para_style.h): every attribute of the
// caret's paragraph group (or the range's groups) with its setting state, in two arrays keyed by
// name.

#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "control/core/shell/argument_write_back.h"
#include "control/automation/formats/para_entry_records.h"
#include "control/automation/formats/para_style.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/style_para_cursor.h"
#include "control/textstore/char_size_units.h"

namespace vlk {

namespace {

// The attributes read by a read code (of the caret's and of the range's numbering) as one value.
struct CodedAttr {
    std::u16string_view name;
    // The caret's and the range's commands number the same attribute differently, so each row
    // carries both codes and ReadPara gets both.
    int32_t readCode;
    int32_t rangeReadCode;
    bool halfChars;  // line length: half characters read as characters
    bool size;       // character size: read in points
};

// In these rows a paragraph attribute's range code is its caret code plus 28 (129 and 157, 99 and
// 127), but CharSize does not follow that step (5 and 28), so a new row needs both codes looked
// up.
constexpr CodedAttr kCodedAttrs[] = {
    {u"Alignment", 129, 157, false, false},   {u"LineEndType", 132, 160, false, false},
    {u"BasePosition", 102, 130, false, false}, {u"ContentLine", 114, 142, false, false},
    {u"ChainedLine", 108, 136, false, false},  {u"LineLength", 99, 127, true, false},
    {u"CharSize", 5, 28, false, true},
};

struct RecordAttr {
    std::u16string_view name;
    uint16_t key;
    // Null for an entry that is a plain flag; GetParaAttribute then reads the first word itself as
    // 0 or 1.
    void (*read)(const std::vector<char16_t>&, kelto::CMacroValue&);
};

using namespace para_entry;
constexpr RecordAttr kRecordAttrs[] = {
    {u"Indent", para_key::kIndent, IndentRecord},       {u"LineSpacing", para_key::kLineSpacing, SpacingRecord},
    {u"ParaTop", para_key::kTopSpace, SpaceRecord},     {u"ParaBottom", para_key::kBottomSpace, SpaceRecord},
    {u"CommentLine", para_key::kCommentLine, nullptr},  {u"Tab", para_key::kFreeTabs, TabRecord},
};

}  // namespace

void CParaStyle::GetParaAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CEditPublic* edit = Edit();
    // False is stored first, so both early returns below report failure without touching the
    // arguments.
    result.SetBool(0);
    if (edit == nullptr) return;
    CStyleParaCursorEx cursor(edit->GetLayoutState());
    CParaSpan span;
    // The span is wanted only as proof that the group exists; the reads below find their
    // paragraphs through ReadPara and ReadParaEntry.
    if (rangeForm_ ? !cursor.RangeParaSpan(*range_, span) : !cursor.CaretParaSpan(edit->GetCaret(), span)) return;
    kelto::CMacroValue values;
    kelto::CMacroValue states;
    values.MakeArray();
    states.MakeArray();
    const auto setState = [&](std::u16string_view name, int32_t state) {
        // The slot is fetched before the state is tested, so a mixed (negative) state still leaves
        // its name in the array, with an Empty value.
        kelto::CMacroValue& slot = states.GetArray()->Slot(std::u16string(name));
        if (state >= 0) slot.SetLong(state);
    };
    for (const CodedAttr& attr : kCodedAttrs) {
        std::optional<CCharAttrValue> value;
        const int32_t state = ReadPara(*edit, cursor, attr.readCode, attr.rangeReadCode, value);
        kelto::CMacroValue& slot = values.GetArray()->Slot(std::u16string(attr.name));
        if (value) {
            if (attr.halfChars) {
                // A stored length of 81 half characters reads as 40.5 characters.
                slot.SetDouble(value->value / 2.0);
            } else if (attr.size) {
                slot.SetDouble(char_units::ToPoints(value->value));
            } else {
                slot.SetLong(value->value);
            }
        }
        setState(attr.name, state);
    }
    for (const RecordAttr& attr : kRecordAttrs) {
        std::vector<char16_t> words;
        const int32_t state = ReadParaEntry(*edit, cursor, attr.key, words);
        kelto::CMacroValue& slot = values.GetArray()->Slot(std::u16string(attr.name));
        // An entry the group does not hold gives no words: its value stays Empty under its name,
        // while its state is still recorded below.
        if (!words.empty()) {
            if (attr.read != nullptr) {
                attr.read(words, slot);
            } else {
                slot.SetLong(words[0] != 0 ? 1 : 0);
            }
        }
        setState(attr.name, state);
    }
    // Both arrays are complete before either argument is written; argument 0 takes the values,
    // argument 1 the states.
    WriteBackArgument(args, 0, values);
    WriteBackArgument(args, 1, states);
    result.SetBool(1);
}

}  // namespace vlk
