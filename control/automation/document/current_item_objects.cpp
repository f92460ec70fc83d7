// The objects of the in-text items at the caret: each kind's handler made at the caret for one
// read or one write.

#include "control/automation/document/current_item_objects.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "common/macro_string.h"
#include "control/fieldhandlers/index_entry_handler.h"
#include "platform/util/utf16_string.h"

namespace vlk {

namespace {

// Reads and writes the leader, variable space, ruby, numbering, reference, footnote or index entry
// at the caret for macro clients. Getters look the item up anew through AtCaret, mostly into the
// object's record, and then answer one member of it. Puts store one value in the record and call
// Apply, which opens an undo step and has a fresh handler write the member its mask names. When no
// item is found, the number getters of numberings, references and footnotes answer kNoNumber,
// while the other value getters leave the result empty.
constexpr int32_t kNoNumber = -1;

// Negative values pass through unchanged, unlike in the field objects' PutShort, which turns them
// into 0 for unsigned members.
int16_t PutShort(const kelto::CMacroArgs& args) { return args.GetPutValue()->ToShort(); }
// The value arrives as a signed long and its bits are kept, so -1 becomes 0xFFFFFFFF. The colour
// getters cast back the same way, so a colour with the top bit set reads as a negative number.
uint32_t PutColor(const kelto::CMacroArgs& args) { return static_cast<uint32_t>(args.GetPutValue()->ToLong()); }

// A put's number x scale truncated toward zero; none when it is not a finite number that a
// 32-bit width can hold.
std::optional<int32_t> ScaledWidth(const kelto::CMacroArgs& args, double scale) {
    // With a scale of 100, 1.239 becomes 123.9 and then 123; with a scale of 10, -0.57 becomes
    // -5.7 and then -5.
    const double scaled = std::trunc(args.GetPutValue()->ToDouble() * scale);
    // The test must stand before the cast, because converting a NaN, an infinity or an
    // out-of-range double to int32_t is undefined. Both limits are exact as doubles, so the
    // comparison does not round.
    if (!std::isfinite(scaled) || scaled < std::numeric_limits<int32_t>::min() ||
        scaled > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(scaled);
}

}  // namespace

// ---- Leader ----

bool CCurrentLeader::Read() {
    return AtCaret(Control(), [&](CEditPublic& edit, const CTextPos& caret) {
               CLeaderHandler handler(edit, caret);
               return handler.GetInfoAtCaret(record_);
           }) != 0;
}

void CCurrentLeader::Apply(uint32_t mask) {
    // The step is opened before the handler changes the text, so that the change belongs to it. It
    // is opened even when no leader turns out to be at the caret, and the handler's answer is
    // dropped.
    StoreCurrentUndoStep(Control());
    static_cast<void>(AtCaret(Control(), [&](CEditPublic& edit, const CTextPos& caret) {
        CLeaderHandler handler(edit, caret);
        return handler.SetInfoAtCaret(record_, mask);
    }));
}

void CCurrentLeader::GetKind(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (Read()) result.SetShort(record_.kind);
}
void CCurrentLeader::PutKind(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The record is not read first, so its other members may be zero or left from an earlier read;
    // the mask passed to Apply keeps them out of the document.
    record_.kind = PutShort(args);
    Apply(CLeaderHandler::kSetKind);
}
void CCurrentLeader::GetColor(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (Read()) result.SetLong(static_cast<int32_t>(record_.color));
}
void CCurrentLeader::PutColor(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The vlk:: is needed: inside the class, the plain name PutColor finds this member function
    // and hides the helper at the top.
    record_.color = vlk::PutColor(args);
    Apply(CLeaderHandler::kSetColor);
}
void CCurrentLeader::GetPosition(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (Read()) result.SetShort(record_.position);
}
void CCurrentLeader::PutPosition(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    record_.position = PutShort(args);
    Apply(CLeaderHandler::kSetPosition);
}
void CCurrentLeader::GetOptionCode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (Read()) result.SetShort(record_.optionCode);
}
void CCurrentLeader::PutOptionCode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    record_.optionCode = PutShort(args);
    Apply(CLeaderHandler::kSetOptionCode);
}

// ---- Variable space ----

bool CCurrentVariableSpace::Read() {
    return AtCaret(Control(), [&](CEditPublic& edit, const CTextPos& caret) {
               CVariableSpaceHandler handler(edit, caret);
               return handler.GetInfoAtCaret(record_);
           }) != 0;
}

