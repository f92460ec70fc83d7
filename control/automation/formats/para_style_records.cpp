// The paragraph style object's record properties (see para_style.h): line spacing, the spaces
// above and below, the free tabs and the indents, written as paragraph format requests and read
// from the entries of the caret's paragraph group.

#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "control/automation/formats/para_entry_records.h"
#include "control/automation/formats/para_style.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/style_para_cursor.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

using R = CParaFormatRequest;


// The cancel codes of the caret and the range numbering.
constexpr ParaRecordCancel kLineSpacingCancel{106, 134};
// As with line spacing, the range code is the caret code plus 28: 118 and 146 here. CancelPara is
// given both codes.
constexpr ParaRecordCancel kTopSpaceCancel{118, 146};
constexpr ParaRecordCancel kBottomSpaceCancel{121, 149};
constexpr ParaRecordCancel kFreeTabsCancel{136, 164};
constexpr ParaRecordCancel kIndentCancel{142, 170};

// The stored line spacing types of LineSpacingType 0-6, and the types of the two lengths.
constexpr int32_t kStoredTypeOfSetting[] = {1, 4, 3, 2, 5, 6, 7};
// These are the types a request stores. The record read back numbers them one lower:
// GetAbsLineSpacing looks for type 7 and GetRelLineSpacing for type 8, so the two sets must not be
// mixed.
constexpr int32_t kAbsoluteSpacing = 8;
constexpr int32_t kRelativeSpacing = 9;

// Absolute lengths go into a request as whole hundredths: 12.5 becomes 1250.
int32_t Hundredths(const kelto::CMacroValue& value) { return plat::TruncateToInt32(value.ToDouble() * 100.0); }
// Relative spacings and spaces go into a request as whole tenths: 1.5 becomes 15.
int32_t Tenths(const kelto::CMacroValue& value) { return plat::TruncateToInt32(value.ToDouble() * 10.0); }

// The record's member when its selector is the wanted one: the property's own unit or type.
void CopyMember(void (*make)(const std::vector<char16_t>&, kelto::CMacroValue&), const std::vector<char16_t>& w,
                const char16_t* selector, int32_t wanted, const char16_t* member, kelto::CMacroValue& out) {
    // The words are decoded into a keyed record first. When the selector member holds another unit
    // or type, `out` is left alone and the property reads Empty, so of a Rel and Abs pair only the
    // one matching the stored unit answers.
    kelto::CMacroValue record;
    make(w, record);
    if (const kelto::CMacroValue* value = para_entry::MemberWhen(record, selector, wanted, member)) out.Copy(*value);
}

// The positions when the stored unit is the property's and there is at least one.
void ReadTabs(const std::vector<char16_t>& w, bool absolute, kelto::CMacroValue& out) {
    // The record's unit is 1 for absolute positions and 0 for relative ones. A different unit or a
    // count below 1 leaves `out` Empty instead of giving an array without elements.
    kelto::CMacroValue record;
    para_entry::TabRecord(w, record);
    const kelto::CMacroValue* count = para_entry::MemberWhen(record, u"unit", absolute ? 1 : 0, u"count");
    if (count == nullptr || count->ToLong() < 1) return;
    out.Copy(*para_entry::MemberWhen(record, u"unit", absolute ? 1 : 0, u"value"));
}

}  // namespace

// The common frame of the record properties: Mode 2 reads the state or removes by the cancel
// code; Mode 1 reads the entry's words or applies the request `fill` makes of the value.
void CParaStyle::ReadRecord(uint16_t key, kelto::CMacroArgs& args, kelto::CMacroValue& result,
                            const RecordReader& read) {
    // The entry is fetched once for both modes, since ReadParaEntry returns the setting state and
    // fills the words in the same call. Any mode but 1 and 2 leaves the result as it came.
    const int32_t mode = GetMode(args);
    CEditPublic* edit = Edit();
    if (edit == nullptr || (mode != kModeValue && mode != kModeState)) return;
    CStyleParaCursorEx cursor(edit->GetLayoutState());
    std::vector<char16_t> words;
    const int32_t state = ReadParaEntry(*edit, cursor, key, words);
    if (mode == kModeState) {
        // A negative state means the setting is mixed and is left as Empty.
        if (state >= 0) result.SetLong(state);
        return;
    }
    // No words means the first group holds no such entry, so the reader is not called and the
    // property reads Empty. Readers can therefore count on a non-empty vector.
    if (!words.empty()) read(words, result);
}

