#pragma once
// The document's answers to the frame table about its frames in the page layout: the frame
// table asks through IFrameLayout, and the document's layout manager answers. Until the
// document has a layout manager (and after it went), no frame is laid out.

#include <cstdint>

#include "control/frames/frame_layout.h"

namespace vlk {

class CALayoutManager;
class CFrameController;

class CDocumentFrameLayout final : public IFrameLayout {
public:
    // The manager that answers (borrowed; null: none).
    void SetManager(CALayoutManager* manager) { manager_ = manager; }
    // The controller that finds the frame at the caret (borrowed; null: none).
    void SetFrameController(CFrameController* controller) { frameController_ = controller; }

    int32_t GetFramePage(int32_t frameIndex) override;
    int32_t PageToPaper(int32_t page) override;
    [[nodiscard]] bool GetFrameObjectRect(int32_t frameIndex, FrameRect& out) override;
    void InvalidatePaperRect(int32_t paper, const FrameRect& rect) override;
    void AddFrame(int32_t frameIndex) override;
    void RemoveFrame(int32_t frameIndex) override;
    void RefreshFrame(int32_t frameIndex) override;
    [[nodiscard]] int32_t ReplaceFrames(const int32_t* frameIndices, int32_t count) override;
    int32_t GetCaretFrame() override;

private:
    static constexpr int32_t kNotLaidOut = -1;
    CALayoutManager* manager_ = nullptr;
    CFrameController* frameController_ = nullptr;
};

}  // namespace vlk
