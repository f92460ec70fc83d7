#pragma once
// The blocks that other subsystems keep in a text's position segment after the text's marks:
// the ruled-line objects anchored in the text travel as block kind 1. The text store writes
// and reads the segment; what lies in such a block belongs to the subsystem that installs this
// interface on the document's store table (CDocTextStores::SetObjectBlocks).

#include <cstdint>

namespace vlk {

class CBufStreamBase;
class CBufStreamWriter;

class ITextObjectBlocks {
public:
    // Kind word that opens the block of the ruled-line objects of a text.
    static constexpr uint16_t kRuledLineBlock = 1;

    // Writes the block of text `textId`, its kind word first; whether a block was written
    // (nothing is written for a text without objects). A sink that refuses raises the class
    // library's archive exception.
    [[nodiscard]] virtual bool WriteTextBlock(CBufStreamWriter& writer, uint32_t textId) = 0;
    // Reads the body of one block of text `textId` (its kind word already read); `bytesLeft`
    // is what the segment still holds. False when the block is damaged or cannot be filed.
    [[nodiscard]] virtual bool ReadTextBlock(CBufStreamBase& reader, uint64_t bytesLeft, uint32_t textId) = 0;

protected:
    ~ITextObjectBlocks() = default;
};

}  // namespace vlk