// The shared write path: the caller supplies the pair of cancel codes for Mode 2 and a filler that
// turns the put value into a request for Mode 1. Neither outcome is reported to the macro, so a
// command that fails is silent.
void CParaStyle::WriteRecord(ParaRecordCancel cancel, kelto::CMacroArgs& args, const RequestFiller& fill) {
    // The undo step comes before any change, so that it holds the state from before the write. It
    // also comes before the checks, so a write with an unusable Mode has called for a step too.
    StoreUndoStep();
    const std::optional<int32_t> mode = PutMode(args);
    CEditPublic* edit = Edit();
    if (!mode || edit == nullptr) return;
    CStyleParaCursorEx cursor(edit->GetLayoutState());
    if (*mode == kModeState) {
        // In Mode 2 the put value is a switch: nonzero removes the setting, 0 leaves it as it is.
        if (args.GetPutValue()->ToShort() != 0) static_cast<void>(CancelPara(*edit, cursor, cancel.caret, cancel.range));
        return;
    }
    if (*mode != kModeValue) return;
    CParaFormatRequest request;
    // The filler must set the mask flag of what it fills in, as every filler here does, because
    // the mask marks which parts of the request count.
    fill(*args.GetPutValue(), request);
    static_cast<void>(ApplyParaFormat(*edit, cursor, request));
}

// ---- line spacing ----

void CParaStyle::GetLineSpacingType(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ReadRecord(para_key::kLineSpacing, args, result, [](const std::vector<char16_t>& w, kelto::CMacroValue& out) {
        kelto::CMacroValue record;
        para_entry::SpacingRecord(w, record);
        // The record stays a non-array when the words could not be decoded, so its type is checked
        // before the member is looked up.
        const kelto::CMacroValue* type =
            record.GetType() == kelto::macro_type::kArray ? record.GetArray()->Find(std::u16string(u"type")) : nullptr;
        // Types 7 and 8 are the absolute and relative lengths; they read as Empty here and are
        // answered by GetAbsLineSpacing and GetRelLineSpacing.
        if (type != nullptr && type->ToLong() >= 0 && type->ToLong() <= 6) out.Copy(*type);
    });
}

void CParaStyle::PutLineSpacingType(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteRecord(kLineSpacingCancel, args, [](const kelto::CMacroValue& v, CParaFormatRequest& r) {
        const int32_t setting = v.ToLong();
        r.mask |= R::kLineSpacing;
        // The table is not in plain order: setting 1 is stored as 4 and setting 3 as 2. The range
        // test guards the table index; a setting outside 0-6 is passed on unchanged.
        r.spacingType = setting >= 0 && setting <= 6 ? kStoredTypeOfSetting[setting] : setting;
        // The named types carry no length, so the value is cleared.
        r.spacingValue = 0;
    });
}

void CParaStyle::GetRelLineSpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ReadRecord(para_key::kLineSpacing, args, result, [](const std::vector<char16_t>& w, kelto::CMacroValue& out) {
        // Type 8 is the relative length in the decoded record, where the request written below
        // uses kRelativeSpacing (9).
        CopyMember(para_entry::SpacingRecord, w, u"type", 8, u"value", out);
    });
}

void CParaStyle::PutRelLineSpacing(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteRecord(kLineSpacingCancel, args, [](const kelto::CMacroValue& v, CParaFormatRequest& r) {
        r.mask |= R::kLineSpacing;
        r.spacingType = kRelativeSpacing;
        // A put value of 1.5 is sent as 15.
        r.spacingValue = Tenths(v);
    });
}

void CParaStyle::GetAbsLineSpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ReadRecord(para_key::kLineSpacing, args, result, [](const std::vector<char16_t>& w, kelto::CMacroValue& out) {
        // Type 7 is the absolute length in the decoded record, against kAbsoluteSpacing (8) in the
        // request.
        CopyMember(para_entry::SpacingRecord, w, u"type", 7, u"value", out);
    });
}

void CParaStyle::PutAbsLineSpacing(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteRecord(kLineSpacingCancel, args, [](const kelto::CMacroValue& v, CParaFormatRequest& r) {
        r.mask |= R::kLineSpacing;
        r.spacingType = kAbsoluteSpacing;
        r.spacingValue = Hundredths(v);
    });
}

// ---- spaces above and below ----


#define VLK_PARA_STYLE_SPACE(Name, Key, Cancel, Absolute, Flag, Unit, Value)                                 \
    void CParaStyle::Get##Name(kelto::CMacroArgs& args, kelto::CMacroValue& result) {                          \
        ReadRecord(Key, args, result,                                                                        \
                   [](const std::vector<char16_t>& w, kelto::CMacroValue& out) {              \
                       CopyMember(para_entry::SpaceRecord, w, u"unit", Absolute ? 1 : 0, u"value", out);    \
                   }); \
    }                                                                                                        \
    void CParaStyle::Put##Name(kelto::CMacroArgs& args, kelto::CMacroValue&) {                                 \
        WriteRecord(Cancel, args, [](const kelto::CMacroValue& v, CParaFormatRequest& r) {                    \
            r.mask |= Flag;                                                                                  \
            r.Unit = Absolute ? 1 : 0;                                                                       \
            r.Value = Absolute ? Hundredths(v) : Tenths(v);                                                  \
        });                                                                                                  \
    }

