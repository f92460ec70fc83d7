/*
 * Applies dialog data for fonts, size and character ratios to the selected character styles and
 * describes the same change for the recorder. Each applier reads its numbered elements once, then
 * gives ApplyToEverySelectedStyle two functions: one that changes a style and one that fills the
 * record. A cancel flag in the data switches both functions and the recorded command together, so
 * the record always matches what was done to the styles.
 */
#include "library/format/font_size_appliers.h"

#include <cstdint>
#include <string>

#include "library/format/dialogs/dialog_units.h"
#include "library/format/selected_range_walk.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using StyleObject = kelto::CDispatchPart;

// Argument positions of the character style's SetCharAttribute and CancelCharAttribute.
namespace font_set_arg {
// The two methods agree only on positions 0 to 3. Setting has four separate font positions, 8 to
// 11, where cancelling has a single one at 6, so the constants of one method must not be used with
// the other.
constexpr int kSize = 0, kAdjustment = 1, kVRatio = 2, kHRatio = 3, kJapaneseFont = 8, kKanaFont = 9,
              kRomanFont = 10, kNumericFont = 11, kDecoMode = 28;
}
namespace font_cancel_arg {
constexpr int kSize = 0, kAdjustment = 1, kVRatio = 2, kHRatio = 3, kFont = 6, kItalic = 23, kBold = 24;
}

// Recorded commands.
constexpr int32_t kFontsRecorded = 1668;
// Size and ratio changes share this command and are told apart by the elements filled: 5 for the
// size, 6 and 7 for the ratios. Element 8, the adjustment, belongs to both.
constexpr int32_t kSizeRecorded = 676;
// Fonts, size and ratios share this command too. Element 1 cancels the fonts, 2 the size, and 3
// and 4 the ratios.
constexpr int32_t kCancelRecorded = 675;
// The record's Latin face element for a Latin font that follows the Japanese one.
constexpr int32_t kRecordedFollowsJapanese = 10;

// kRoman leaves the Japanese and kana fonts alone. kJapanese writes all four fonts, using the
// Japanese one for the Latin and numeric positions as well.
enum class FontSlots { kJapanese, kRoman, kAll };

// Face "A" with style "Bold" becomes "A,Bold". The comma stays even when the style is empty.
std::u16string FaceAndStyle(const std::u16string& face, const std::u16string& style) { return face + u"," + style; }

void ApplyFonts(const CMacroValue& data, FontSlots slots) {
    const DialogDataValues values(data);
    const std::u16string japaneseFace = values.Text(1);
    const std::u16string japaneseStyle = values.Text(2);
    const std::u16string latinFace = values.Text(3);
    const std::u16string latinStyle = values.Text(4);
    const bool cancel = values.Flag(5);
    // The marker stands in the place of a face name and must not reach a style as one. When it is
    // found, the Latin style in element 4 is ignored and the Japanese face and style are used.
    const bool latinFollows = latinFace == kLatinFollowsJapanese;
    const std::u16string japanese = FaceAndStyle(japaneseFace, japaneseStyle);
    const std::u16string latin = latinFollows ? japanese : FaceAndStyle(latinFace, latinStyle);
    ApplyToEverySelectedStyle(
        [&](StyleObject& style) {
            // Cancelling ignores `slots`: font, italic and bold are cleared together whichever of
            // the three font procedures was called.
            if (cancel) {
                StyleArguments(kCancelCharArguments)
                    .Bool(font_cancel_arg::kFont, true)
                    .Bool(font_cancel_arg::kItalic, true)
                    .Bool(font_cancel_arg::kBold, true)
                    .Call(style, u"CancelCharAttribute");
                return;
            }
            StyleArguments arguments(kSetCharArguments);
            if (slots != FontSlots::kRoman) arguments.Text(font_set_arg::kJapaneseFont, japanese).Text(font_set_arg::kKanaFont, japanese);
            // For kJapanese the Latin data is passed over here, even if the dialog supplied some.
            const std::u16string& roman = slots == FontSlots::kJapanese ? japanese : latin;
            arguments.Text(font_set_arg::kRomanFont, roman)
                .Text(font_set_arg::kNumericFont, roman)
                .Bool(font_set_arg::kDecoMode, false)
                .Call(style, u"SetCharAttribute");
        },
        cancel ? kCancelRecorded : kFontsRecorded,
        [&](RecordElements& record) {
            if (cancel) {
                record.Bool(1, true);
                return;
            }
            if (slots != FontSlots::kRoman) {
                record.Text(1, japaneseFace);
                record.Text(2, japaneseStyle);
            }
            // The record for kJapanese holds the Japanese pair alone, although the styles also
            // received that font in the Latin positions.
            if (slots == FontSlots::kJapanese) return;
            if (latinFollows) {
                // Records the link and not the face it led to, so no style element follows.
                record.Long(3, kRecordedFollowsJapanese);
            } else {
                record.Text(3, latinFace);
                record.Text(4, latinStyle);
            }
        });
}

