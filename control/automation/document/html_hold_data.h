#pragma once
// What an HTML read found of the HTML document model (interface IHTMLHoldData, which has no
// members): three data blocks of the model's document-level data (each a C-heap text and six
// tag-data handles of the model, which the object owns), kept from the read of an HTML file
// until the document is written as HTML again, when the writer hands them back to the model's
// document setup. The document object makes a new object at every HTML read
// (CVireonDocument::RenewHtmlHoldData); the reader fills it once, the writer reads it.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "common/dispatch/automation_object.h"
#include "platform/modules/html/html_model_records.h"

namespace vlk {

class CHtmlHoldData final : public kelto::CAutomationObject<CHtmlHoldData> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from html_hold_data.members
    static constexpr size_t kBlockCount = 3;

    CHtmlHoldData() = default;
    // Clears the three blocks.
    ~CHtmlHoldData() override;
    CHtmlHoldData(const CHtmlHoldData&) = delete;
    CHtmlHoldData& operator=(const CHtmlHoldData&) = delete;

    // Takes the blocks of a read over into the object, which owns their buffers and handles from
    // then on. Called once, on a new object: what the object held before is not freed.
    void SetBlocks(const std::array<plat::html::HtmlDataBlock, kBlockCount>& blocks) { blocks_ = blocks; }
    // The blocks for a write; the object keeps them.
    const std::array<plat::html::HtmlDataBlock, kBlockCount>& GetBlocks() const { return blocks_; }

private:
    // Frees the text and each handle (through the model's "HteGlobalFreeTagUniqueDataALL")
    // and zeroes the block.
    static void ClearBlock(plat::html::HtmlDataBlock& block);

    std::array<plat::html::HtmlDataBlock, kBlockCount> blocks_{};
};

}  // namespace vlk
