#pragma once
// The parts of one document that the engine keeps beside its tables and writes after them: the
// host's toolbox storage, the merge-data-name block, the HTML settings, the macro site and the
// macro data block of a record-stream document (the side data is the control's,
// CVireonControl::SideData).
// Each document holds its own; a whole load replaces them all, so nothing of one document
// reaches another.

#include <memory>
#include <optional>

#include "control/document/document_macro_site.h"
#include "control/document/html_settings_stream.h"
#include "control/document/kept_toolbox.h"
#include "control/document/merge_data_name_stream.h"
#include "control/recordstreams/macro_data_block.h"

namespace vlk {

struct CFurtherDocParts {
    CKeptToolbox toolbox;
    std::optional<CMergeDataNameBlock> mergeDataName;
    CHtmlSettings html;
    std::unique_ptr<CVireMacrosSite> macroSite;
    std::unique_ptr<CMacroDataBlock> macroData;

    // Back to a new document's: nothing kept, no block, no macros, default settings.
    void Clear() {
        toolbox.Discard();
        mergeDataName.reset();
        html = {};
        macroSite.reset();
        macroData.reset();
    }
};

}  // namespace vlk
