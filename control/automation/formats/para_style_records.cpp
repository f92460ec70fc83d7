// The paragraph style object's record properties (see para_style.h): line spacing, the spaces
// above and below, the free tabs and the indents, written as paragraph format requests and read
// from the entries of the caret's paragraph group.

#include <vector>

#include "common/runtime/macro_array.h"
#include "control/automation/formats/para_style.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/style_para_cursor.h"
#include "control/textstore/attr_value_packers.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

using R = CParaFormatRequest;


// The cancel codes of the caret numbering.
constexpr int32_t kLineSpacingCancel = 106;
constexpr int32_t kTopSpaceCancel = 118;
constexpr int32_t kBottomSpaceCancel = 121;
constexpr int32_t kFreeTabsCancel = 136;
constexpr int32_t kIndentCancel = 142;

// The stored line spacing types of LineSpacingType 0-6, and the types of the two lengths.
constexpr int32_t kStoredTypeOfSetting[] = {1, 4, 3, 2, 5, 6, 7};
constexpr int32_t kAbsoluteSpacing = 8;
constexpr int32_t kRelativeSpacing = 9;

int32_t Hundredths(const kelto::CMacroValue& value) { return plat::TruncateToInt32(value.ToDouble() * 100.0); }
int32_t Tenths(const kelto::CMacroValue& value) { return plat::TruncateToInt32(value.ToDouble() * 10.0); }

// The record type of a stored line spacing type.
int32_t RecordSpacingType(int32_t stored) {
    switch (stored) {
        case 0:
        case 255: return 7;
        case 2: return 3;
        case 4: return 1;
        default: return stored - 1;
    }
}

// The indent record as stored: {unit, head, end, head shift, end shift}.
struct IndentValues {
    uint16_t unit = 0;
    int32_t values[4] = {};
};

IndentValues ReadIndent(const std::vector<char16_t>& words) {
    IndentValues out;
    if (words.size() < 5) return out;
    int32_t head = 0, end = 0, first = 0, last = 0;
    UnpackUnitQuad(words.data(), out.unit, head, end, first, last);
    out.values[0] = head;
    out.values[1] = end;
    out.values[2] = first - head;
    out.values[3] = end - last;
    return out;
}

}  // namespace

// The common frame of the record properties: Mode 2 reads the state or removes by the cancel
// code; Mode 1 reads the entry's words or applies the request `fill` makes of the value.
void CParaStyle::ReadRecord(uint16_t key, kelto::CMacroArgs& args, kelto::CMacroValue& result,
                            const RecordReader& read) {
    const int32_t mode =
        args.GetCount() >= 1 && !kelto::IsEmptyValue(*args.GetItem(0)) ? args.GetItem(0)->ToLong() : kModeValue;
    CEditPublic* edit = Edit();
    if (edit == nullptr || (mode != kModeValue && mode != kModeState)) return;
    CStyleParaCursorEx cursor(edit->GetLayoutState());
    std::vector<char16_t> words;
    const int32_t state = cursor.GetParaEntryAtCaret(edit->GetCaret(), key, words);
    if (mode == kModeState) {
        if (state >= 0) result.SetLong(state);
        return;
    }
    if (!words.empty()) read(words, result);
}

void CParaStyle::WriteRecord(int32_t cancelCode, kelto::CMacroArgs& args, const RequestFiller& fill) {
    StoreUndoStep();
    const std::optional<int32_t> mode = PutMode(args);
    CEditPublic* edit = Edit();
    if (!mode || edit == nullptr) return;
    CStyleParaCursorEx cursor(edit->GetLayoutState());
    if (*mode == kModeState) {
        if (args.GetPutValue()->ToShort() != 0) static_cast<void>(cursor.CancelParaAttrAtCaret(edit->GetCaret(), cancelCode));
        return;
    }
    if (*mode != kModeValue) return;
    CParaFormatRequest request;
    fill(*args.GetPutValue(), request);
    static_cast<void>(cursor.ApplyParaFormatAtCaret(edit->GetCaret(), request));
}

// ---- line spacing ----

void CParaStyle::GetLineSpacingType(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ReadRecord(para_key::kLineSpacing, args, result, [](const std::vector<char16_t>& w, kelto::CMacroValue& out) {
        const int32_t type = RecordSpacingType(w[0]);
        if (type >= 0 && type <= 6) out.SetLong(type);
    });
}

void CParaStyle::PutLineSpacingType(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteRecord(kLineSpacingCancel, args, [](const kelto::CMacroValue& v, CParaFormatRequest& r) {
        const int32_t setting = v.ToLong();
        r.mask |= R::kLineSpacing;
        r.spacingType = setting >= 0 && setting <= 6 ? kStoredTypeOfSetting[setting] : setting;
        r.spacingValue = 0;
    });
}

void CParaStyle::GetRelLineSpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ReadRecord(para_key::kLineSpacing, args, result, [](const std::vector<char16_t>& w, kelto::CMacroValue& out) {
        if (w.size() >= 2 && w[0] == kRelativeSpacing) out.SetLong(static_cast<int16_t>(w[1]) / 10);
    });
}

void CParaStyle::PutRelLineSpacing(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteRecord(kLineSpacingCancel, args, [](const kelto::CMacroValue& v, CParaFormatRequest& r) {
        r.mask |= R::kLineSpacing;
        r.spacingType = kRelativeSpacing;
        r.spacingValue = Tenths(v);
    });
}

