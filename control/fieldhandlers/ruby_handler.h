#pragma once
// The handler of ruby (kind 5): a reading written over a run of base text. The run stays in the
// text as the field's key-0 parameter text and the reading is its key-1 parameter text (full
// width, at most 64 units). Both parameter values carry the mode bits: 2 the reading spread
// evenly over the base, else 8 centred (Position 2) or 16 at the end (Position 3); the key-0
// value adds 1, the key-1 value 0x80.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "control/fields/field_handler.h"

namespace vlk {

namespace ruby_field {
inline constexpr uint16_t kKind = 5;
inline constexpr uint32_t kAttributes = 0x2000205;
inline constexpr size_t kMaxReading = 64;
inline constexpr size_t kMaxBase = 64;
inline constexpr uint16_t kEvenlySpacing = 2;
inline constexpr uint16_t kCentred = 8;
inline constexpr uint16_t kAtEnd = 16;
inline constexpr uint16_t kBaseValue = 1;
inline constexpr uint16_t kReadingValue = 0x80;
// Set in the attribute value of a ruby that the search has passed.
inline constexpr uint32_t kSearchedBit = 1u << 12;
}  // namespace ruby_field

// The ruby at the caret as its object shows it.
struct CRubySettings {
    bool evenlySpacing = false;
    int16_t position = 1;      // 1, 2 centred, 3 at the end
    std::u16string baseText;   // at most kMaxBase units
    std::u16string reading;    // at most kMaxReading units
    bool searched = false;     // the search has not passed it yet
};

class CRubyHandler final : public CFieldHandler {
public:
    explicit CRubyHandler(CEditPublic& edit) : CFieldHandler(&edit) {}

    // The units [start, end) of the start's text become the base of a ruby with the reading
    // (made full width first). Only plain characters take ruby: a break, a tab or an in-text
    // item among them refuses the span. 1, else 0 with nothing changed (a refusal code in
    // GetRefusal; none for a reading longer than 64 units or an empty span). kNow lays the
    // paragraph out again, redraws it and puts the caret back; kLater only keeps the lines'
    // table in step, for a series whose caller lays the document out anew when it ends;
    // kStoreOnly changes the text store alone, leaving the lines' table behind the text: for a
    // series over the body text, every span checked before the first change, whose caller
    // forgets the body's layout when it ends.
    enum class Layout { kNow, kLater, kStoreOnly };
    [[nodiscard]] int32_t SetOverSpan(const CTextPos& start, int32_t end, std::u16string_view reading, bool evenly,
                                      int32_t position, Layout layout = Layout::kNow);
    // The reading as a ruby shows it (full width); nullopt when it is longer than 64 units.
    static std::optional<std::u16string> ShownReading(std::u16string_view reading);
    // The second half of SetOverSpan: a span that CheckSpan took (kCheckAll) becomes the base of
    // a ruby with the shown reading and the mode bits (ModeOf). 1, else 0 with nothing changed.
    [[nodiscard]] int32_t WrapChecked(const CTextPos& start, int32_t end, const std::u16string& shown, uint16_t mode,
                                      Layout layout);
    // Every ruby that starts in [start, end), or holds start, gives way to its base text. 1 when
    // any went.
    [[nodiscard]] int32_t CancelInSpan(const CTextPos& start, int32_t end);
    // The ruby the position stands for gives way to its base text. 1 when it went.
    [[nodiscard]] int32_t CancelAt(const CTextPos& position) { return DeleteAt(ruby_field::kKind, position); }

    // From the position's line on, the first line of its text that holds rubies: every ruby
    // starting in that line is marked as passed by the search. 1, or 0 when no ruby follows.
    [[nodiscard]] int32_t ClearSearchedFlags(const CTextPos& position);

    // Whether [start, end) may become a ruby's base: kCheckAll the whole check of SetOverSpan,
    // kCheckText only that the span holds plain characters of its text, at most 64 of them.
    // 0, else the refusal code (kEmptyRun for an empty span, kNoMemory when the text cannot be
    // copied).
    enum CheckMode : int32_t { kCheckAll = 1, kCheckText = 2 };
    static constexpr int32_t kEmptyRun = 0x01011195;
    static constexpr int32_t kNoMemory = 0x01011196;
    [[nodiscard]] int32_t CheckSpan(const CTextPos& start, int32_t end, CheckMode mode);

    int32_t GetRefusal() const { return refusal_; }

    // Bits of SetInfoAtCaret's mask.
    static constexpr uint32_t kSetEvenlySpacing = 1u << 0;
    static constexpr uint32_t kSetPosition = 1u << 1;
    static constexpr uint32_t kSetReading = 1u << 3;
    // The nearest ruby among the fields the caret stands for: 1, else 0.
    [[nodiscard]] int32_t GetInfoAtCaret(CRubySettings& out);
    // Writes the members of the mask into that ruby (the reading made full width; one longer
    // than 64 units leaves the whole call without effect); its paragraph is laid out again. 1
    // when anything was written.
    [[nodiscard]] int32_t SetInfoAtCaret(const CRubySettings& settings, uint32_t mask);

    // The mode bits of the settings.
    static uint16_t ModeOf(bool evenly, int32_t position);

private:
    int32_t refusal_ = 0;
};

}  // namespace vlk
