// The paragraph style object (see para_style.h): the attribute table and the common read and
// write of its properties over the paragraph attribute commands at the caret.

#include "control/automation/formats/para_style.h"

#include <new>
#include <string>

#include "common/macro_string.h"
#include "common/runtime/value_kinds.h"
#include "control/automation/formats/char_style.h"
#include "control/automation/formats/style_formats.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "platform/util/saturate.h"

namespace vlk {

// How a property's value travels: a long, a 16-bit integer, or characters kept as half
// characters.
enum class ParaValueForm { kLong, kShort, kHalfChars };

// Moves paragraph properties between macro values and the paragraph attribute commands, either at
// the caret or over a given range. A row joins one property's set, read and cancel codes in both
// numberings with the form of its value, and ReadAttribute and WriteAttribute do the common work
// from it. Beneath them ReadPara, SetPara and CancelPara choose the caret or the range command.
// The range form borrows its range until DetachRange; after that Edit gives null, which keeps the
// range commands from being reached. Writes store an undo step before they change a paragraph.
struct ParaStyleRow {
    int16_t set;  // the caret numbering's codes
    int16_t read;
    int16_t cancel;
    int16_t rangeSet;  // the range numbering's codes
    int16_t rangeRead;
    int16_t rangeCancel;
    ParaValueForm form;
};

namespace {

// The two numberings overlap: 128 sets the alignment at the caret but cancels the line length in a
// range, so a code must go to the command of its own form. Nor can one be worked out from the
// other, since the distance is 28 for most rows and 37 for the style row.
constexpr ParaStyleRow kLineLengthRow{98, 99, 100, 126, 127, 128, ParaValueForm::kHalfChars};
constexpr ParaStyleRow kBasePositionRow{101, 102, 103, 129, 130, 131, ParaValueForm::kLong};
constexpr ParaStyleRow kChainedLineRow{107, 108, 109, 135, 136, 137, ParaValueForm::kLong};
// The comment line has no read codes and -1 fills their places, so this row must not be given to
// ReadAttribute.
constexpr ParaStyleRow kCommentLineRow{110, -1, 112, 138, -1, 140, ParaValueForm::kLong};
constexpr ParaStyleRow kContentLineRow{113, 114, 115, 141, 142, 143, ParaValueForm::kLong};
constexpr ParaStyleRow kAlignmentRow{128, 129, 130, 156, 157, 158, ParaValueForm::kShort};
constexpr ParaStyleRow kLineEndTypeRow{131, 132, 133, 159, 160, 161, ParaValueForm::kLong};
constexpr ParaStyleRow kStyleRow{143, 144, 145, 180, 181, 182, ParaValueForm::kLong};

bool IsIntegerType(uint32_t type) {
    using namespace kelto::macro_type;
    return type == kBool || type == kByte || type == kShort || type == kLong;
}

}  // namespace

CParaStyle::CParaStyle(CVireonControl& control, kelto::CDispatchPart* parent)
    : control_(control), live_(control), parent_(parent) {}

// The range is kept by address and not copied, so its owner must call DetachRange before the range
// goes away.
CParaStyle::CParaStyle(CVireonControl& control, const CRangeUnit& range, kelto::CDispatchPart* rangeObject)
    : control_(control), live_(control), parent_(rangeObject), rangeForm_(true), range_(&range) {}

void CParaStyle::DetachRange() {
    // rangeForm_ stays true, so a detached object goes silent instead of turning to the caret. The
    // character style made from this object was given the same range, and a client may still hold
    // it, so it is detached as well.
    range_ = nullptr;
    if (charStyleObject_ != nullptr) charStyleObject_->DetachRange();
}

CEditPublic* CParaStyle::Edit() const {
    if (rangeForm_ && range_ == nullptr) return nullptr;
    // Also null when the edit root is missing or is not a CEditPublic.
    return dynamic_cast<CEditPublic*>(control_.GetEditRoot());
}

void CParaStyle::StoreUndoStep() {
    // Without a journal no step is stored and the write still goes ahead.
    if (CUndoJournal* journal = control_.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
}

// In the range form this and the four helpers below use range_ without testing it; call them after
// Edit() has given a non-null answer, which rules out a detached range.
int32_t CParaStyle::ReadPara(CEditPublic& edit, CStyleParaCursorEx& cursor, int32_t caretCode, int32_t rangeCode,
                             std::optional<CCharAttrValue>& value) const {
    return rangeForm_ ? cursor.GetParaAttrInRange(*range_, rangeCode, value)
                      : cursor.GetParaAttrAtCaret(edit.GetCaret(), caretCode, value);
}

int CParaStyle::SetPara(CEditPublic& edit, CStyleParaCursorEx& cursor, int32_t caretCode, int32_t rangeCode,
                        const CCharAttrValue& value) const {
    return rangeForm_ ? cursor.SetParaAttrInRange(*range_, rangeCode, value)
                      : cursor.SetParaAttrAtCaret(edit.GetCaret(), caretCode, value);
}

int CParaStyle::CancelPara(CEditPublic& edit, CStyleParaCursorEx& cursor, int32_t caretCode, int32_t rangeCode) const {
    return rangeForm_ ? cursor.CancelParaAttrInRange(*range_, rangeCode)
                      : cursor.CancelParaAttrAtCaret(edit.GetCaret(), caretCode);
}

int32_t CParaStyle::ReadParaEntry(CEditPublic& edit, CStyleParaCursorEx& cursor, uint16_t key,
                                  std::vector<char16_t>& words) const {
    return rangeForm_ ? cursor.GetParaEntryInRange(*range_, key, words)
                      : cursor.GetParaEntryAtCaret(edit.GetCaret(), key, words);
}

int CParaStyle::ApplyParaFormat(CEditPublic& edit, CStyleParaCursorEx& cursor, CParaFormatRequest& request) const {
    return rangeForm_ ? cursor.ApplyParaFormatInRange(*range_, request)
                      : cursor.ApplyParaFormatAtCaret(edit.GetCaret(), request);
}

int32_t CParaStyle::GetMode(const kelto::CMacroArgs& args) {
    // A missing or empty mode means the value itself. Other types are converted here, while
    // PutMode turns them away.
    return args.GetCount() >= 1 && !kelto::IsEmptyValue(*args.GetItem(0)) ? args.GetItem(0)->ToLong() : kModeValue;
}

std::optional<int32_t> CParaStyle::PutMode(const kelto::CMacroArgs& args) {
    // In a put the arguments include the value being put, so a count of 1 means that no mode was
    // given; a get needs just one argument to have a mode.
    if (args.GetCount() < 2 || kelto::IsEmptyValue(*args.GetItem(0))) return kModeValue;
    // No mode at all tells the writers to stop. An integer that is neither known mode is passed
    // on, and the writers then change nothing.
    if (!IsIntegerType(args.GetItem(0)->GetType())) return std::nullopt;
    return args.GetItem(0)->ToShort();
}

void CParaStyle::ReadAttribute(const ParaStyleRow& row, kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t mode = GetMode(args);
    CEditPublic* edit = Edit();
    if (edit == nullptr || (mode != kModeValue && mode != kModeState)) return;
    CStyleParaCursorEx cursor(edit->GetLayoutState());
    std::optional<CCharAttrValue> value;
    const int32_t state = ReadPara(*edit, cursor, row.read, row.rangeRead, value);
    if (mode == kModeState) {
        // A negative state leaves the result as it was, so the client sees no answer instead of a
        // negative number.
        if (state >= 0) result.SetLong(state);
        return;
    }
    if (!value) return;
    if (row.form == ParaValueForm::kHalfChars) {
        // Half characters are stored as whole numbers: 81 reads as 40.5.
        result.SetDouble(value->value / 2.0);
    } else {
        result.SetLong(value->value);
    }
}

void CParaStyle::WriteAttribute(const ParaStyleRow& row, kelto::CMacroArgs& args) {
    // Stored before the arguments are looked at, so a put that returns early below has stored a
    // step too.
    StoreUndoStep();
    const std::optional<int32_t> mode = PutMode(args);
    CEditPublic* edit = Edit();
    if (!mode || edit == nullptr) return;
    CStyleParaCursorEx cursor(edit->GetLayoutState());
    if (*mode == kModeState) {
        // In the state mode a nonzero value cancels the attribute, and 0 leaves it alone.
        if (args.GetPutValue()->ToShort() != 0) static_cast<void>(CancelPara(*edit, cursor, row.cancel, row.rangeCancel));
        return;
    }
    if (*mode != kModeValue) return;
    const kelto::CMacroValue& given = *args.GetPutValue();
    int32_t value = 0;
    switch (row.form) {
        case ParaValueForm::kLong: value = given.ToLong(); break;
        case ParaValueForm::kShort: value = given.ToShort(); break;
        // The reverse of the read, cut to whole halves: 40.5 is stored as 81, while 10.3 becomes
        // 20.6, is stored as 20 and reads back as 10.
        case ParaValueForm::kHalfChars: value = plat::TruncateToInt32(given.ToDouble() * 2.0); break;
    }
    // A value the paragraphs cannot take changes nothing; the put reports nothing to the client.
    static_cast<void>(SetPara(*edit, cursor, row.set, row.rangeSet, CCharAttrValue{0, value}));
}

void CParaStyle::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    if (application.Get() != nullptr) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

void CParaStyle::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (parent_ != nullptr) result.SetObject(parent_, kelto::macro_ref::kAddRef);
}

void CParaStyle::GetCharStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // range_ is null in the caret form as well, so passing it on after a detach would look the
    // same as asking for a caret style. The test also stops a style made earlier from being handed
    // out again.
    if (rangeForm_ && range_ == nullptr) return;
    if (charStyle_.Get() == nullptr) {
        CCharStyle* made = CCharStyle::NewParagraphForm(control_, range_);
        if (made == nullptr) return;
        // The typed pointer lets DetachRange reach the object; charStyle_ holds the reference that
        // keeps it alive.
        charStyleObject_ = made;
        charStyle_ = kelto::AdoptDispatch(made);
    }
    result.SetObject(charStyle_.Get(), kelto::macro_ref::kAddRef);
}

