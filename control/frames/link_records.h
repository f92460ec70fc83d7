#pragma once
// The three link records an embedded-object frame can carry: a hyperlink for the whole frame, a
// clickable map (regions of the object, each with its own address) and the record of the
// object's source; their chunk bodies (big-endian) and their undo data.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/geometry.h"

namespace vlk {

class CUndoJournal;

// One owned UTF-16 string, or none.
class COwnedWStr {
public:
    // Replaces the string by a copy of text; nullopt clears it. 0 (the old string kept) when
    // memory runs out; 1 otherwise.
    [[nodiscard]] int32_t Set(std::optional<std::u16string_view> text);
    void Clear() { text_.reset(); }

    bool IsSet() const { return text_.has_value(); }
    // Set and not empty.
    bool HasText() const { return text_.has_value() && !text_->empty(); }
    // The string without its terminator; empty when none.
    std::u16string_view View() const { return text_ ? std::u16string_view(*text_) : std::u16string_view(); }
    std::optional<std::u16string_view> Get() const {
        return text_ ? std::optional<std::u16string_view>(*text_) : std::nullopt;
    }
    // The zero-terminated string; null when none.
    const char16_t* CStr() const { return text_ ? text_->c_str() : nullptr; }

private:
    std::optional<std::u16string> text_;
};

class CHyperlinkRecord {
public:
    COwnedWStr Address;
    COwnedWStr SubAddress;
    COwnedWStr Caption;

    // Present when Address or SubAddress holds text.
    bool IsPresent() const { return Address.HasText() || SubAddress.HasText(); }
};

// A clickable map: the map block (kept byte for byte, little-endian, layout in
// click_map_block.h) and the strings of the region hit last.
class CClickableMapRecord {
public:
    bool IsPresent() const { return !block_.empty(); }
    std::span<const uint8_t> GetBlock() const { return block_; }
    // Replaces the map by a copy of block (its length from its first four bytes); an empty span
    // clears it. 0 (the old map kept) when the block is not a well-formed map block or memory
    // runs out; 1 otherwise.
    [[nodiscard]] int32_t SetMap(std::span<const uint8_t> block);

    // The region under point (in the saved extent of the object) scaled into the natural
    // extent: 1 with the strings of the last region that holds it, which are also kept as the
    // last address and sub-address; 0 when the point lies beyond the saved extent, the map's
    // chain is broken, no region holds the point or the region has neither string.
    [[nodiscard]] int32_t HitTest(plat::gfx::Size natural, plat::gfx::Size saved, plat::gfx::Point point,
                                  std::u16string_view& address, std::u16string_view& subAddress);

    const COwnedWStr& GetLastAddress() const { return lastAddress_; }
    const COwnedWStr& GetLastSubAddress() const { return lastSubAddress_; }

private:
    std::vector<uint8_t> block_;
    COwnedWStr lastAddress_;
    COwnedWStr lastSubAddress_;
};

class CSourceRecord {
public:
    COwnedWStr SourceUrl;
    int32_t FileNameStatus = 0;

    bool IsPresent() const { return SourceUrl.IsSet() || FileNameStatus != 0; }
};

// Chunk tags of the records in the HyperLinkFrame stream.
namespace link_chunk {
inline constexpr uint16_t kHyperlink = 0x0801;
inline constexpr uint16_t kClickableMap = 0x0802;
inline constexpr uint16_t kSource = 0x0803;
}  // namespace link_chunk

// Chunk bodies: the frame index (u32) and the record's serialized form, appended to out.
// 0 when memory runs out (out may then hold part of the body).
[[nodiscard]] int32_t WriteHyperlinkBody(int32_t frameIndex, const CHyperlinkRecord& record, std::vector<uint8_t>& out);
[[nodiscard]] int32_t WriteClickableMapBody(int32_t frameIndex, const CClickableMapRecord& record,
                                            std::vector<uint8_t>& out);
[[nodiscard]] int32_t WriteSourceBody(int32_t frameIndex, const CSourceRecord& record, std::vector<uint8_t>& out);

// The frame index at the head of a chunk body; nullopt for a body shorter than 4 bytes.
std::optional<int32_t> ReadLinkBodyFrameIndex(std::span<const uint8_t> body);
// The record from a chunk body (frame index included); 0, with the record unchanged, when a
// value does not lie within the body, bytes are left over, the map block is not well formed
// or memory runs out.
[[nodiscard]] int32_t ReadHyperlinkBody(std::span<const uint8_t> body, CHyperlinkRecord& record);
[[nodiscard]] int32_t ReadClickableMapBody(std::span<const uint8_t> body, CClickableMapRecord& record);
[[nodiscard]] int32_t ReadSourceBody(std::span<const uint8_t> body, CSourceRecord& record);

// Undo data of the records (codes 118, 119, 120). PushUndoData appends the data records of the
// present value and counts them in pushed: 1, or 0 when the journal refuses one (those it took
// are dropped again). PopUndoData takes them back in the opposite order and sets them: 0, the
// record unchanged, when they do not come back whole.
[[nodiscard]] int32_t PushUndoData(CUndoJournal& journal, const CHyperlinkRecord& record, int32_t& pushed);
[[nodiscard]] int32_t PopUndoData(CUndoJournal& journal, CHyperlinkRecord& record);
[[nodiscard]] int32_t PushUndoData(CUndoJournal& journal, const CClickableMapRecord& record, int32_t& pushed);
[[nodiscard]] int32_t PopUndoData(CUndoJournal& journal, CClickableMapRecord& record);
[[nodiscard]] int32_t PushUndoData(CUndoJournal& journal, const CSourceRecord& record, int32_t& pushed);
[[nodiscard]] int32_t PopUndoData(CUndoJournal& journal, CSourceRecord& record);

}  // namespace vlk
