#pragma once
// The control's OLE container document: it holds one client item for every embedded object
// that a frame of the document shows. Made by the control when it first embeds an object.

#include <cstdint>
#include <memory>
#include <vector>

namespace vlk {

// An embedded object's client item, known by the frame that shows it.
class CVireClientItem {
public:
    explicit CVireClientItem(int32_t frameIndex) : frameIndex_(frameIndex) {}
    virtual ~CVireClientItem() = default;
    CVireClientItem(const CVireClientItem&) = delete;
    CVireClientItem& operator=(const CVireClientItem&) = delete;

    int32_t GetFrameIndex() const { return frameIndex_; }

private:
    int32_t frameIndex_;
};

class CVireClientDoc {
public:
    CVireClientDoc() = default;
    CVireClientDoc(const CVireClientDoc&) = delete;
    CVireClientDoc& operator=(const CVireClientDoc&) = delete;

    // Takes the item; false (the item destroyed) when memory runs out.
    [[nodiscard]] bool AddItem(std::unique_ptr<CVireClientItem> item);
    int32_t GetItemCount() const { return static_cast<int32_t>(items_.size()); }
    // Deletes the items one by one, the last first, until none is left.
    void DeleteAllItems();

private:
    std::vector<std::unique_ptr<CVireClientItem>> items_;
};

}  // namespace vlk
