// The character style object (see char_style.h): the attribute table, the common read and
// write of its properties and the conversions between property values and engine values.

#include "control/automation/formats/char_style.h"

#include <array>
#include <new>

#include "common/runtime/macro_error.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/char_attr_commands.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/style_para_cursor.h"
#include "control/textstore/char_size_units.h"
#include "platform/util/saturate.h"

namespace vlk {

// How a put converts its value for the engine.
enum class PutForm {
    // Empty leaves the attribute as it is, because EngineValue returns no value and WriteAttribute
    // stops there.
    kSize,       // points cut to hundredths as written; Empty ignored
    kShortOrEmpty,  // 16-bit; Empty ignored
    // Unlike the form above, Empty is not filtered out here. It goes through ToShort like any
    // other value.
    kShort,      // 16-bit (the runtime's overflow error outside it)
    kLong,       // 32-bit
    // Shares the point conversion of kSize but not its Empty check, so an Empty value is converted
    // and written.
    kAbsSpace,   // absolute unit, points as kSize
    kRelSpace,   // relative unit, times 1024 / 100 rounded (halves away from zero)
    kAbsShift,   // absolute unit, points as kSize, negated
    // The whole number is only negated, with no percent scaling as in kRelSpace.
    kRelShift,   // relative unit, negated
};

// How a get converts the engine's value.
enum class GetForm { kSize, kLong, kAbsSpace, kRelSpace, kAbsShift, kRelShift };

// One row describes one property for both its get and its put. The two numberings must both be
// listed because their distance is not constant: the character size goes from 4 to 27 (23 apart),
// the italic attribute from 92 to 114 (22 apart). The binding masks decide which places a put may
// touch; a put outside them is dropped without an error.
struct CharStyleRow {
    std::array<int16_t, 3> caret;  // set, read, cancel in the caret numbering
    std::array<int16_t, 3> range;  // the same in the range numbering
    PutForm put;
    GetForm get;
    uint8_t setBindings;     // the bindings whose puts set the attribute (bit n: binding n)
    uint8_t cancelBindings;  // the bindings whose Mode 2 puts remove it
};

namespace {

// Indexes into the caret and range arrays of a row. The enum is unscoped so that its values
// subscript the arrays without a cast.
enum Code : size_t { kSet = 0, kRead = 1, kCancel = 2 };

// Sets of bindings.
constexpr uint8_t kAll = 0b11110;    // 1-4
// Bit 0 (kBlank) is clear in all three masks, so a blank object never passes a mask test.
constexpr uint8_t kChars = 0b00110;  // the character forms 1 and 2
constexpr uint8_t kParas = 0b11000;  // the paragraph forms 3 and 4

// ReadParagraphSize recognises this row by its address, so CharSize must keep using this very
// object and not a copy.
constexpr CharStyleRow kCharSizeRow{{4, 5, 6}, {27, 28, 29}, PutForm::kSize, GetForm::kSize, kAll, kAll};
constexpr CharStyleRow kAdjustmentRow{{7, 8, 9}, {30, 31, 32}, PutForm::kShortOrEmpty, GetForm::kLong, kChars, kChars};
constexpr CharStyleRow kVRatioRow{{10, 11, 12}, {33, 34, 35}, PutForm::kShort, GetForm::kLong, kAll, kAll};
constexpr CharStyleRow kHRatioRow{{13, 14, 15}, {36, 37, 38}, PutForm::kShort, GetForm::kLong, kAll, kAll};
// A read code of -1 means that no read command exists. Such a row may only be given to
// WriteAttribute, since ReadAttribute would pass the -1 on to the cursor.
constexpr CharStyleRow kSlantVRow{{16, -1, 20}, {39, -1, 43}, PutForm::kShort, GetForm::kLong, kParas, kParas};
constexpr CharStyleRow kSlantHRow{{18, -1, 21}, {41, -1, 44}, PutForm::kShort, GetForm::kLong, kParas, kParas};
// The masks differ here: the paragraph forms can remove the rotation with Mode 2 but cannot set
// it.
constexpr CharStyleRow kRotateRow{{22, 23, 24}, {45, 46, 47}, PutForm::kShort, GetForm::kLong, kChars, kAll};
// The codes of this row and the next interleave (25, 27, 29 against 26, 28, 30), so the three
// codes of a row cannot be derived from its first one.
constexpr CharStyleRow kOpenEdgeRow{{25, 27, 29}, {48, 50, 52}, PutForm::kShort, GetForm::kLong, kAll, kAll};
constexpr CharStyleRow kOpenPatternRow{{26, 28, 30}, {49, 51, 53}, PutForm::kShort, GetForm::kLong, kAll, kAll};
constexpr CharStyleRow kBoldEdgeRow{{31, -1, 33}, {54, -1, 56}, PutForm::kShort, GetForm::kLong, kParas, kParas};
constexpr CharStyleRow kPatternRow{{34, 35, 36}, {57, 58, 59}, PutForm::kLong, GetForm::kLong, kAll, kAll};
constexpr CharStyleRow kUnderLineRow{{37, 38, 39}, {60, 61, 62}, PutForm::kShort, GetForm::kLong, kAll, kAll};
constexpr CharStyleRow kUpperLineRow{{40, 41, 42}, {63, 64, 65}, PutForm::kShort, GetForm::kLong, kAll, kAll};
constexpr CharStyleRow kStrikeRow{{43, 44, 45}, {66, 67, 68}, PutForm::kShort, GetForm::kLong, kAll, kAll};
constexpr CharStyleRow kBorderRow{{46, 47, 48}, {69, 70, 71}, PutForm::kShort, GetForm::kLong, kAll, kAll};
constexpr CharStyleRow kCharColorRow{{49, 50, 51}, {72, 73, 74}, PutForm::kLong, GetForm::kLong, kAll, kAll};
constexpr CharStyleRow kDecoColorRow{{63, 64, 65}, {86, 87, 88}, PutForm::kLong, GetForm::kLong, kAll, kAll};
// The absolute and relative rows of a pair use the same codes, as both write one attribute. Only
// the unit in the value tells them apart: 1 for absolute, 0 for relative. Setting one therefore
// replaces the other.
constexpr CharStyleRow kAbsSpaceRow{{52, 53, 54}, {75, 76, 77}, PutForm::kAbsSpace, GetForm::kAbsSpace, kAll, kAll};
constexpr CharStyleRow kRelSpaceRow{{52, 53, 54}, {75, 76, 77}, PutForm::kRelSpace, GetForm::kRelSpace, kAll, kAll};
constexpr CharStyleRow kAbsShiftRow{{55, 56, 57}, {78, 79, 80}, PutForm::kAbsShift, GetForm::kAbsShift, kAll, kAll};
constexpr CharStyleRow kRelShiftRow{{55, 56, 57}, {78, 79, 80}, PutForm::kRelShift, GetForm::kRelShift, kAll, kAll};
constexpr CharStyleRow kReverseRow{{58, 59, 60}, {81, 82, 83}, PutForm::kShort, GetForm::kLong, kAll, kAll};
constexpr CharStyleRow kShadowRow{{66, 67, 68}, {89, 90, 91}, PutForm::kShort, GetForm::kLong, kAll, kAll};
constexpr CharStyleRow kShadowColorRow{{69, 70, 71}, {92, 93, 94}, PutForm::kLong, GetForm::kLong, kAll, kAll};
constexpr CharStyleRow kClosenessRow{{72, 73, 74}, {95, 96, 97}, PutForm::kLong, GetForm::kLong, kAll, kAll};
constexpr CharStyleRow kAsideDotRow{{75, 76, 77}, {98, 99, 100}, PutForm::kLong, GetForm::kLong, kAll, kAll};
// The range codes skip 102, so this row does not follow the run of three seen in its caret codes.
constexpr CharStyleRow kProhibitRow{{80, 81, 82}, {101, 103, 104}, PutForm::kShort, GetForm::kLong, kChars, kChars};
constexpr CharStyleRow kItalicRow{{92, 93, 94}, {114, 115, 116}, PutForm::kLong, GetForm::kLong, kChars, kChars};
constexpr CharStyleRow kBoldRow{{95, 96, 97}, {117, 118, 119}, PutForm::kLong, GetForm::kLong, kChars, kChars};


bool IsEmptyArg(const kelto::CMacroValue& value) { return value.GetType() == kelto::macro_type::kEmpty; }

// A value that the text cannot hold: the runtime's range error.
[[noreturn]] void RaiseOutOfRange() { kelto::RaiseMacroError(kelto::MacroErrorCode::kOverflow); }

// Points as the records keep them, cut to hundredths of a point as written.
int32_t StoredPoints(const kelto::CMacroValue& value) {
    // The cut drops further digits without rounding: 10.567 points become 1056 hundredths. No
    // result means that the number cannot be held, which raises instead of storing a clipped size.
    const std::optional<int32_t> hundredths = char_units::CutPointsToHundredths(value.ToDouble());
    if (!hundredths) RaiseOutOfRange();
    return static_cast<int32_t>(char_units::FromHundredthsOfPoint(*hundredths));
}

// The put's value as the engine takes it; none when an Empty value is to be ignored.
std::optional<CCharAttrValue> EngineValue(PutForm form, const kelto::CMacroValue& value) {
    // The first member of each result is the unit, which matters only for the space and shift
    // pairs; the other forms pass 0.
    switch (form) {
        case PutForm::kSize:
            if (IsEmptyArg(value)) return std::nullopt;
            return CCharAttrValue{0, StoredPoints(value)};
        case PutForm::kShortOrEmpty:
            if (IsEmptyArg(value)) return std::nullopt;
            return CCharAttrValue{0, value.ToShort()};
        case PutForm::kShort: return CCharAttrValue{0, value.ToShort()};
        case PutForm::kLong: return CCharAttrValue{0, value.ToLong()};
        case PutForm::kAbsSpace: return CCharAttrValue{1, StoredPoints(value)};
        // The engine counts in 1024ths where the property counts in percent: 50 becomes 512, and
        // 33 becomes 337.92, stored as 338.
        case PutForm::kRelSpace: return CCharAttrValue{0, plat::RoundToInt32(value.ToDouble() * 1024.0 / 100.0)};
        // The sign flips because the property and the engine count the shift in opposite
        // directions. Negating in 64 bits keeps the lowest 32-bit value from overflowing.
        case PutForm::kAbsShift: return CCharAttrValue{1, plat::SaturateInt32(-int64_t{StoredPoints(value)})};
        case PutForm::kRelShift: {
            // The value is widened before the negation: -2147483648 becomes 2147483648, which the
            // next line limits to INT32_MAX.
            const int64_t negated = -static_cast<int64_t>(value.ToLong());
            return CCharAttrValue{0, static_cast<int32_t>(std::min<int64_t>(negated, INT32_MAX))};
        }
    }
    // Reached only by a form outside the enumerators; the caller then treats the put as ignored.
    return std::nullopt;
}

// The engine's value as the property gives it; Empty for the other unit of a pair. The gets
// undo the puts' conversions, so that a value written reads back as written.
void PropertyValue(GetForm form, const CCharAttrValue& value, kelto::CMacroValue& result) {
    // Where no branch sets the result it keeps what the caller passed in, which is how the wrong
    // unit of a pair comes out as Empty.
    switch (form) {
        case GetForm::kSize: result.SetDouble(char_units::ToPoints(value.value)); return;
        case GetForm::kLong: result.SetLong(value.value); return;
        case GetForm::kAbsSpace:
            if (value.unit == 1) result.SetDouble(char_units::ToPoints(value.value));
            return;
        case GetForm::kRelSpace:
            // The rounding absorbs what the put rounded: 338 gives 33.008 and so reads back as 33.
            if (value.unit == 0) result.SetLong(plat::RoundToInt32(value.value * 100.0 / 1024.0));
            return;
        case GetForm::kAbsShift:
            if (value.unit == 1) result.SetDouble(-char_units::ToPoints(value.value));
            return;
        case GetForm::kRelShift:
            // The negation is done in double, where the lowest 32-bit value has an exact opposite.
            if (value.unit == 0) result.SetLong(plat::RoundToInt32(-static_cast<double>(value.value)));
            return;
    }
}

}  // namespace

// The range stays null, which Edit accepts for this binding.
CCharStyle::CCharStyle(CVireonControl& control, kelto::CDispatchPart* parent)
    : binding_(kCaret), control_(&control), live_(std::in_place, control), parent_(parent) {}

// Only the address of the range is kept, so after DetachRange the object must not reach for it;
// Edit checks this for every range binding.
CCharStyle::CCharStyle(CVireonControl& control, const CRangeUnit& range, kelto::CDispatchPart* rangeObject)
    : binding_(kRange), control_(&control), live_(std::in_place, control), range_(&range), parent_(rangeObject) {}

// The tag type separates this constructor from the public ones. The binding is fixed here by
// whether a range is given, so a range detached later makes the object answer nothing instead of
// turning it into the caret form. No parent is set, so Parent reads Empty.
CCharStyle::CCharStyle(ParagraphForm, CVireonControl& control, const CRangeUnit* range)
    : binding_(range != nullptr ? kRangeParagraphs : kCaretParagraphs),
      control_(&control),
      live_(std::in_place, control),
      range_(range) {}

// The non-throwing new turns a failed allocation into null, which the caller must check.
CCharStyle* CCharStyle::NewParagraphForm(CVireonControl& control, const CRangeUnit* range) {
    return new (std::nothrow) CCharStyle(ParagraphForm{}, control, range);
}

// The member defaults make the blank object: without a control, Edit returns null and no undo step
// is stored.
CCharStyle::CCharStyle() = default;

// Callers must test the result before they use the caret, the layout state or the range. A
// non-null result also guarantees that range_ is set for the two range bindings, which is why they
// dereference it without a test of their own.
CEditPublic* CCharStyle::Edit() const {
    const bool ranged = binding_ == kRange || binding_ == kRangeParagraphs;
    if (control_ == nullptr || (ranged && range_ == nullptr)) return nullptr;
    return dynamic_cast<CEditPublic*>(control_->GetEditRoot());
}

// The journal's result is dropped, so a put goes on even when no step could be stored.
void CCharStyle::StoreUndoStep() {
    if (control_ == nullptr) return;
    if (CUndoJournal* journal = control_->GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
}

// An omitted Mode and one passed as Empty both count as kModeValue.
int32_t CCharStyle::GetMode(const kelto::CMacroArgs& args) {
    return args.GetCount() >= 1 && !IsEmptyArg(*args.GetItem(0)) ? args.GetItem(0)->ToLong() : kModeValue;
}

// Two arguments are needed before the first counts as a Mode, because a put with a single argument
// carries only its value.
int32_t CCharStyle::PutMode(const kelto::CMacroArgs& args) {
    return args.GetCount() >= 2 && !IsEmptyArg(*args.GetItem(0)) ? args.GetItem(0)->ToLong() : kModeValue;
}

// Every early return leaves the result untouched, so an unsupported mode, a missing edit root or
// an unread attribute gives Empty and not an error. The paragraph forms branch off first because
// they read through another cursor class.
void CCharStyle::ReadAttribute(const CharStyleRow& row, kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t mode = GetMode(args);
    if (IsParagraphForm()) {
        ReadParagraphSize(row, mode, result);
        return;
    }
    CEditPublic* edit = Edit();
    if (edit == nullptr || (mode != kModeValue && mode != kModeState && mode != kModeLocal)) return;
    CStyleParaCursor cursor(edit->GetLayoutState());
    std::optional<CCharAttrValue> value;
    if (mode == kModeLocal) {
        // Only a character range has a local reading; the caret form answers Empty.
        if (binding_ != kRange) return;
        value = cursor.GetLocalCharAttrInRange(*range_, row.range[kRead]);
        if (value) PropertyValue(row.get, *value, result);
        return;
    }
    // One call delivers both answers: the state as its return value and the attribute through the
    // last argument. The mode then picks which one is reported.
    const int32_t state = binding_ == kCaret ? cursor.GetCharAttrAtCaret(edit->GetCaret(), row.caret[kRead], value)
                                             : cursor.GetCharAttrInRange(*range_, row.range[kRead], value);
    if (mode == kModeState) {
        // A mixed state is reported as Empty, not as a number, so a macro must test for Empty
        // before it compares states.
        if (state != char_attr_state::kMixed) result.SetLong(state);
        return;
    }
    if (value) PropertyValue(row.get, *value, result);
}

// The paragraph forms answer only the character size, with Modes 3 and 100 read as 1.
void CCharStyle::ReadParagraphSize(const CharStyleRow& row, int32_t mode, kelto::CMacroValue& result) {
    CEditPublic* edit = Edit();
    const bool valueMode = mode == kModeValue || mode == kModeOtherName || mode == kModeLocal;
    // The row is compared by address, so any property but CharSize stops here.
    if (edit == nullptr || &row != &kCharSizeRow || (!valueMode && mode != kModeState)) return;
    CStyleParaCursorEx cursor(edit->GetLayoutState());
    std::optional<CCharAttrValue> value;
    const int32_t state = binding_ == kCaretParagraphs
                              ? cursor.GetParaAttrAtCaret(edit->GetCaret(), row.caret[kRead], value)
                              : cursor.GetParaAttrInRange(*range_, row.range[kRead], value);
    if (mode == kModeState) {
        if (state != char_attr_state::kMixed) result.SetLong(state);
        return;
    }
    if (value) PropertyValue(row.get, *value, result);
}

// The order of the checks matters. The undo step comes first, so a put that later raises or
// changes nothing has still stored one. The value is then converted and checked, and only after
// that are the edit root and the binding mask tested. An unfit value can thus raise even where the
// put would have been ignored.
void CCharStyle::WriteAttribute(const CharStyleRow& row, kelto::CMacroArgs& args) {
    StoreUndoStep();
    const int32_t mode = PutMode(args);
    CEditPublic* edit = Edit();
    // Turns the binding into its mask bit. A range (2) gives 4, which is in kChars (6), so
    // RotateAngle is set there with code 45. Range paragraphs (4) give 16, which is not, so that
    // put ends without a change, while a Mode 2 put passes through kAll (30) and cancels with code
    // 47.
    const uint8_t binding = static_cast<uint8_t>(1u << binding_);
    if (mode == kModeState) {
        // The put's value acts as a switch here: zero means that nothing is removed.
        if (args.GetPutValue()->ToShort() == 0 || edit == nullptr || (row.cancelBindings & binding) == 0) return;
        if (IsParagraphForm()) {
            CStyleParaCursorEx cursor(edit->GetLayoutState());
            static_cast<void>(binding_ == kCaretParagraphs
                                  ? cursor.CancelParaAttrAtCaret(edit->GetCaret(), row.caret[kCancel])
                                  : cursor.CancelParaAttrInRange(*range_, row.range[kCancel]));
            return;
        }
        CStyleParaCursor cursor(edit->GetLayoutState());
        static_cast<void>(binding_ == kCaret ? cursor.CancelCharAttrAtCaret(edit->GetCaret(), row.caret[kCancel])
                                             : cursor.CancelCharAttrInRange(*range_, row.range[kCancel]));
        return;
    }
    // Modes 3 and 100 exist only for reading, so a put with them or with an unknown mode changes
    // nothing.
    if (mode != kModeValue) return;
    const std::optional<CCharAttrValue> value = EngineValue(row.put, *args.GetPutValue());
    if (!value) return;
    // A value the characters cannot take raises before anything changes; the paragraph forms
    // keep their own ranges but for the size, which is one wherever it goes.
    const bool charRecords = !IsParagraphForm() || row.put == PutForm::kSize;
    // The check takes the range numbering even for the caret form, so it must not be given
    // row.caret codes.
    if (charRecords && !CharAttrValueFits(row.range[kSet], *value)) RaiseOutOfRange();
    if (edit == nullptr || (row.setBindings & binding) == 0) return;
    if (IsParagraphForm()) {
        CStyleParaCursorEx cursor(edit->GetLayoutState());
        static_cast<void>(binding_ == kCaretParagraphs
                              ? cursor.SetParaAttrAtCaret(edit->GetCaret(), row.caret[kSet], *value)
                              : cursor.SetParaAttrInRange(*range_, row.range[kSet], *value));
        return;
    }
    CStyleParaCursor cursor(edit->GetLayoutState());
    // The cursor's result is dropped, so a macro does not learn that a set failed.
    static_cast<void>(binding_ == kCaret ? cursor.SetCharAttrAtCaret(edit->GetCaret(), row.caret[kSet], *value)
                                         : cursor.SetCharAttrInRange(*range_, row.range[kSet], *value));
}

// Leaves the result as it was, without touching the control or checking the arguments.
void CCharStyle::GetNoReading(kelto::CMacroArgs&, kelto::CMacroValue&) {}

// The local pointer holds the application object during the call, and the result takes a reference
// of its own.
void CCharStyle::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    if (application.Get() != nullptr) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

// parent_ is not counted by this object, so the reference for the caller must be added here. After
// DetachParent or DetachRange the answer is Empty.
void CCharStyle::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (parent_ != nullptr) result.SetObject(parent_, kelto::macro_ref::kAddRef);
}

// Defines the get and the put of a property from one row, so that both sides use the same codes
// and matching conversions. The name must match the Get and Put pair declared in the class.
#define VLK_CHAR_STYLE_PROPERTY(Name, Row)                                                            \
    void CCharStyle::Get##Name(kelto::CMacroArgs& args, kelto::CMacroValue& result) {                 \
        ReadAttribute(Row, args, result);                                                           \
    }                                                                                               \
    void CCharStyle::Put##Name(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteAttribute(Row, args); }

