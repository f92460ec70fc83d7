#pragma once
// The splitter of one page-decoration text: the text of a decoration store as a left, a centre
// and a right part, and the parts written back with separator fields between them.

#include <array>
#include <cstdint>
#include <string>

#include "control/convert/decoration_separators.h"

namespace vlk {

struct CDecoCharFormat;
struct CHeaderFooterRecord;
class CDocTextStores;
class CTextStore;

class CDecorationText {
public:
    enum Slot : int32_t { kLeft = 0, kCentre = 1, kRight = 2 };
    // Alignments: several parts (or a left part), a single centred part, a single right part.
    static constexpr uint8_t kSeveralParts = 0;
    static constexpr uint8_t kCentred = 1;
    static constexpr uint8_t kRightAligned = 2;

    // Frees the parts and takes the document's text stores (borrowed) for Load.
    void Attach(CDocTextStores& stores);
    // Binds the decoration store that storeId names and splits its text with the alignment the
    // text keeps; a store holding no text leaves no parts. False when the text is not attached,
    // the store is missing or the split fails (the store is then not bound).
    [[nodiscard]] bool Load(int16_t storeId);
    // The store the last successful Load bound; null before.
    CTextStore* GetStore() const { return store_; }
    // Copies the parts, the visible flag, the margin and the alignment of other; false, with
    // nothing changed, when memory runs out.
    [[nodiscard]] bool CopyFrom(const CDecorationText& other);

    // The placement kept with the text: the decoration record's Visible, Margin and DecoValue16.
    void TakeRecordSettings(const CHeaderFooterRecord& record);
    void PutRecordSettings(CHeaderFooterRecord& record) const;
    uint8_t Visible() const { return visible_; }
    int32_t Margin() const { return margin_; }
    int32_t ExtraValue() const { return extraValue_; }

    // Splits the store's text. knownAlignment is the alignment kept with the text (255 when
    // none): it places a single part. Tabs become ideographic spaces. False, with no parts,
    // when the text cannot be read.
    [[nodiscard]] bool Split(CTextStore& store, uint8_t knownAlignment);
    // Replaces the store's text with the parts, each inserted with the format; separators
    // stand between the three slots (the alignment becomes kSeveralParts) unless a single
    // centre or right part is written without alignment 0 (the alignment becomes that of its
    // slot). The fields the parts carry then get their widths at the format's character size
    // (unless it is unset). False when a delete, an insert or a width fails.
    [[nodiscard]] bool Apply(CTextStore& store, const CDecoCharFormat& format);

    int32_t PartCount() const;
    const std::u16string& Part(Slot slot) const { return parts_[static_cast<size_t>(slot)]; }
    void SetPart(Slot slot, std::u16string text) { parts_[static_cast<size_t>(slot)] = std::move(text); }
    uint8_t Alignment() const { return alignment_; }
    void SetAlignment(uint8_t alignment) { alignment_ = alignment; }

private:
    [[nodiscard]] bool WriteParts(CTextStore& store, const CDecoCharFormat& format);

    std::array<std::u16string, kDecorationPartCount> parts_;
    uint8_t alignment_ = kUnknownAlignment;
    uint8_t visible_ = 0;
    int32_t margin_ = 0;
    int32_t extraValue_ = 0;
    CTextStore* store_ = nullptr;         // borrowed
    CDocTextStores* stores_ = nullptr;    // borrowed
};

}  // namespace vlk
