#pragma once
// The numbering and footnote link streams of a document save and load: "NumberingLink" with
// "NumberingReferenceLink", and "FootnoteLink". A table that does not exist writes nothing and
// its streams go; a load makes the table when its stream is there.

#include <cstdint>

#include "platform/storage/storage.h"

namespace vlk {

class CDocumentModel;

// The argument of the model's getters of the settings objects: only ask, or make when missing.
namespace settings_getter {
inline constexpr int32_t kAskOnly = 1;
inline constexpr int32_t kMake = 0;
}  // namespace settings_getter

[[nodiscard]] int32_t SaveNumberingLinks(CDocumentModel& model, plat::IStorage* storage);
[[nodiscard]] int32_t SaveFootnoteLinks(CDocumentModel& model, plat::IStorage* storage);
[[nodiscard]] int32_t LoadNumberingLinks(CDocumentModel& model, plat::IStorage* storage);
[[nodiscard]] int32_t LoadFootnoteLinks(CDocumentModel& model, plat::IStorage* storage);
// After the document's streams are in: references find their targets, the footnotes leave their
// loaded state.
void EndLinkLoad(CDocumentModel& model);

}  // namespace vlk
