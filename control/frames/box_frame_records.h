#pragma once
// What layout boxes and merge fields keep besides what every frame keeps: their records in the
// frame streams (the links chunk, the box layout block and the decoration) and their text layout
// in the undo journal.

#include <cstdint>

#include "control/styles/frame_text_format.h"
#include "platform/storage/storage.h"

namespace vlk {

class CDocFrame;
class CFontTable;
class CFrameDecoration;
class CUndoJournal;

// Writes the box layout block of record at the stream's position, in the current or the older
// format, then marks the record's four fonts as used in fonts (when given). False when the
// block cannot be built or written.
[[nodiscard]] bool SaveBoxLayoutBlock(plat::IStream* stream, const CFrameTextFormat& record, bool currentFormat,
                                      CFontTable* fonts);
// Reads a box layout block at the stream's position into record; false (record unchanged) when
// it cannot be read or is not valid.
[[nodiscard]] bool LoadBoxLayoutBlock(plat::IStream* stream, CFrameTextFormat& record);

// The records of a box frame in its kind's stream: the links chunk (chainable frames only), the
// box layout block and the decoration chunks. Loading stores the links without undo (and keeps
// them as the old links unless some are kept already); a link below -1 is damage. False when a
// record cannot be written or read.
[[nodiscard]] bool SaveBoxRecords(plat::IStream* stream, const CDocFrame& frame, const CFrameTextFormat& record,
                                  bool currentFormat, CFontTable* fonts);
[[nodiscard]] bool LoadBoxRecords(plat::IStream* stream, CDocFrame& frame, CFrameTextFormat& record);

// Undo 51: the whole text layout as one data record, and back (exactly its size).
[[nodiscard]] bool PushTextLayout(CUndoJournal& journal, const CFrameTextFormat& record);
[[nodiscard]] bool PopTextLayout(CUndoJournal& journal, CFrameTextFormat& record);

}  // namespace vlk