// Each use defines a Get and Put pair. The lambdas can capture nothing, because RecordReader and
// RequestFiller are plain function pointers, so the macro pastes the flag, unit and field names
// straight into their bodies. Writing 1.5 sends unit 0 with 15 through a Rel property and unit 1
// with 150 through an Abs one.
VLK_PARA_STYLE_SPACE(RelParaTopSpace, para_key::kTopSpace, kTopSpaceCancel, false, R::kTopSpace, topUnit, topValue)
VLK_PARA_STYLE_SPACE(AbsParaTopSpace, para_key::kTopSpace, kTopSpaceCancel, true, R::kTopSpace, topUnit, topValue)
VLK_PARA_STYLE_SPACE(RelParaBottomSpace, para_key::kBottomSpace, kBottomSpaceCancel, false, R::kBottomSpace,
                     bottomUnit, bottomValue)
VLK_PARA_STYLE_SPACE(AbsParaBottomSpace, para_key::kBottomSpace, kBottomSpaceCancel, true, R::kBottomSpace,
                     bottomUnit, bottomValue)
#undef VLK_PARA_STYLE_SPACE

// ---- free tabs ----


void CParaStyle::GetRelFreeTab(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Relative and absolute tabs share one entry, so only the property that matches the stored
    // unit gives the array; the other reads Empty.
    ReadRecord(para_key::kFreeTabs, args, result,
               [](const std::vector<char16_t>& w, kelto::CMacroValue& out) { ReadTabs(w, false, out); });
}

void CParaStyle::PutRelFreeTab(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The put value is the whole array of positions; SetTabsFromArray builds the request from it,
    // with false for relative positions.
    WriteRecord(kFreeTabsCancel, args,
                [](const kelto::CMacroValue& v, CParaFormatRequest& r) { r.SetTabsFromArray(v, false); });
}

void CParaStyle::GetAbsFreeTab(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ReadRecord(para_key::kFreeTabs, args, result,
               [](const std::vector<char16_t>& w, kelto::CMacroValue& out) { ReadTabs(w, true, out); });
}

void CParaStyle::PutAbsFreeTab(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The cancel codes are those of PutRelFreeTab, so removing through either property in Mode 2
    // removes the same setting.
    WriteRecord(kFreeTabsCancel, args,
                [](const kelto::CMacroValue& v, CParaFormatRequest& r) { r.SetTabsFromArray(v, true); });
}

// ---- indents ----

namespace {

// Indexed by the Which of the indent macro, as are kIndentMembers and the `fields` array in
// RequestIndent. The three must keep the same order: head, end, head shift, end shift.
constexpr uint32_t kIndentFlagOf[4] = {R::kIndentHead, R::kIndentEnd, R::kIndentHeadShift, R::kIndentEndShift};
constexpr const char16_t* kIndentMembers[4] = {u"head", u"end", u"headshift", u"endshift"};

void RequestIndent(const kelto::CMacroValue& v, bool absolute, int which, CParaFormatRequest& r) {
    // Only the flag of the one indent is set, so the request names that field alone even though it
    // carries the unit for all four.
    r.mask |= kIndentFlagOf[which];
    r.indentUnit = absolute ? 1 : 0;
    // Relative indents are taken as whole numbers with no scaling, unlike the relative spaces,
    // which go in tenths: a relative 2 is sent as 2, an absolute 2 as 200.
    const int32_t value = absolute ? Hundredths(v) : v.ToLong();
    int32_t* fields[4] = {&r.indentHead, &r.indentEnd, &r.indentHeadShift, &r.indentEndShift};
    *fields[which] = value;
}

}  // namespace

// Defines the Get and Put pair of one indent. Absolute and Which are pasted as constants, which
// keeps the lambdas free of captures as the function pointer types require.
#define VLK_PARA_STYLE_INDENT(Name, Absolute, Which)                                                        \
    void CParaStyle::Get##Name(kelto::CMacroArgs& args, kelto::CMacroValue& result) {                        \
        ReadRecord(para_key::kIndent, args, result, [](const std::vector<char16_t>& w, kelto::CMacroValue& out) { \
            CopyMember(para_entry::IndentRecord, w, u"unit", Absolute ? 1 : 0, kIndentMembers[Which], out);  \
        });                                                                                                \
    }                                                                                                      \
    void CParaStyle::Put##Name(kelto::CMacroArgs& args, kelto::CMacroValue&) {                               \
        WriteRecord(kIndentCancel, args, [](const kelto::CMacroValue& v, CParaFormatRequest& r) {           \
            RequestIndent(v, Absolute, Which, r);                                                          \
        });                                                                                                \
    }

// The last argument is the index into the indent tables, so 0 must stay the head and 3 the end
// shift in both the Rel and the Abs group.
VLK_PARA_STYLE_INDENT(RelIndentHead, false, 0)
VLK_PARA_STYLE_INDENT(RelIndentEnd, false, 1)
VLK_PARA_STYLE_INDENT(RelIndentHeadShift, false, 2)
VLK_PARA_STYLE_INDENT(RelIndentEndShift, false, 3)
VLK_PARA_STYLE_INDENT(AbsIndentHead, true, 0)
VLK_PARA_STYLE_INDENT(AbsIndentEnd, true, 1)
VLK_PARA_STYLE_INDENT(AbsIndentHeadShift, true, 2)
VLK_PARA_STYLE_INDENT(AbsIndentEndShift, true, 3)
#undef VLK_PARA_STYLE_INDENT

}  // namespace vlk