void CCurrentVariableSpace::Apply(uint32_t mask) {
    StoreCurrentUndoStep(Control());
    static_cast<void>(AtCaret(Control(), [&](CEditPublic& edit, const CTextPos& caret) {
        CVariableSpaceHandler handler(edit, caret);
        return handler.SetInfoAtCaret(record_, mask);
    }));
}

void CCurrentVariableSpace::PutScaledWidth(kelto::CMacroArgs& args, double scale, uint32_t mask) {
    const std::optional<int32_t> width = ScaledWidth(args, scale);
    // A number that cannot be held is dropped before the record or the undo history is touched, so
    // such a put leaves no trace and raises no error here.
    if (!width) return;
    record_.width = *width;
    Apply(mask);
}

void CCurrentVariableSpace::GetKind(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (Read()) result.SetShort(record_.kind);
}
void CCurrentVariableSpace::PutKind(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    record_.kind = PutShort(args);
    Apply(CVariableSpaceHandler::kSetKind);
}
void CCurrentVariableSpace::GetColor(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (Read()) result.SetLong(static_cast<int32_t>(record_.color));
}
void CCurrentVariableSpace::PutColor(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    record_.color = vlk::PutColor(args);
    Apply(CVariableSpaceHandler::kSetColor);
}
void CCurrentVariableSpace::GetPosition(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (Read()) result.SetLong(record_.position);
}
void CCurrentVariableSpace::PutPosition(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    record_.position = PutShort(args);
    Apply(CVariableSpaceHandler::kSetPosition);
}
void CCurrentVariableSpace::GetWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (Read()) result.SetDouble(record_.width * 0.01);
}
void CCurrentVariableSpace::PutWidth(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    PutScaledWidth(args, 100.0, CVariableSpaceHandler::kSetWidth);
}
void CCurrentVariableSpace::GetRelWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // A relative width is held in tenths, so a stored 15 answers 1.5. For a space with another
    // width mode the result stays empty, and GetAbsWidth answers instead.
    if (Read() && record_.widthMode == CVariableSpaceSettings::kRelative) result.SetDouble(record_.width * 0.1);
}
void CCurrentVariableSpace::PutRelWidth(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The three width puts share the record's one width member. The mask tells the handler which
    // meaning it has, and the scale must match it: 1.5 is stored as 15 here but as 150 by
    // PutAbsWidth.
    PutScaledWidth(args, 10.0, CVariableSpaceHandler::kSetRelativeWidth);
}
void CCurrentVariableSpace::GetAbsWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // This is the exact complement of the test in GetRelWidth, so for a space at the caret one of
    // the two answers and the other stays empty. An absolute width is held in hundredths: 150
    // answers 1.5.
    if (Read() && record_.widthMode != CVariableSpaceSettings::kRelative) result.SetDouble(record_.width * 0.01);
}
void CCurrentVariableSpace::PutAbsWidth(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    PutScaledWidth(args, 100.0, CVariableSpaceHandler::kSetAbsoluteWidth);
}

// ---- Ruby ----

bool CCurrentRuby::Read() {
    return AtCaret(Control(), [&](CEditPublic& edit, const CTextPos&) {
               // Unlike the leader and variable space handlers, this one takes no caret position,
               // so the one AtCaret supplies is left unused.
               CRubyHandler handler(edit);
               return handler.GetInfoAtCaret(record_);
           }) != 0;
}

void CCurrentRuby::Apply(uint32_t mask) {
    StoreCurrentUndoStep(Control());
    static_cast<void>(AtCaret(Control(), [&](CEditPublic& edit, const CTextPos&) {
        CRubyHandler handler(edit);
        return handler.SetInfoAtCaret(record_, mask);
    }));
}

void CCurrentRuby::GetString(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (Read()) SetCurrentText(record_.reading, result);
}
void CCurrentRuby::PutString(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // No length limit is passed here, unlike the keyword and document-information name puts of the
    // field objects.
    record_.reading = PutCurrentText(args);
    Apply(CRubyHandler::kSetReading);
}
void CCurrentRuby::GetEvenlySpacing(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (Read()) result.SetBool(record_.evenlySpacing ? 1 : 0);
}
void CCurrentRuby::PutEvenlySpacing(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    record_.evenlySpacing = args.GetPutValue()->ToBool();
    Apply(CRubyHandler::kSetEvenlySpacing);
}
void CCurrentRuby::GetPosition(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (Read()) result.SetShort(record_.position);
}
void CCurrentRuby::PutPosition(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    record_.position = PutShort(args);
    Apply(CRubyHandler::kSetPosition);
}
void CCurrentRuby::GetParentString(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (Read()) SetCurrentText(record_.baseText, result);
}
void CCurrentRuby::GetSearched(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (Read()) result.SetBool(record_.searched ? 1 : 0);
}

