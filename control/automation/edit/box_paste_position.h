#pragma once
// The box-paste position object: the object of caret mode 7 (control function mode 5, or
// ICursor's Type 2). It shows at the caret a box as large as the box-shaped content on the
// clipboard (columns by lines), so that the user can point where a box paste goes.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "control/automation/edit/mode_object.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_point.h"

namespace vlk {

class CATracker;
class CEditCaret;
class CEditPublic;

// The clipboard box's size: columns and lines.
struct CBoxPasteSize {
    int32_t Columns = 0;
    int32_t Lines = 0;
    friend bool operator==(const CBoxPasteSize&, const CBoxPasteSize&) = default;
};

// A page point of a box corner with the page index of its paragraph (0 in the draft view).
struct CBoxCorner {
    CALayoutPoint Point;
    int32_t Page = 0;
};

class CBoxPastePosition final : public CModeObject {
public:
    // The feedback mark kind of the box.
    static constexpr int32_t kBoxMarkKind = 3;
    // How far a box that runs past the text reaches beyond the text area.
    static constexpr int32_t kPastTextReach = 100;

    explicit CBoxPastePosition(CEditPublic& root);
    ~CBoxPastePosition() override;
    CBoxPastePosition(const CBoxPastePosition&) = delete;
    CBoxPastePosition& operator=(const CBoxPastePosition&) = delete;

    // The caret's mode switch starts the object at the caret (StartAt); false when no box
    // could be shown (the caret then refuses the mode).
    [[nodiscard]] bool Start(int32_t stage) override;
    // After the caret was placed: the box follows the caret.
    void DrawFeedback(int32_t keyFlags) override;
    int32_t State() const override { return box_ != nullptr ? 1 : 0; }

    // Reads the clipboard's box size and shows the box at the caret: 1 when shown; 0 when the
    // clipboard offers no size (both values 0) or there is no box mark for the active sheet.
    [[nodiscard]] int32_t StartAt(CEditCaret& caret);
    // The box moves to the caret's position.
    void Follow(CEditCaret& caret);
    // Hides the box and removes its mark.
    void Stop();
    // The corners of a box of the size at a position (the box paste of the transfer engine): the
    // start at the position's point, the end `columns` quarter pitches along the line and at the
    // bottom of the line `lines` - 1 lines on; a box running past the text reaches 100 beyond the
    // text area. False when either size value is 0 or the position has no page point.
    [[nodiscard]] bool BoxCorners(const CTextPos& pos, const CBoxPasteSize& size, CBoxCorner& start,
                                  CBoxCorner& end);

    // The size record of the clipboard's native data: ten UTF-16 units stored big-endian, the
    // columns in unit 7 and the lines in unit 6; none for a shorter record.
    static std::optional<CBoxPasteSize> ParseSizeRecord(std::span<const uint8_t> record);
    // The clipboard's box size: the record of the stream "PasteProperty" in the storage of the
    // first native format ("VLSnapShot32", its data a storage image) when the clipboard offers
    // it, else of the stream "PastePropaties" in the second ("VLSnapShot"); none when neither is
    // offered, the clipboard is held open elsewhere, or the record cannot be read whole.
    static std::optional<CBoxPasteSize> ReadClipboardSize();

    const CBoxPasteSize& Size() const { return size_; }
    const CTextPos& Position() const { return pos_; }
    // The corners of the box as last shown.
    const CBoxCorner& BoxStart() const { return boxStart_; }
    const CBoxCorner& BoxEnd() const { return boxEnd_; }

private:
    void ShowBox();

    CEditPublic& root_;
    CTextPos pos_;
    CBoxPasteSize size_;
    int32_t vertical_ = 0;
    CATracker* box_ = nullptr;
    CBoxCorner boxStart_;
    CBoxCorner boxEnd_;
};

}  // namespace vlk
