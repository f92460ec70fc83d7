#pragma once
// The ruled-line manager as the keeper of the object blocks in the texts' position segments:
// the document installs it on its store table, and the text store hands it each text's block
// to write or read (through the manager's transfer companion).

#include <cstdint>

#include "control/textstore/text_object_blocks.h"

namespace vlk {

class CKeisenManager;

class CKeisenSegmentBlocks final : public ITextObjectBlocks {
public:
    explicit CKeisenSegmentBlocks(CKeisenManager& manager) : manager_(manager) {}

    [[nodiscard]] bool WriteTextBlock(CBufStreamWriter& writer, uint32_t textId) override;
    [[nodiscard]] bool ReadTextBlock(CBufStreamBase& reader, uint64_t bytesLeft, uint32_t textId) override;

private:
    CKeisenManager& manager_;
};

}  // namespace vlk
