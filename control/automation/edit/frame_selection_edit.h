#pragma once
// The commands on the selected frames as a whole: their copy onto the clipboard, their cut and
// their deletion, each checked by the frame command rules first. A frame anchored inside another
// selected frame goes with that one. A cut or a deletion is one undo step; once it is done the
// frame selection ends (the control returns to function mode 1). The keys of the frame modes
// (copy, cut, delete) run the same commands and show a refusal or a failure to the host.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vlk {

class CEditPublic;
class CFrameController;

// The selected frames that a command on the selection takes, in selection order: a frame inside
// another selected frame (anchored in its text, or in a frame that is) goes with that one.
std::vector<int32_t> OutermostSelectedFrames(const CFrameController& controller);

class CFrameSelectionEdit {
public:
    // A copy, cut or deletion that could not be carried out (nothing changed then).
    static constexpr int32_t kFailed = 0x0101000A;
    // A failed copy while an embedded object can be copied only when it is active.
    static constexpr int32_t kObjectBlocksCopy = 0x01011451;
    // What the copy and cut keys show when the rules refuse the selection.
    static constexpr int32_t kKeyRefused = 0x010113CB;
    // The frame modes' commands of the Delete, cut (F7) and copy (F8, Ctrl+C) keys.
    static constexpr uint32_t kDeleteKeyCommand = 32904;
    static constexpr uint32_t kCutKeyCommand = 33068;
    static constexpr uint32_t kCopyKeyCommand = 33069;

    explicit CFrameSelectionEdit(CEditPublic& root) : root_(root) {}

    // IFrameSelections' Copy, Cut and Delete: 0, the rules' code (the copy rule for Copy and
    // Cut, command 18 for Delete), or kFailed (Copy: kObjectBlocksCopy when the frame table
    // holds an object that can be copied only when active).
    int32_t Copy();
    int32_t Cut();
    int32_t Delete();
    // A key command of the frame modes: 1 done, 0 refused or failed (shown to the host through
    // its confirmation with button set 1: kKeyRefused for the rules' refusal, kFailed for a
    // failure; a deletion with nothing selected shows nothing). nullopt for other commands.
    std::optional<int32_t> RunKeyCommand(uint32_t command);

    // The selected frames deleted without asking the rules (the Delete of the frame function
    // mode): true when they were deleted; false with nothing selected or when the deletion
    // failed (nothing changed then).
    [[nodiscard]] bool DeleteSelection();

    // One frame deleted, cut or copied on its own (its item's Delete, Cut and Copy), the rules
    // not asked: true when done. A frame that was the last one selected ends the frame selection.
    [[nodiscard]] bool DeleteFrame(int32_t frame);
    [[nodiscard]] bool CutFrame(int32_t frame);
    [[nodiscard]] bool CopyFrame(int32_t frame);

private:
    // The rules' answer for a copy or cut (the copy rule) or a deletion (command 18).
    int32_t Check(int32_t request) const;
    // Copies, cuts or deletes (CTransferOp's requests) the selected frames once the rules
    // allow it: 0, the rules' code, or kFailed.
    int32_t Run(int32_t request);
    // The selected frames copied, cut or deleted (CTransferOp's requests), the frame selection
    // ended after a cut or deletion: false with nothing selected or when it failed.
    [[nodiscard]] bool TransferSelection(int32_t request);
    // The frames copied, cut or deleted (CTransferOp's requests), the copies onto the clipboard:
    // whether it was done.
    [[nodiscard]] bool Transfer(std::span<const int32_t> frames, int32_t request);
    // One frame's request; the frame selection ends when the frame left it empty.
    [[nodiscard]] bool TransferOne(int32_t frame, int32_t request);

    CEditPublic& root_;
};

}  // namespace vlk
