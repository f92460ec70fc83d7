#pragma once
// The field kinds and ids the clipboard's link transfer reads, shared by its copy and paste.

#include <cstdint>

#include "control/clipboard/transfer_links.h"
#include "control/links/page_ref_manager.h"
#include "platform/util/word_packing.h"

namespace vlk::transfer_link {

inline constexpr uint16_t kPageRefKinds[] = {CPageRefManager::kAnchorKind, CPageRefManager::kReferenceKind};
// The fields that mark a note (data: its 32-bit id) and a named range's item (data: name, item).
inline constexpr uint16_t kNoteKind = 25;
inline constexpr uint16_t kNamedRangeKind = 69;
inline constexpr uint16_t kNoId = 0xFFFF;
// The tables are asked for without being made (a copy) or made when missing (a paste).
inline constexpr int32_t kIfMade = 1;
inline constexpr int32_t kMake = 0;

inline int32_t NoteIdOf(const CFieldLinkId& field) {
    return static_cast<int32_t>(plat::JoinHalves(field.id, field.hasSecond ? field.second : 0));
}

}  // namespace vlk::transfer_link
