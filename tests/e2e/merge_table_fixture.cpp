// Writes the merge-data files that the merge-table scripts read into the folder given:
//   merge-table.qbw           a version-6 merge table: fields A, B, C, records 1/2/3 and 4/5/6
//   merge-table-textless.qbw  the same table without its text stream
//   merge-table-wide.qbw      a table whose field count reads 1200, with 1000 one-letter values
//   merge-table-locked.qbw    the first one protected by the password "secret"
//   merge-plain.qbw           a version-6 document without a merge table
//   merge-data.csv            comma-separated text: a names line and two records
// Exit status 0 when every file was written.

#include <cstdio>
#include <string>
#include <vector>

#include "control/records/record_stream_name.h"
#include "tests/support/merge_table_document.h"

namespace {

using test_support::MergeDocumentSpec;

MergeDocumentSpec Textless() {
    MergeDocumentSpec spec = test_support::SampleMergeTableDocument();
    spec.streams.erase(vlk::record_stream_kind::kStoredTextBytes);
    return spec;
}

MergeDocumentSpec Wide() {
    MergeDocumentSpec spec;
    spec.streams[0x1F] = test_support::MergeTableStreamBytes({{"A", "B", "C"}, uint16_t{1200}});
    std::vector<uint8_t> text;
    for (int i = 0; i < 1000; ++i) {
        text.push_back(static_cast<uint8_t>('a' + i % 26));
        text.push_back(0xFE);
        text.push_back(0x41);
    }
    spec.streams[vlk::record_stream_kind::kStoredTextBytes] = test_support::LengthPrefixed(text);
    return spec;
}

MergeDocumentSpec Locked() {
    MergeDocumentSpec spec = test_support::SampleMergeTableDocument();
    spec.password = u"secret";
    return spec;
}

MergeDocumentSpec Plain() {
    MergeDocumentSpec spec = test_support::SampleMergeTableDocument();
    spec.streams.erase(0x1F);
    return spec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: merge_table_fixture <folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const struct {
        const char* name;
        MergeDocumentSpec spec;
    } documents[] = {
        {"merge-table.qbw", test_support::SampleMergeTableDocument()},
        {"merge-table-textless.qbw", Textless()},
        {"merge-table-wide.qbw", Wide()},
        {"merge-table-locked.qbw", Locked()},
        {"merge-plain.qbw", Plain()},
    };
    for (const auto& document : documents) {
        if (!test_support::WriteMergeDocument(folder + document.name, document.spec)) {
            std::fprintf(stderr, "cannot write %s\n", document.name);
            return 1;
        }
    }
    std::FILE* csv = std::fopen((folder + "merge-data.csv").c_str(), "wb");
    const char kCsv[] = "Name,Town,Tel\r\nAnn,Kobe,078\r\nBob,Nara,0742\r\n";
    const bool written = csv != nullptr && std::fwrite(kCsv, 1, sizeof kCsv - 1, csv) == sizeof kCsv - 1;
    if (csv != nullptr && std::fclose(csv) != 0) return 1;
    return written ? 0 : 1;
}
