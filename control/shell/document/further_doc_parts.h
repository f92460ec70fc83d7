#pragma once
// The parts of one document that the engine keeps beside its tables and writes after them: the
// host's toolbox storage, the side-note blocks, the merge-data-name block and the HTML settings.
// Each document holds its own; a whole load replaces them all, so nothing of one document
// reaches another.

#include <optional>

#include "control/shell/document/html_settings_stream.h"
#include "control/shell/document/kept_toolbox.h"
#include "control/shell/document/merge_data_name_stream.h"
#include "control/shell/document/side_note_stream.h"

namespace vlk {

struct CFurtherDocParts {
    CKeptToolbox toolbox;
    CSideNoteBlocks sideNotes;
    std::optional<CMergeDataNameBlock> mergeDataName;
    CHtmlSettings html;

    // Back to a new document's: nothing kept, no blocks, default settings.
    void Clear() {
        toolbox.Discard();
        sideNotes = {};
        mergeDataName.reset();
        html = {};
    }
};

}  // namespace vlk
