#pragma once
// The record bound to a control that an insertion load and the settings changes of numbering,
// footnote and page-reference formats fill: a header, a name of at most 255 UTF-16 units, two
// counters and a flag word. It starts cleared.
//
// A settings change names the kind of field whose settings changed and, with kApplyFlag, asks
// ApplyFieldSettings to mark those fields for update before they are brought up to date.

#include <array>
#include <cstdint>

namespace vlk {

class CVireonControl;

// The kinds of field settings a record applies, and the modes of ApplyFieldSettings.
namespace field_settings {
inline constexpr uint16_t kNumbering = 1;      // numberings (kind 10) and their references (11)
inline constexpr uint16_t kFootnote = 3;       // footnote marks (14) and the numbers of their notes (15)
inline constexpr uint16_t kPageReference = 4;  // page references (13)
inline constexpr int32_t kRelayoutChanged = 0;  // the text laid out again as far as it changes
inline constexpr int32_t kUpdateOnly = 1;       // the results only: no layout, no redraw
inline constexpr int32_t kRelayoutSettled = 2;  // the text laid out again until it stops changing
}  // namespace field_settings

class CNameRecord {
public:
    static constexpr int32_t kNameUnits = 256;
    static constexpr int32_t kHeaderBytes = 16;
    // Flags: the fields of the record's kind are marked for update before the update.
    static constexpr uint32_t kApplyFlag = 1;

    explicit CNameRecord(CVireonControl& control) : control_(control) {}

    CVireonControl& GetControl() const { return control_; }

    // Brings the fields of the record's kind in the caret's text up to date with the document's
    // settings, when the caret stands in the body text or in a layout box's text: the numbering
    // format of that text is made current, the fields are marked for update from the text's
    // start (with kApplyFlag) and their results renewed; then, by the mode, the text is laid out
    // again and the view redrawn. 1 when applied; 0 when the caret is in another text, the
    // settings cannot be had or the kind is none of field_settings.
    [[nodiscard]] int32_t ApplyFieldSettings(int32_t mode);

    std::array<uint8_t, kHeaderBytes> Header{};
    std::array<char16_t, kNameUnits> Name{};  // NUL-terminated
    uint16_t FirstCount = 0;
    uint16_t SecondCount = 0;
    uint32_t Flags = 0;
    uint16_t Kind = 0;  // field_settings

private:
    CVireonControl& control_;
};

}  // namespace vlk