// Rows without a read code are left out of this list, since the macro would also define a get for
// them.
VLK_CHAR_STYLE_PROPERTY(CharSize, kCharSizeRow)
VLK_CHAR_STYLE_PROPERTY(CharAdjustment, kAdjustmentRow)
VLK_CHAR_STYLE_PROPERTY(CharVRatio, kVRatioRow)
VLK_CHAR_STYLE_PROPERTY(CharHRatio, kHRatioRow)
VLK_CHAR_STYLE_PROPERTY(RotateAngle, kRotateRow)
VLK_CHAR_STYLE_PROPERTY(OpenFaceEdge, kOpenEdgeRow)
VLK_CHAR_STYLE_PROPERTY(OpenFacePattern, kOpenPatternRow)
VLK_CHAR_STYLE_PROPERTY(Pattern, kPatternRow)
VLK_CHAR_STYLE_PROPERTY(UnderLine, kUnderLineRow)
VLK_CHAR_STYLE_PROPERTY(UpperLine, kUpperLineRow)
VLK_CHAR_STYLE_PROPERTY(StrikeThrough, kStrikeRow)
VLK_CHAR_STYLE_PROPERTY(CharBorder, kBorderRow)
VLK_CHAR_STYLE_PROPERTY(CharColor, kCharColorRow)
VLK_CHAR_STYLE_PROPERTY(DecoColor, kDecoColorRow)
VLK_CHAR_STYLE_PROPERTY(AbsCharSpace, kAbsSpaceRow)
VLK_CHAR_STYLE_PROPERTY(RelCharSpace, kRelSpaceRow)
VLK_CHAR_STYLE_PROPERTY(AbsBaseShift, kAbsShiftRow)
VLK_CHAR_STYLE_PROPERTY(RelBaseShift, kRelShiftRow)
VLK_CHAR_STYLE_PROPERTY(Reverse, kReverseRow)
VLK_CHAR_STYLE_PROPERTY(Shadow, kShadowRow)
VLK_CHAR_STYLE_PROPERTY(ShadowColor, kShadowColorRow)
VLK_CHAR_STYLE_PROPERTY(Closeness, kClosenessRow)
VLK_CHAR_STYLE_PROPERTY(ProhibitDivide, kProhibitRow)
VLK_CHAR_STYLE_PROPERTY(AsideDot, kAsideDotRow)
VLK_CHAR_STYLE_PROPERTY(Italic, kItalicRow)
VLK_CHAR_STYLE_PROPERTY(Bold, kBoldRow)
#undef VLK_CHAR_STYLE_PROPERTY

// The puts whose attribute only the paragraph forms take: one undo step, nothing else here.
void CCharStyle::PutSlantVAngle(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteAttribute(kSlantVRow, args); }
void CCharStyle::PutSlantHAngle(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteAttribute(kSlantHRow, args); }
void CCharStyle::PutBoldEdge(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteAttribute(kBoldEdgeRow, args); }

}  // namespace vlk
