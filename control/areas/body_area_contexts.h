#pragma once
// The contexts of body text: the body itself and a text anchored at a position of the body.

#include <cstdint>
#include <optional>

#include "control/areas/text_area_context.h"

namespace vlk {

class CBodyAreaContext : public CTextAreaContext {
public:
    using CTextAreaContext::CTextAreaContext;
    // The base's Open, then the page-layout style that descriptor word B names.
    [[nodiscard]] int32_t Open() override;
    // 1 while the document's summary interface has status bit 0x200 (the abstract display).
    int32_t IsSummaryStatusSet() const override;
};

// A record that the user of an anchored context may attach; the context keeps a pointer to it
// (the user keeps it alive) and answers from it.
struct AnchorRecord {
    int32_t Value0 = 0;
    int32_t Value4 = 0;
    uint8_t Flag8 = 0;
    uint8_t CharsPerLine = 0;  // characters per line of the anchored text
};

// The short text that an anchor key (128-134) of a body paragraph's attribute block holds.
// Descriptor word A is the body position of the anchoring paragraph, the low byte of word B
// the anchor code b (1-7) naming key 127 + b.
class CAnchoredAreaContext final : public CBodyAreaContext {
public:
    static constexpr int32_t kFirstAnchorCode = 1;
    static constexpr int32_t kLastAnchorCode = 7;

    using CBodyAreaContext::CBodyAreaContext;
    // The base's Open (no page style is put in force), then the anchor key of the block that
    // governs position A; 0 when the code is out of range or the block or its key is missing.
    [[nodiscard]] int32_t Open() override;
    // 1 when the loaded paragraph has attribute data with this area's anchor key.
    int32_t IsAnchorBitSet() const override;
    // Where the anchored text lies in the body store and its length in units; returns 1.
    int32_t GetAnchoredText(int32_t& position, int32_t& length) const;
    void AttachAnchorRecord(const AnchorRecord* record) { anchorRecord_ = record; }
    const AnchorRecord* GetAnchorRecord() const { return anchorRecord_; }

protected:
    // The attached record's characters per line.
    std::optional<int32_t> GetAreaCharsPerLine() const override;

private:
    int32_t anchorCode_ = 0;
    int32_t textPosition_ = kNone;
    int32_t textLength_ = 0;
    const AnchorRecord* anchorRecord_ = nullptr;
};

}  // namespace vlk