void CParaStyle::GetNothing(kelto::CMacroArgs&, kelto::CMacroValue&) {}
void CParaStyle::PutNothing(kelto::CMacroArgs&, kelto::CMacroValue&) {}

#define VLK_PARA_STYLE_PROPERTY(Name, Row)                                                             \
    void CParaStyle::Get##Name(kelto::CMacroArgs& args, kelto::CMacroValue& result) {                  \
        ReadAttribute(Row, args, result);                                                            \
    }                                                                                                \
    void CParaStyle::Put##Name(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteAttribute(Row, args); }

// The comment line and the style name stay out of this list: the first has no read code, and the
// second travels as a name that must be turned into an id and back.
VLK_PARA_STYLE_PROPERTY(LineLength, kLineLengthRow)
VLK_PARA_STYLE_PROPERTY(BasePosition, kBasePositionRow)
VLK_PARA_STYLE_PROPERTY(ChainedLine, kChainedLineRow)
VLK_PARA_STYLE_PROPERTY(ContentLine, kContentLineRow)
VLK_PARA_STYLE_PROPERTY(Alignment, kAlignmentRow)
VLK_PARA_STYLE_PROPERTY(LineEndType, kLineEndTypeRow)
#undef VLK_PARA_STYLE_PROPERTY

// The comment line has no reading; its write is as the others'.
void CParaStyle::PutCommentLine(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteAttribute(kCommentLineRow, args); }

