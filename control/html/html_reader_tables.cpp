// CHtmlReader's tables pass: each table of the model leaves the body for the object table (its
// model data and its text with the records the earlier passes gave it); a placeholder and one
// line feed stand in its place until the table placeholders are built.

#include <cstdlib>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/html/html_object_builder.h"
#include "control/html/html_object_table.h"
#include "control/html/html_placeholder.h"
#include "control/html/html_reader.h"
#include "control/html/html_table_importer.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr int32_t kFirstTable = 0;
constexpr int32_t kTableRowUnits = kHtmlPlaceholderLength + 1;

// The table's text and records, C-heap, until the object table takes them.
struct TableText {
    char16_t* units = nullptr;
    CTextAttrRecord* records = nullptr;
    uint32_t model = 0;
    bool taken = false;
    ~TableText() {
        if (taken) return;
        std::free(units);
        std::free(records);
        if (model != 0) static_cast<void>(rtlib::HteGlobalFreeTagUniqueDataALL(model));
    }
};

}  // namespace

bool CHtmlReader::ConvertTables() {
    CTextStore& body = *session_.body;
    const auto tables = static_cast<int32_t>(rtlib::HteGetTableCount(session_.model));
    for (int32_t i = 0; i < tables; ++i) {
        TableText text;
        int32_t start = 0;
        int32_t end = -1;
        if (rtlib::HteGetTableData(session_.model, kFirstTable, &text.model, &start, &end) == 0) return false;
        if (start < 0 || end < start || end >= body.GetCount() - 1) return false;
        const int32_t count = end - start + 1;
        text.units = static_cast<char16_t*>(std::malloc(sizeof(char16_t) * static_cast<size_t>(count)));
        text.records = static_cast<CTextAttrRecord*>(std::malloc(sizeof(CTextAttrRecord) * static_cast<size_t>(count)));
        if (text.units == nullptr || text.records == nullptr) return false;
        if (body.GetCharsAndAttrs(start, count, text.units, text.records) != count) return false;
        HtmlDataBlock data;
        data.tagData[0] = text.model;
        const HtmlTableRecord record{&data, start, count, text.units, text.records};
        const auto words = record.ToWords();
        const int32_t key = session_.objects->Add(html_kind::kTable, words);
        if (key == 0) return false;
        text.taken = true;
        if (!DeleteText(start, count)) return false;
        if (body.InsertChars(start, 1, &plat::html::kParagraphEnd) != 1 ||
            session_.objects->InsertPlaceholder(html_kind::kTable, key, body, start) != kHtmlPlaceholderLength) {
            return false;
        }
        static_cast<void>(rtlib::HteInsertRow(session_.model, start, kTableRowUnits));
    }
    return true;
}

}  // namespace vlk
