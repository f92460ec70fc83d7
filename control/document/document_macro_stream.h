#pragma once
// The document's macros in the named-stream file, the storage "DocumentMacro": the sub-storage
// "Macros" holds the macro engine's own storage (the macro site writes and reads it); the
// sub-storage "V6Data" holds the stream "Data", the macro data block of a document that came
// from the record-stream format (macro_data_block.h). A sub-storage "BaseStorage0" that older
// documents carry is removed whenever the storage is written.

#include <cstdint>

#include "control/fileio/doc_element_info.h"
#include "platform/storage/storage.h"

namespace vlk {

class CDocumentModel;
class CVireonControl;

inline constexpr char kDocumentMacroStorageName[] = "DocumentMacro";

// A whole load: the macro site is made over "Macros" (a document without it keeps its engine
// data in "DocumentMacro" itself), and "V6Data"'s block becomes the model's macro data; a
// block without "Macros" makes the control ask the host (0x01010856) whether to go on, as its
// macros cannot run. 1 (also without "DocumentMacro"); -7 when "V6Data" has no "Data" or the
// engine cannot be loaded from what the document holds; -2 for a damaged block.
[[nodiscard]] int32_t LoadDocumentMacro(CDocumentModel& model, CVireonControl& control, plat::IStorage* storage);

// A named-stream save: with a macro site, its engine into a new "Macros"; with macro data, the
// block into "V6Data". Nothing without either. 1, or the mapped storage result (-32 for an
// engine that fails otherwise); what was partly written is removed.
[[nodiscard]] int32_t SaveDocumentMacro(CDocumentModel& model, const CDocElementInfo& info, plat::IStorage* storage);

// A save into the record-stream format, which keeps only the macro data block: with no site,
// 1; a site that holds macros refuses the save (-209) unless the document carries a macro
// data block (the host is then told 0x01010879 that the macros stay behind); an engine that
// cannot count -32; an engine without macros and unchanged is let go.
[[nodiscard]] int32_t CheckMacrosForRecordStreams(CDocumentModel& model, CVireonControl& control);

}  // namespace vlk