void CParaStyle::GetStyleFormatName(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroValue id;
    // Read into a local because the client wants a name and not the number. In the state mode id
    // already holds the state, which is why it is passed on unchanged below.
    ReadAttribute(kStyleRow, args, id);
    CEditPublic* edit = Edit();
    if (kelto::IsEmptyValue(id) || edit == nullptr) return;
    const int32_t mode = GetMode(args);
    if (mode == kModeState) {
        result.SetLong(id.ToLong());
        return;
    }
    CStyleParaCursor names(edit->GetLayoutState());
    std::u16string name;
    // An id without a text style name leaves the result as it was.
    if (names.TextStyleNameOf(static_cast<uint16_t>(id.ToLong()), name)) {
        result.SetString(kelto::CMacroString::ConstructFromWide(name.c_str()));
    }
}

void CParaStyle::PutStyleFormatName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    StoreUndoStep();
    const std::optional<int32_t> mode = PutMode(args);
    CEditPublic* edit = Edit();
    if (!mode || edit == nullptr) return;
    CStyleParaCursorEx cursor(edit->GetLayoutState());
    // The paragraphs take the character format of their new style: the whole layout is made
    // anew (laying out only the changed lines keeps their old character sizes).
    if (*mode == kModeState) {
        // The cancel runs when the value is nonzero, and the costly full relayout follows only if
        // the cancel reports a change.
        if (args.GetPutValue()->ToShort() != 0 && CancelPara(*edit, cursor, kStyleRow.cancel, kStyleRow.rangeCancel) != 0) {
            RelayoutForStyles(*edit);
        }
        return;
    }
    if (*mode != kModeValue) return;
    kelto::CMacroValue value;
    // Worked on as a copy, because resolving an object to its default value rewrites the value in
    // place and the caller's argument should stay as given.
    value.Copy(*args.GetPutValue());
    if (value.GetType() == kelto::macro_type::kObject) kelto::runtime::ResolveDefault(value);
    kelto::CMacroString name;
    value.ToString(name);
    CStyleParaCursor names(edit->GetLayoutState());
    const int32_t id = names.ParaStyleIdOfName(name.View());
    // A name that no paragraph style has gives a negative id and changes nothing, so such a put
    // cannot create a style.
    if (id < 0) return;
    if (SetPara(*edit, cursor, kStyleRow.set, kStyleRow.rangeSet, CCharAttrValue{0, id}) != 0) RelayoutForStyles(*edit);
}

void CParaStyle::SetParaAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RunWholeFrame(&CStyleParaCursorEx::SetParaAttributesAtCaret, &CStyleParaCursorEx::SetParaAttributesInRange, args,
                  result);
}

void CParaStyle::CancelParaAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RunWholeFrame(&CStyleParaCursorEx::CancelParaAttributesAtCaret, &CStyleParaCursorEx::CancelParaAttributesInRange,
                  args, result);
}

void CParaStyle::RunWholeFrame(WholeFrameAtCaret atCaret, WholeFrameInRange inRange, const kelto::CMacroArgs& args,
                               kelto::CMacroValue& result) {
    StoreUndoStep();
    CEditPublic* edit = Edit();
    int done = 0;
    if (edit != nullptr) {
        CStyleParaCursorEx cursor(edit->GetLayoutState());
        // The arguments go to the cursor as they came, without the mode handling of the single
        // properties.
        done = rangeForm_ ? (cursor.*inRange)(*range_, args) : (cursor.*atCaret)(edit->GetCaret(), args);
    }
    // These two methods answer in every case: false when there is no edit root, when the range is
    // detached, or when the command did nothing.
    result.SetBool(done != 0);
}

}  // namespace vlk