void CParaStyle::GetAbsLineSpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ReadRecord(para_key::kLineSpacing, args, result, [](const std::vector<char16_t>& w, kelto::CMacroValue& out) {
        if (w.size() >= 2 && w[0] == kAbsoluteSpacing) out.SetDouble(w[1] / 100.0);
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

namespace {

void ReadSpace(const std::vector<char16_t>& w, bool absolute, kelto::CMacroValue& out) {
    if (w.size() < 2) return;
    bool flag = false;
    int32_t value = 0;
    UnpackFlagged31(w.data(), flag, value);
    if (flag != absolute) return;
    if (absolute) {
        out.SetDouble(value / 100.0);
    } else {
        out.SetLong(value / 10);
    }
}

}  // namespace

#define VLK_PARA_STYLE_SPACE(Name, Key, Cancel, Absolute, Flag, Unit, Value)                                 \
    void CParaStyle::Get##Name(kelto::CMacroArgs& args, kelto::CMacroValue& result) {                          \
        ReadRecord(Key, args, result,                                                                        \
                   [](const std::vector<char16_t>& w, kelto::CMacroValue& out) { ReadSpace(w, Absolute, out); }); \
    }                                                                                                        \
    void CParaStyle::Put##Name(kelto::CMacroArgs& args, kelto::CMacroValue&) {                                 \
        WriteRecord(Cancel, args, [](const kelto::CMacroValue& v, CParaFormatRequest& r) {                    \
            r.mask |= Flag;                                                                                  \
            r.Unit = Absolute ? 1 : 0;                                                                       \
            r.Value = Absolute ? Hundredths(v) : Tenths(v);                                                  \
        });                                                                                                  \
    }

VLK_PARA_STYLE_SPACE(RelParaTopSpace, para_key::kTopSpace, kTopSpaceCancel, false, R::kTopSpace, topUnit, topValue)
VLK_PARA_STYLE_SPACE(AbsParaTopSpace, para_key::kTopSpace, kTopSpaceCancel, true, R::kTopSpace, topUnit, topValue)
VLK_PARA_STYLE_SPACE(RelParaBottomSpace, para_key::kBottomSpace, kBottomSpaceCancel, false, R::kBottomSpace,
                     bottomUnit, bottomValue)
VLK_PARA_STYLE_SPACE(AbsParaBottomSpace, para_key::kBottomSpace, kBottomSpaceCancel, true, R::kBottomSpace,
                     bottomUnit, bottomValue)
#undef VLK_PARA_STYLE_SPACE

// ---- free tabs ----

namespace {

// The positions from 1 to count when the stored unit is the property's.
void ReadTabs(const std::vector<char16_t>& w, bool absolute, kelto::CMacroValue& out) {
    if (w.size() < 2 || (w[0] != 0) != absolute) return;
    const size_t count = std::min<size_t>(w[1], (w.size() - 2) / 2);
    if (count == 0) return;
    out.MakeArray();
    for (size_t i = 0; i < count; ++i) {
        const auto position = static_cast<int16_t>(w[2 + 2 * i + 1]);
        kelto::CMacroValue& element = out.GetArray()->Slot(static_cast<int32_t>(i + 1));
        if (absolute) {
            element.SetDouble(position / 100.0);
        } else {
            element.SetLong(position);
        }
    }
}

}  // namespace

void CParaStyle::GetRelFreeTab(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ReadRecord(para_key::kFreeTabs, args, result,
               [](const std::vector<char16_t>& w, kelto::CMacroValue& out) { ReadTabs(w, false, out); });
}

void CParaStyle::PutRelFreeTab(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteRecord(kFreeTabsCancel, args,
                [](const kelto::CMacroValue& v, CParaFormatRequest& r) { r.SetTabsFromArray(v, false); });
}

void CParaStyle::GetAbsFreeTab(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ReadRecord(para_key::kFreeTabs, args, result,
               [](const std::vector<char16_t>& w, kelto::CMacroValue& out) { ReadTabs(w, true, out); });
}

void CParaStyle::PutAbsFreeTab(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteRecord(kFreeTabsCancel, args,
                [](const kelto::CMacroValue& v, CParaFormatRequest& r) { r.SetTabsFromArray(v, true); });
}

// ---- indents ----

namespace {

constexpr uint32_t kIndentFlagOf[4] = {R::kIndentHead, R::kIndentEnd, R::kIndentHeadShift, R::kIndentEndShift};

void ReadIndentValue(const std::vector<char16_t>& w, bool absolute, int which, kelto::CMacroValue& out) {
    if (w.size() < 5) return;
    const IndentValues indent = ReadIndent(w);
    if ((indent.unit != 0) != absolute) return;
    if (absolute) {
        out.SetDouble(indent.values[which] / 100.0);
    } else {
        out.SetLong(indent.values[which]);
    }
}

void RequestIndent(const kelto::CMacroValue& v, bool absolute, int which, CParaFormatRequest& r) {
    r.mask |= kIndentFlagOf[which];
    r.indentUnit = absolute ? 1 : 0;
    const int32_t value = absolute ? Hundredths(v) : v.ToLong();
    int32_t* fields[4] = {&r.indentHead, &r.indentEnd, &r.indentHeadShift, &r.indentEndShift};
    *fields[which] = value;
}

}  // namespace

#define VLK_PARA_STYLE_INDENT(Name, Absolute, Which)                                                        \
    void CParaStyle::Get##Name(kelto::CMacroArgs& args, kelto::CMacroValue& result) {                        \
        ReadRecord(para_key::kIndent, args, result, [](const std::vector<char16_t>& w, kelto::CMacroValue& out) { \
            ReadIndentValue(w, Absolute, Which, out);                                                      \
        });                                                                                                \
    }                                                                                                      \
    void CParaStyle::Put##Name(kelto::CMacroArgs& args, kelto::CMacroValue&) {                               \
        WriteRecord(kIndentCancel, args, [](const kelto::CMacroValue& v, CParaFormatRequest& r) {           \
            RequestIndent(v, Absolute, Which, r);                                                          \
        });                                                                                                \
    }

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
