#pragma once
// The failures of the transfer operations: every step throws CpErrorCode with one of the codes
// below; the public operations catch it, undo what the step changed and return the code.

#include <cstdint>
#include <new>
#include <utility>

#include "platform/base/exceptions.h"

namespace vlk {

namespace transfer_code {
inline constexpr int32_t kOk = 1;
inline constexpr int32_t kNotTransferable = -1;      // a section item that cannot leave its document
inline constexpr int32_t kBadData = -2;              // transferred bytes that do not hold what they claim
inline constexpr int32_t kWriteFailed = -3;          // a stream or storage of the transfer document
inline constexpr int32_t kNoMemory = -7;             // memory, a text, a journal step or a storage
inline constexpr int32_t kBadStructure = -90;        // an item or range the operation cannot handle
inline constexpr int32_t kLoneParameter = -91;       // a parameter item alone, or a cut inside a mark
inline constexpr int32_t kProtected = -92;           // protected content would be deleted
inline constexpr int32_t kCorrectionItem = -93;      // a table or field moved in correction mode
inline constexpr int32_t kHalfPair = -94;            // one half of a pair of structure paragraphs
inline constexpr int32_t kStructureInChars = -95;    // structure paragraphs in a character range
inline constexpr int32_t kRowsOfOtherWidths = -97;  // a box's rows lie in areas of different width
inline constexpr int32_t kEmptyRange = -98;          // nothing in the range
inline constexpr int32_t kCorrectionRange = -99;     // correction mode and no character range
inline constexpr int32_t kCannotPaste = -100;        // no place for the data, or a kind not pasted yet
inline constexpr int32_t kOtherFramesNotPlaced = -111;  // a frame list with frames of other kinds not placed
inline constexpr int32_t kFramesIntoFrame = -112;    // frames of type 2 into a frame's text
inline constexpr int32_t kFramesIntoHeader = -113;   // frames of type 1 into a header or footer
inline constexpr int32_t kTableIntoArea = -118;      // a ruled-line table into a header, footer or chained frame
inline constexpr int32_t kRowFramesIntoHeader = -126;  // a block's rows with frames into a header or footer
inline constexpr int32_t kNoObjectMade = -146;       // no embedded object made from the clipboard
inline constexpr int32_t kOwnDocumentObject = -147;  // the clipboard's object is one of the system's own documents
inline constexpr int32_t kObjectNotPlaced = -130;    // the clipboard's object not made or not placed in a frame
// The editing engine's refusals of characters at the paste's place.
inline constexpr int32_t kOntoItemLine = -114;       // a line that holds an item, not text
inline constexpr int32_t kIntoKind15Field = -115;    // a field of kind 15
inline constexpr int32_t kAtFreePosition = -116;     // a place where no character stands
inline constexpr int32_t kOntoFlaggedItem = -117;    // an item that takes no insertion (flag 0x400)
inline constexpr int32_t kOntoHiddenLine = -124;     // a line that is not shown (the code of a block past the line)
inline constexpr int32_t kBlockLinesOfOtherWidths = -120;  // a block's target lines differ in width
inline constexpr int32_t kBlockOverItemLine = -121;  // a block's row onto a line that holds an item
inline constexpr int32_t kBlockSplitsCell = -122;    // a block's row across a cell border of its line
inline constexpr int32_t kTableTooWide = -123;       // a table's lines longer than the target's lines
inline constexpr int32_t kBlockDoesNotFit = -124;    // a block past the text's or the line's end
inline constexpr int32_t kBlockCutsField = -125;     // a ruled row over a line that a field opens
inline constexpr int32_t kRuledRowAtEdge = -127;     // a ruled row whose rule falls off the line's edge
inline constexpr int32_t kBlockNotJoinable = -128;   // a block's row that cannot be joined with its line
}  // namespace transfer_code

class CpErrorCode {
public:
    explicit CpErrorCode(int32_t code) : code_(code) {}
    int32_t Code() const { return code_; }

private:
    int32_t code_;
};

// Runs body, which returns a code or throws: the code it returns, the code of a CpErrorCode it
// throws, or kNoMemory when memory runs out.
template <class Body>
int32_t TransferCodeOf(Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (const CpErrorCode& failure) {
        return failure.Code();
    } catch (const std::bad_alloc&) {
        return transfer_code::kNoMemory;
    } catch (const plat::CMemoryException&) {
        return transfer_code::kNoMemory;
    }
}

}  // namespace vlk
