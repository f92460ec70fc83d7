#pragma once
// What one pass of the record serializer is: which body it moves (the main document or one
// frame's own sub-document), the storage format code, the caller's flags code and whether it
// saves. The stream and record readers and writers take it where their records depend on it.

#include <cstdint>

namespace vlk {

namespace record_pass_kind {
inline constexpr int32_t kMain = 0;   // the main document
inline constexpr int32_t kFrame = 3;  // the own storage of one frame's text
inline constexpr int32_t kUnset = 6;  // before the pass is set up
}  // namespace record_pass_kind

struct RecordPass {
    int32_t kind = record_pass_kind::kUnset;
    int32_t frameNumber = -1;  // the frame of a frame pass
    int32_t formatCode = 4;    // 3 or 8: 640-byte page styles, no figures; 4 or 9: 912-byte, figures
    int32_t flagsCode = 0;     // 0 whole document, 3 style import
    bool printView = false;    // the control's view shows print screens
    bool saving = false;

    bool IsMain() const { return kind == record_pass_kind::kMain; }
    // Codes 3 and 8 keep the earlier version's records: shorter page styles and no figures.
    bool KeepsEarlierRecords() const { return formatCode == 3 || formatCode == 8; }
};

}  // namespace vlk
