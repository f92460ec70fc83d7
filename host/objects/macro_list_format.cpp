/*
 * Turns macros into the bytes of a macro list and back. Names and scripts come first for the whole
 * list, and comments and kinds follow after a mark, so the decoder makes two passes over the same
 * macros in the same order.
 */
#include "host/objects/macro_list_format.h"

#include "platform/util/byte_order.h"

namespace khost {
namespace {

constexpr uint32_t kTrailerMark = 0x5843414D;  // "MACX"

void AppendText(plat::LittleEndianAppender& out, const std::u16string& text) {
    out.Append(static_cast<uint32_t>(text.size()));
    out.AppendInts(std::span<const char16_t>(text));
}

bool ReadText(plat::LittleEndianReader& in, std::u16string& text) {
    const uint32_t units = in.U32();
    // The bytes left are halved instead of doubling `units`, which could overflow 32 bits. With 5
    // bytes left at most 2 units are accepted, and the resize below stays within the input's size.
    if (!in.Ok() || units > in.Remaining() / 2) return false;
    text.resize(units);
    return in.ReadInts(std::span<char16_t>(text));
}

}  // namespace

std::vector<uint8_t> EncodeMacroList(std::span<const MacroImage> macros) {
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    // One macro "A" with script "x" and no comments takes 4 + 6 + 6 bytes, then 4 + 4 + 4 for the
    // trailer, 28 in all.
    out.Append(static_cast<uint32_t>(macros.size()));
    for (const MacroImage& macro : macros) {
        AppendText(out, macro.name);
        AppendText(out, macro.script);
    }
    out.Append(kTrailerMark);
    for (const MacroImage& macro : macros) {
        AppendText(out, macro.comments);
        out.Append(macro.kind);
    }
    return bytes;
}

std::optional<std::vector<MacroImage>> DecodeMacroList(std::span<const uint8_t> bytes) {
    plat::LittleEndianReader in(bytes);
    const uint32_t count = in.U32();
    // Every macro takes at least its two lengths.
    if (!in.Ok() || count > kMaxMacros || count > in.Remaining() / 8) return std::nullopt;
    std::vector<MacroImage> macros;
    for (uint32_t i = 0; i < count; ++i) {
        MacroImage& macro = macros.emplace_back();
        if (!ReadText(in, macro.name) || !ReadText(in, macro.script)) return std::nullopt;
    }
    if (in.Remaining() == 0) return macros;
    if (in.U32() != kTrailerMark || !in.Ok()) return std::nullopt;
    for (MacroImage& macro : macros) {
        if (!ReadText(in, macro.comments)) return std::nullopt;
        macro.kind = in.I32();
        if (!in.Ok()) return std::nullopt;
    }
    if (in.Remaining() != 0) return std::nullopt;
    return macros;
}

}  // namespace khost
