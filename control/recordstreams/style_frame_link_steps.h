#pragma once
// The style, frame and link tables of one serializer pass and their steps: the page-style and
// text-style tables (records 0x4001, 0x4011), the grouping-file names (kind 0x01), the
// external-character font paths (kind 0x06), the printer-font styles, the frame and object
// tables (kinds 0x15, 0x0D, 0x16) with the completion of the frame records, and the link records
// (0x4021, 0x4031, 0x4041, 0x4051). BindStyleFrameLinkSteps puts the steps over these tables in
// place of the serializer's "not implemented" ones; the tables must outlive the serializer's
// use of them.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "control/recordstreams/frame_object_tables.h"
#include "control/recordstreams/grouping_files.h"
#include "control/recordstreams/link_entries.h"
#include "control/recordstreams/link_records.h"
#include "control/recordstreams/printer_font_styles.h"
#include "control/recordstreams/record_pass.h"
#include "control/recordstreams/record_tables_document.h"
#include "control/recordstreams/style_tables.h"

namespace vlk {

class CRecordSerializer;

// What the tables take of the stored-font map, the settings stream and the stored texts.
struct StyleFrameLinkPeers {
    // Stored font numbers to document font ids and back.
    StoredFontMapping fonts;
    // Whether the settings stream gave the footnote settings (read before the document records).
    std::function<bool()> footnoteSettingsRead;
    // Whether the pass's footnote stored text has bytes (a save writes the footnote links then).
    std::function<bool()> footnoteTextHasBytes;
};

// The tables of one pass.
struct StyleFrameLinkTables {
    explicit StyleFrameLinkTables(const RecordPass& pass) : pass(pass), styles(this->pass), links(this->pass) {}
    StyleFrameLinkTables(const StyleFrameLinkTables&) = delete;
    StyleFrameLinkTables& operator=(const StyleFrameLinkTables&) = delete;

    void Clear();

    RecordPass pass;
    CStyleTables styles;
    CGroupingFiles groupingFiles;
    CPrinterFontStyles printerFonts;
    CFrameObjectTables frameObjects;
    CLinkRecords links;
    // The link records a load read (tag and body, in stream order). The links go into the
    // document's managers when the load finishes, so that a load that stops before leaves them
    // as they were.
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> readLinkRecords;
};

// Replaces the serializer's steps of these tables (and the entries of their document records)
// by steps over them. The serializer's pass must be set up first.
void BindStyleFrameLinkSteps(CRecordSerializer& serializer, StyleFrameLinkTables& tables,
                             RecordTablesDocument document, StyleFrameLinkPeers peers);

}  // namespace vlk
