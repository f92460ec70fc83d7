#pragma once
// The handler of hyperlinks (kind 72): a field whose caption (key-0 text) is shown underlined in
// blue and which carries an address (key-1 text) and a sub-address (key-2 text). Made on the
// stack over one range for one operation: the range's text made a hyperlink, its hyperlinks
// turned back into plain text, and the one hyperlink that holds the whole range read or changed.

#include <cstdint>
#include <string>
#include <string_view>

#include "control/editing/text_pos.h"
#include "control/fields/field_handler.h"

namespace vlk {

class CHyperlinkAddressTable;
class CRangeUnit;

struct CHyperLinkSettings {
    std::u16string caption;
    std::u16string address;
    std::u16string subAddress;
};

class CHyperLinkHandler final : public CFieldHandler {
public:
    static constexpr uint16_t kFieldKind = 72;
    static constexpr uint32_t kFieldAttributes = 0x10325;
    // Bits of SetInfoInRange's flags.
    static constexpr uint32_t kSetCaption = 1u << 0;
    static constexpr uint32_t kSetAddress = 1u << 1;
    static constexpr uint32_t kSetSubAddress = 1u << 2;

    // Refusals of Check.
    static constexpr int32_t kWrongRangeType = 0x01010FD5;
    static constexpr int32_t kNoRealEnd = 0x01010FDE;
    static constexpr int32_t kAcrossBreak = 0x01010FDC;
    static constexpr int32_t kOutOfMemory = 0x01011196;

    // Over the range; the addresses made links are registered in the table when one is given.
    CHyperLinkHandler(CEditPublic& edit, const CRangeUnit& range, CHyperlinkAddressTable* addresses);
    // At the position, which the handler copies.
    CHyperLinkHandler(CEditPublic& edit, const CTextPos& position, CHyperlinkAddressTable* addresses);

    // A hyperlink with the caption at the position, with the caret's input attributes: 1 on
    // success; 0 when the position refuses (the code then in GetRefusal), cannot be had, or
    // memory runs out (nothing changes then).
    [[nodiscard]] int32_t Insert(const CHyperLinkSettings& settings);
    int32_t GetRefusal() const { return refusal_; }

    // Whether the range's text may become one hyperlink, or one may go at the position: 0, else
    // the refusal code.
    int32_t Check() override;
    // Makes the range's text (its trailing breaks left out) a hyperlink to the address. 1 on
    // success; 0 when Check refuses, the text refuses or memory runs out (nothing changes then).
    [[nodiscard]] int32_t ApplyToRange(std::u16string_view address, std::u16string_view subAddress);
    // Turns every hyperlink that the range touches, or the one the position stands for, into its
    // caption as plain text: 1 when any went.
    int32_t CancelToText() override;
    // Whether one hyperlink holds the whole range.
    [[nodiscard]] int32_t HasSingleInRange();
    // The texts of the hyperlink that holds the range: 1, or 0 with out cleared when there is none.
    [[nodiscard]] int32_t GetInfoInRange(CHyperLinkSettings& out);
    // Writes the texts of the flags into the hyperlink that holds the range: 1 when all were
    // written; 0 when there is none or the text refused.
    [[nodiscard]] int32_t SetInfoInRange(const CHyperLinkSettings& settings, uint32_t flags);
    // Where the caption that SetInfoInRange wrote stands (the range's own text went with the old
    // caption, so the range is to follow it): false when no caption was written.
    bool GetNewCaptionSpan(int32_t& start, int32_t& end) const {
        start = newCaptionStart_;
        end = newCaptionEnd_;
        return start >= 0 && end > start;
    }

    // The hyperlink nearest the caret among the fields it stands for, read and written as
    // GetInfoInRange and SetInfoInRange do for a range's.
    [[nodiscard]] int32_t GetInfoAtCaret(CHyperLinkSettings& out);
    [[nodiscard]] int32_t SetInfoAtCaret(const CHyperLinkSettings& settings, uint32_t flags);

private:
    // The three texts of the hyperlink at holder: 1, or 0 when one cannot be read.
    int32_t ReadInfo(int32_t holder, CHyperLinkSettings& out);
    // The texts of the flags written into the hyperlink at holder, its lines redrawn and the
    // caret re-placed: 1 when all were written.
    int32_t WriteInfo(int32_t holder, const CHyperLinkSettings& settings, uint32_t flags);
    // The range's units as one span of the current text, trailing breaks left out: 0, or the
    // refusal code.
    int32_t PrepareSpan(int32_t& start, int32_t& end);
    // The start of the hyperlink that holds [start, end) of the current text; -1 when none.
    int32_t FindHolder(int32_t start, int32_t end);
    // Gives the caption of the hyperlink at start the underline and the blue of a link.
    bool ApplyLook(int32_t start);

    const CRangeUnit* range_ = nullptr;  // null: the handler works at position_
    CTextPos position_;
    CHyperlinkAddressTable* addresses_;
    int32_t refusal_ = 0;
    int32_t newCaptionStart_ = -1;
    int32_t newCaptionEnd_ = -1;
};

}  // namespace vlk