// The size as the recorder writes it: in points, with the point's one decimal.
std::u16string RecordedSizeText(double millimetres) {
    // The inner call converts to points. The outer one has points on both sides, so it only rounds
    // and writes the text.
    return ConvertUnitText(kUnitPoint, ConvertUnit(kUnitMillimetre, millimetres, kUnitPoint), kUnitPoint, 0);
}

}  // namespace

void ApplyJapaneseFont(const CMacroValue& data) { ApplyFonts(data, FontSlots::kJapanese); }

void ApplyRomanFont(const CMacroValue& data) { ApplyFonts(data, FontSlots::kRoman); }

void ApplyAllFonts(const CMacroValue& data) { ApplyFonts(data, FontSlots::kAll); }

void ApplyFreeSize(const CMacroValue& data) {
    const DialogDataValues values(data);
    // The size is in millimetres and goes to the style unconverted; only the recorder gets points.
    // Element 2 of the data is not read here.
    const double size = values.Double(1);
    const bool adjustment = values.Flag(3);
    const bool cancel = values.Flag(4);
    ApplyToEverySelectedStyle(
        [&](StyleObject& style) {
            // Size and adjustment are cancelled as a pair, whereas cancelling the ratios leaves
            // the adjustment as it is.
            if (cancel) {
                StyleArguments(kCancelCharArguments)
                    .Bool(font_cancel_arg::kSize, true)
                    .Bool(font_cancel_arg::kAdjustment, true)
                    .Call(style, u"CancelCharAttribute");
                return;
            }
            StyleArguments(kSetCharArguments)
                .Double(font_set_arg::kSize, size)
                .Bool(font_set_arg::kAdjustment, adjustment)
                .Bool(font_set_arg::kDecoMode, false)
                .Call(style, u"SetCharAttribute");
        },
        cancel ? kCancelRecorded : kSizeRecorded,
        [&](RecordElements& record) {
            if (cancel) {
                record.Bool(2, true);
                return;
            }
            record.Text(5, RecordedSizeText(size));
            record.Long(8, adjustment ? 1 : 0);
        });
}

void ApplyCharRatio(const CMacroValue& data) {
    const DialogDataValues values(data);
    const int32_t vertical = values.Long(1);
    const int32_t horizontal = values.Long(2);
    const bool adjustment = values.Flag(3);
    const bool cancel = values.Flag(4);
    ApplyToEverySelectedStyle(
        [&](StyleObject& style) {
            if (cancel) {
                StyleArguments(kCancelCharArguments)
                    .Bool(font_cancel_arg::kVRatio, true)
                    .Bool(font_cancel_arg::kHRatio, true)
                    .Call(style, u"CancelCharAttribute");
                return;
            }
            // The adjustment is sent along with the ratios, so setting ratios also overwrites the
            // adjustment that ApplyFreeSize may have set.
            StyleArguments(kSetCharArguments)
                .Bool(font_set_arg::kAdjustment, adjustment)
                .Long(font_set_arg::kVRatio, vertical)
                .Long(font_set_arg::kHRatio, horizontal)
                .Bool(font_set_arg::kDecoMode, false)
                .Call(style, u"SetCharAttribute");
        },
        cancel ? kCancelRecorded : kSizeRecorded,
        [&](RecordElements& record) {
            if (cancel) {
                record.Bool(3, true);
                record.Bool(4, true);
                return;
            }
            // A vertical ratio of 100 and a horizontal one of 80 with adjustment on are recorded
            // as {6: 100, 7: 80, 8: 1}.
            record.Long(6, vertical);
            record.Long(7, horizontal);
            record.Long(8, adjustment ? 1 : 0);
        });
}

}  // namespace klib
