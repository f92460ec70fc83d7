// The built-in text styles of a sheet: the ranked styles, whose stored names are pseudo-names
// and whose display names come from a fixed table, and the two footnote styles.
#include <array>
#include <string>

#include "control/core/shell/undo_journal.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/profile_values.h"
#include "control/styles/style_file_sheet.h"
#include "control/styles/style_sheet_suspended_edit.h"

namespace vlk {

namespace {

// Creates the ranked and footnote styles on demand and converts a rank between its number, style
// id, display name and two-unit pseudo-name. A ranked style is stored under its pseudo-name, while
// callers get the display name back. Its record comes from the user's style file when that can be
// read, and from reset values with zeroed indents otherwise. The footnote styles are found by
// name, not by a fixed id. The adding methods edit the sheet through WithJournalSuspended and
// return 1 for success, whereas AddTextStyle reports success as 0.
constexpr std::u16string_view kRankWord = u"ランク";
constexpr char16_t kFullWidthZero = u'０';
constexpr char16_t kFullWidthNine = u'９';
constexpr char16_t kPseudoNameMark = 0xFFFF;
// The user's setting that names the style file of the ranked styles' defaults.
constexpr std::u16string_view kStyleFileSettingKey = u"System\\General\\File";
constexpr std::u16string_view kRankStyleFileName = u"ParagraphStyle";

// Gives one or two digits without a leading zero: 7 becomes ７ and 12 becomes １２. The value must
// lie in 0 to 99, because 100 / 10 would step past ９.
std::u16string FullWidthNumber(int32_t value) {
    std::u16string digits;
    if (value >= 10) digits.push_back(static_cast<char16_t>(kFullWidthZero + value / 10));
    digits.push_back(static_cast<char16_t>(kFullWidthZero + value % 10));
    return digits;
}

// Built on the first call and kept until the program ends, so the views that RankDisplayName
// returns stay valid.
const std::array<std::u16string, CLayoutStyleSheet::kRankNameCount>& RankNames() {
    static const auto names = [] {
        std::array<std::u16string, CLayoutStyleSheet::kRankNameCount> made;
        for (int32_t rank = 1; rank <= CLayoutStyleSheet::kRankNameCount; ++rank) {
            made[static_cast<size_t>(rank - 1)] = u"<" + std::u16string(kRankWord) + FullWidthNumber(rank) + u">";
        }
        return made;
    }();
    return names;
}

bool IsFullWidthDigit(char16_t unit) {
    return unit >= kFullWidthZero && unit <= kFullWidthNine;
}

// With keepArea the base position, shift and character ratios stay as the reset left them, and the
// three numeric arguments are ignored.
CTextLayoutStyle FootnoteStyleRecord(uint16_t charHRatio, uint16_t charVRatio, int16_t baseShift, bool keepArea) {
    CTextLayoutStyle record{};
    ResetTextLayoutStyle(record);
    record.Kind = CTextLayoutStyle::kUnlistedStyle;
    record.CharSizeUnit = 2;
    if (!keepArea) {
        record.BasePosition = 0;
        record.BaseShiftMode = 0;
        record.BaseShift = baseShift;
        record.CharHRatio = charHRatio;
        record.CharVRatio = charVRatio;
    }
    return record;
}

}  // namespace

std::u16string_view CLayoutStyleSheet::RankDisplayName(int32_t rank) {
    if (rank < 1 || rank > kRankNameCount) return {};
    return RankNames()[static_cast<size_t>(rank - 1)];
}

// Parses the name without the angle brackets of the display form: ランク１２ gives 1 * 10 + 2 = 12.
// Names that don't match, or whose number exceeds kRankNameCount, give -1.
int32_t CLayoutStyleSheet::RankOfStyleName(std::u16string_view name) {
    if ((name.size() != 4 && name.size() != 5) || name.substr(0, 3) != kRankWord) return -1;
    const std::u16string_view digits = name.substr(3);
    // Refusing a leading zero leaves one spelling per rank, so ランク０１ is no rank name, and it also
    // rules out rank 0.
    if (digits.front() == kFullWidthZero) return -1;
    int32_t rank = 0;
    for (const char16_t unit : digits) {
        if (!IsFullWidthDigit(unit)) return -1;
        rank = rank * 10 + (unit - kFullWidthZero);
    }
    return rank <= kRankNameCount ? rank : -1;
}

bool CLayoutStyleSheet::IsRankStyleName(std::u16string_view name, int32_t& outRank) {
    outRank = RankOfStyleName(name);
    return outRank != -1;
}

// The rank is stored as a raw code unit after the mark, not as a digit: rank 3 gives the units
// 0xFFFF, 0x0003.
std::u16string CLayoutStyleSheet::RankPseudoName(int32_t rank) {
    return {kPseudoNameMark, static_cast<char16_t>(rank)};
}

// An id outside the ranked range gets just the reset record. The style file is tried only when the
// setting yields a non-empty path and the sheet has a font table, which the read needs.
void CLayoutStyleSheet::GetBuiltinTextStyleDefault(uint16_t id, CTextLayoutStyle& outRecord) const {
    ResetTextLayoutStyle(outRecord);
    if (id < kFirstRankedId || id > kLastRankedId) return;
    const std::optional<std::u16string> path = ReadUserString(ProfilePath(kStyleFileSettingKey), kRankStyleFileName);
    if (path && !path->empty() && fontTable_ != nullptr &&
        CStyleFileSheet::ReadRankDefault(*path, RankOfId(id), *fontTable_, outRecord)) {
        return;
    }
    // Reset again, so that nothing a failed read may have written stays in the record.
    ResetTextLayoutStyle(outRecord);
    outRecord.IndentMode = 0;
    outRecord.IndentHead = 0;
    outRecord.IndentEnd = 0;
    outRecord.IndentHeadShiftBase = 0;
    outRecord.IndentEndShiftBase = 0;
}

// A style already present is left unchanged and its record copied out. The out parameters may be
// null, and they are written only on success.
int32_t CLayoutStyleSheet::AddBuiltinTextStyle(int32_t rank, CTextLayoutStyle* outRecord, uint16_t* outId,
                                               std::u16string* outName) {
    if (rank < 1 || rank > kRankNameCount) return 0;
    const uint16_t id = IdOfRank(rank);
    const bool made = WithJournalSuspended([&] {
        if (const CTextLayoutStyle* present = FindTextStyleRecord(id)) {
            if (outRecord != nullptr) *outRecord = *present;
            return true;
        }
        CTextLayoutStyle record{};
        GetBuiltinTextStyleDefault(id, record);
        uint16_t added = 0;
        // The style must land on the id that belongs to its rank, because later lookups go by that
        // id; any other id counts as failure.
        if (AddTextStyle(record, RankPseudoName(rank), &added, id) != 0 || added != id) return false;
        if (outRecord != nullptr) *outRecord = record;
        return true;
    });
    if (!made) return 0;
    if (outName != nullptr) outName->assign(RankDisplayName(rank));
    if (outId != nullptr) *outId = id;
    return 1;
}

int32_t CLayoutStyleSheet::AddFootnoteStyles(uint16_t charHRatio, uint16_t charVRatio, int16_t baseShift,
                                             bool keepArea) {
    return WithJournalSuspended([&] {
        bool made = true;
        for (const int32_t which : {kFootnoteTextStyle, kFootnoteAreaStyle}) {
            // keepArea affects only the area style here; the text style takes the given ratios and
            // shift in either case.
            const CTextLayoutStyle record = FootnoteStyleRecord(
                charHRatio, charVRatio, baseShift, which == kFootnoteAreaStyle && keepArea);
            uint16_t id = 0;
            const std::u16string_view name = kFootnoteStyleNames[which];
            if (GetTextStyleByName(name, &id, nullptr) != 0) {
                // The call stands before "&& made" so that the second style is still processed
                // after the first has failed.
                made = ModifyTextStyle(id, &record, std::nullopt, 1) == 1 && made;
            } else {
                made = AddTextStyle(record, name, nullptr, kAnyStyleId) == 0 && made;
            }
        }
        return made ? 1 : 0;
    });
}

int32_t CLayoutStyleSheet::AddFootnoteStyle(int32_t which, uint16_t charHRatio, uint16_t charVRatio,
                                            int16_t baseShift, bool keepArea) {
    if (which != kFootnoteTextStyle && which != kFootnoteAreaStyle) return 0;
    const std::u16string_view name = kFootnoteStyleNames[which];
    // A style that exists counts as success and keeps its record, unlike in AddFootnoteStyles,
    // which overwrites it.
    if (GetTextStyleByName(name, nullptr, nullptr) != 0) return 1;
    return WithJournalSuspended([&] {
        const CTextLayoutStyle record =
            FootnoteStyleRecord(charHRatio, charVRatio, baseShift, keepArea);
        return AddTextStyle(record, name, nullptr, kAnyStyleId) == 0 ? 1 : 0;
    });
}

}  // namespace vlk