// ---- Numbering and the references ----

void CCurrentNumbering::IsRefered(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The lambda's 1 or 0 becomes the boolean directly. AtCaret's own 0, when there is no edit
    // root object, therefore reads as false and not as empty.
    const int32_t referred =
        AtCaret(Control(), [](CEditPublic& edit, const CTextPos&) { return IsNumberingAtCaretReferred(edit) ? 1 : 0; });
    result.SetBool(referred);
}

void CCurrentNumbering::GetNumber(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The numbering is looked up again for each of the three number properties, so moving the
    // caret between two reads can give numbers from different numberings.
    const bool read =
        AtCaret(Control(), [&](CEditPublic& edit, const CTextPos&) { return GetNumberingAtCaret(edit, record_); }) != 0;
    result.SetLong(read ? record_.number : kNoNumber);
}
void CCurrentNumbering::GetInitialNumber(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const bool read =
        AtCaret(Control(), [&](CEditPublic& edit, const CTextPos&) { return GetNumberingAtCaret(edit, record_); }) != 0;
    result.SetLong(read ? record_.initialNumber : kNoNumber);
}
void CCurrentNumbering::GetFormatNumber(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const bool read =
        AtCaret(Control(), [&](CEditPublic& edit, const CTextPos&) { return GetNumberingAtCaret(edit, record_); }) != 0;
    // The index is held from 0 and shown from 1: index 0 answers 1. The addition is made only
    // after a successful read, so -1 still means that no numbering was found.
    result.SetLong(read ? record_.formatIndex + 1 : kNoNumber);
}

void CCurrentReferNumbering::GetNumber(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // No record is kept for references; the number lives in this local for the one call and is
    // widened to a long for the answer.
    int16_t number = 0;
    const bool read =
        AtCaret(Control(), [&](CEditPublic& edit, const CTextPos&) { return GetReferNumberingAtCaret(edit, number); }) != 0;
    result.SetLong(read ? number : kNoNumber);
}

void CCurrentReferPage::GetNumber(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    int16_t number = 0;
    const bool read =
        AtCaret(Control(), [&](CEditPublic& edit, const CTextPos&) { return GetReferPageAtCaret(edit, number); }) != 0;
    result.SetLong(read ? number : kNoNumber);
}

// ---- Footnote ----

bool CCurrentFootnote::Read() {
    return AtCaret(Control(), [&](CEditPublic& edit, const CTextPos&) { return GetFootnoteAtCaret(edit, record_); }) != 0;
}

void CCurrentFootnote::GetNumber(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // With no footnote at the caret the number is -1, while the text, size and style getters below
    // leave their result empty.
    result.SetLong(Read() ? record_.number : kNoNumber);
}
void CCurrentFootnote::GetString(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (Read()) SetCurrentText(record_.markText, result);
}
void CCurrentFootnote::GetSize(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (Read()) result.SetLong(record_.size);
}
void CCurrentFootnote::GetStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (Read()) SetCurrentText(record_.styleName, result);
}

// ---- Index entry ----

std::u16string CCurrentIndexEntry::MakeEntryName(uint32_t number) {
    // Number 0 gives an empty name, so "IndexEntry0" never appears; number 7 gives "IndexEntry7".
    if (number == 0) return {};
    return u"IndexEntry" + plat::Utf8ToUtf16(std::to_string(number));
}

void CCurrentIndexEntry::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    uint32_t number = 0;
    const bool read = AtCaret(Control(), [&](CEditPublic& edit, const CTextPos&) {
                          CIndexEntryHandler handler(edit, nullptr);
                          return handler.GetEntryAtCaret(number);
                      }) != 0;
    // The name is built from the entry's number at each read and is not stored. A lookup that
    // succeeds with number 0 still sets a text, the empty one.
    if (read) SetCurrentText(MakeEntryName(number), result);
}

}  // namespace vlk
