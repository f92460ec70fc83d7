#pragma once
// The handler of upright runs in vertical text (kind 71): a short run of digits or letters set
// upright, side by side across the line. The run is the text of the field's key-1 parameter
// (value 257); its key-0 parameter holds the one unit U+0006. The handler wraps the runs of a
// range's pieces that are made of the chosen character classes and are not longer than a set
// length, removes such runs again, and tests whether a range can take one.

#include <cstdint>

#include "control/fields/field_handler.h"

namespace kelto {
class CMacroArgs;
}

namespace vlk {

class CParaCursor;
class CRangeUnit;
class CTextFieldAccess;
struct RangePiece;

namespace cross_field {
inline constexpr uint16_t kKind = 71;
inline constexpr uint32_t kAttributes = 0x2100005;
inline constexpr uint16_t kResultValue = 1;
inline constexpr char16_t kResultUnit = 0x0006;
inline constexpr uint16_t kRunKey = 1;
inline constexpr uint16_t kRunValue = 257;
// The most characters a piece may hold to take an upright run.
inline constexpr int32_t kMostTestedChars = 8;
}  // namespace cross_field

// The refusals of CCrossHandler::Test.
namespace cross_rule {
inline constexpr int32_t kPieceUnreadable = 0x01011196;
inline constexpr int32_t kTooManyChars = 0x01011176;
inline constexpr int32_t kCutsField = 0x01011177;
inline constexpr int32_t kBreakInside = 0x01010FDC;
inline constexpr int32_t kCellItem = 0x01010FDE;
inline constexpr int32_t kParagraphItem = 0x01010FE8;
}  // namespace cross_rule

// What IRange SetCross hands the handler: the classes to set upright (booleans) and the longest
// run that is set upright.
struct CCrossArgs {
    int32_t numeral = 0;
    int32_t alphabet = 0;
    int32_t japanese = 0;
    int32_t length = 0;

    // The four arguments as 32-bit integers (a missing one is 0); a bad one raises its
    // conversion error.
    static CCrossArgs Read(const kelto::CMacroArgs& args);
    // Whether a unit may be part of a run: a tab and U+0004 always, another unit below U+0020
    // never; with no class chosen every other character; else the characters of the chosen
    // classes (digits with their brackets and separators, Latin letters with the apostrophe
    // and the hyphen; their full-width forms and the Japanese brackets too with `japanese`).
    bool Accepts(char16_t unit) const;
    bool AnyClass() const { return numeral != 0 || alphabet != 0 || japanese != 0; }
};

class CCrossHandler final : public CFieldHandler {
public:
    CCrossHandler(CEditPublic& edit, const CRangeUnit& range) : CFieldHandler(&edit), range_(range) {}

    // Walks the range's pieces from its end to its start, each piece an undo step of its own:
    // every run of accepted characters not longer than args.length becomes an upright run (its
    // tabs made spaces); with no class chosen only the first run of a piece is looked at. The
    // result text of a ruby, a typed field, a correction mark or a hyperlink-like object (kinds
    // 72-75) is scanned as text (a piece that starts inside such a result takes it whole); other
    // items end a run.
    // Every piece is read first: one that cannot be read refuses the command with
    // kPieceUnreadable in GetRefusal, nothing changed. 1 when any run was made, else 0.
    [[nodiscard]] int32_t SetCross(const CCrossArgs& args);
    int32_t GetRefusal() const { return refusal_; }
    // Every upright run starting in the range, or holding its start, gives way to its text.
    // 1 when any went.
    [[nodiscard]] int32_t Cancel();
    // Whether every piece of the range may become an upright run: 0, else the first refusal
    // (a piece that cannot be read refuses with kPieceUnreadable).
    int32_t Check() override;

private:
    // The units [at, at + length) of the cursor's text made an upright run; false (the text as
    // it was) when an item cannot go in.
    bool WrapRun(CParaCursor& cursor, int32_t at, int32_t length);
    // The test of one piece whose units are read.
    int32_t CheckPiece(CTextFieldAccess& fields, const RangePiece& piece);

    const CRangeUnit& range_;
    int32_t refusal_ = 0;
};

}  // namespace vlk
