#pragma once
// The conversion of a range's characters between their half-width and full-width forms, class
// by class: Latin letters, spaces, digits, symbols, kana and all the others (kanji among them).
// In-text items and control units are carried over unchanged; characters without a form of the
// other width get the half-width ratio (50 % across, 100 % along) instead, or lose it. A line
// cursor made for one call: it carries its own buffers, so callers allocate it.

#include <array>
#include <cstdint>

#include "control/editing/para_cursor.h"
#include "control/textstore/text_attr_record.h"

namespace kelto {
class CMacroArgs;
}

namespace vlk {

class CEditPublic;
class CFontTable;
class CRangeUnit;
class CTextFieldAccess;

// What each class of characters becomes: 0 stays, 1 half width, 2 full width.
struct CCodeConvertOptions {
    static constexpr int16_t kLeave = 0;
    static constexpr int16_t kToHalfWidth = 1;
    static constexpr int16_t kToFullWidth = 2;

    int16_t roman = kLeave;
    int16_t space = kLeave;
    int16_t numeric = kLeave;
    int16_t symbol = kLeave;
    int16_t kana = kLeave;
    int16_t kanji = kLeave;

    // The six arguments (Roman, Space, Numeric, Symbol, Kana, Kanji) as 16-bit values (a missing
    // one is 0); a bad one raises its conversion error.
    static CCodeConvertOptions Read(const kelto::CMacroArgs& args);
    bool Any() const {
        return roman != kLeave || space != kLeave || numeric != kLeave || symbol != kLeave || kana != kLeave ||
               kanji != kLeave;
    }
};

class CCodeConvertCursor final : public CParaCursor {
public:
    // The most units a segment reads, and the most its conversion writes (a character grows to
    // at most two units): a line is converted segment by segment.
    static constexpr int32_t kSourceCapacity = 514;
    static constexpr int32_t kTargetCapacity = 2 * kSourceCapacity;

    explicit CCodeConvertCursor(CEditPublic& edit);

    // Converts the characters of the range, its lines from the last to the first, after an undo
    // step of its own: a character's records go with its new units; the lines are laid out
    // again and the caret placed again. The result text of a field whose result is computed is
    // left as it is; the text of one whose result may be edited is converted (but for numeral,
    // date and time fields and correction marks). 1 when the range was converted; 0 when its
    // text or a line of it could not be had, the changes then taken back with the undo step
    // (when the journal records the step alone).
    [[nodiscard]] int32_t Convert(const CRangeUnit& range, const CCodeConvertOptions& options);

private:
    // The classes of Classify.
    enum class CharKind { kSpace, kNumeric, kRoman, kKana, kSymbol, kOther };

    // The class of a unit with the class of the character before it (which an apostrophe and
    // the prolonged sound marks take).
    static CharKind Classify(char16_t unit, CharKind before);
    int16_t OptionOf(CharKind kind) const;
    // Whether the field at the position is carried over whole: it has parameters and its result
    // is computed, or is one of the editable results that stay.
    bool KeepsWhole(int32_t field);
    // The first position from pos on that lies outside every text kept as it stands.
    int32_t PastKeptText(int32_t pos);
    // Converts [from, to) of the current text segment by segment (with mayStartInField, from
    // first moved past text kept as it is); false when a replacement failed (the rest of the
    // line unconverted).
    bool ConvertPiece(int32_t from, int32_t to, bool mayStartInField);
    // The target of the segment of `taken` source units at pos written over it: the stretch
    // from the first to the last character whose length changes replaced, and around it the
    // units and the records overwritten over the span where they differ from the target; false
    // when a write failed.
    bool WriteSegment(int32_t pos, int32_t taken);
    // Fills the target from the source read at pos (count units, the piece going on to `end`):
    // the source units taken, 0 when the first element lies beyond the segment (its length in
    // skip: an item longer than a segment, carried over as it is).
    int32_t ConvertSegment(int32_t pos, int32_t count, int32_t end, int32_t& targetLength, int32_t& skip);
    // One character of `length` units from source index i into the target: false when the target
    // has no room for it.
    bool ConvertCharacter(int32_t i, int32_t length, int32_t& targetLength);
    // Copies `length` source units from i into the target unchanged; false without room.
    bool CopyUnits(int32_t i, int32_t length, int32_t& targetLength);
    // The record's font is kept for a full-width form only when it can show one.
    void FitFontToFullWidth(CTextAttrRecord& record);

    CEditPublic& edit_;
    CCodeConvertOptions options_;
    CTextFieldAccess* fields_ = nullptr;
    CFontTable* fonts_ = nullptr;
    CharKind before_ = CharKind::kSymbol;
    bool changed_ = false;
    // The last font asked about, and whether it can show full-width forms.
    int32_t lastFont_ = -1;
    bool lastFontFits_ = false;
    std::array<char16_t, kSourceCapacity> sourceUnits_{};
    std::array<CTextAttrRecord, kSourceCapacity> sourceRecords_{};
    std::array<char16_t, kTargetCapacity> targetUnits_{};
    std::array<CTextAttrRecord, kTargetCapacity> targetRecords_{};
    // The stretch of the segment from the first to the last character whose target has another
    // length than its source, in the source and in the target; -1 when there is none.
    struct ResizedStretch {
        int32_t source = -1;
        int32_t sourceEnd = -1;
        int32_t target = -1;
        int32_t targetEnd = -1;
        bool Any() const { return source >= 0; }
        void Take(int32_t from, int32_t to, int32_t targetFrom, int32_t targetTo) {
            if (!Any()) {
                source = from;
                target = targetFrom;
            }
            sourceEnd = to;
            targetEnd = targetTo;
        }
    };
    ResizedStretch resized_;
};

}  // namespace vlk
