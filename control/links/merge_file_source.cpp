/*
 * Turns a file path into a merge-data source and reads its records on request. ProbeMergeFile
 * identifies the file, settles the source kind and item count, and returns a CMergeFileSource
 * built with that outcome. The source keeps the path and not an open handle, so each read opens
 * the file again and closes it before returning. A converted pair filled during the probe passes
 * to the source, which reads with it and releases it at the end. Both entry points turn running
 * out of memory into their ordinary failure result.
 */
#include "control/links/merge_file_source.h"

#include <algorithm>
#include <new>
#include <cstdint>
#include <utility>

#include "control/core/shell/engine_result_codes.h"
#include "control/mergedata/merge_data_kind.h"
#include "control/mergedata/merge_field_splitter.h"
#include "platform/convlib/conversion_library.h"

namespace vlk {

namespace {

namespace list_kind = merge_item_list_kind;
namespace check = merge_file_check;

constexpr int32_t kPlainSource = CMergeItemList::kPlainKind;
constexpr int32_t kNamedColumnsSource = CMergeItemList::kNamedColumnsKind;
constexpr int32_t kChosenFormatSource = CMergeItemList::kChosenFormatKind;

// A conversion-library file opened by path for one step, closed when it goes.
class OpenedMergeFile {
public:
    // A failed open resets file_ to kNoHandle, whatever the call left in it, so callers need only
    // test Handle() and the destructor closes nothing.
    explicit OpenedMergeFile(std::u16string_view path) {
        if (plat::Failed(plat::TheConversionLibrary().OpenFile(path, false, file_))) file_ = plat::kNoHandle;
    }
    ~OpenedMergeFile() {
        if (file_ != plat::kNoHandle) plat::TheConversionLibrary().CloseFile(file_);
    }
    // A copy would close the same handle a second time.
    OpenedMergeFile(const OpenedMergeFile&) = delete;
    OpenedMergeFile& operator=(const OpenedMergeFile&) = delete;
    int32_t Handle() const { return file_; }

private:
    int32_t file_ = plat::kNoHandle;
};

std::optional<MergeFileProbe> Probe(std::u16string_view path, std::u16string_view password, int32_t format,
                                    int32_t count, const MergeTableOptions& options);

// Empty names inside the text are kept, so positions still match columns: "a", two separators and
// "b" give three names. A separator at the very end adds no name, and empty text gives none.
std::vector<std::u16string> SplitNames(std::u16string_view units) {
    std::vector<std::u16string> names;
    for (size_t start = 0; start < units.size();) {
        // After the last separator find returns npos; the minimum turns that into the end of the
        // text.
        const size_t end = std::min(units.find(kFieldSeparator, start), units.size());
        names.emplace_back(units.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

}  // namespace

CMergeFileSource::CMergeFileSource(std::u16string path, std::u16string password, bool commaMode, uint32_t fieldCount,
                                   MergeTableOptions options, MergeConvertedPair pair)
    : path_(std::move(path)),
      password_(std::move(password)),
      commaMode_(commaMode),
      fieldCount_(fieldCount),
      options_(std::move(options)),
      pair_(pair) {}

CMergeFileSource::~CMergeFileSource() { pair_.Release(); }

bool CMergeFileSource::ReadRecords(int32_t& count) {
    count = 0;
    try {
        return ReadAll(count);
    } catch (const std::bad_alloc&) {
        // Memory can run out partway through a read, so records already stored are dropped rather
        // than left as a partial set.
        store_.Clear();
        return false;
    }
}

bool CMergeFileSource::ReadAll(int32_t& count) {
    const OpenedMergeFile file(path_);
    if (file.Handle() == plat::kNoHandle) return false;
    if (ReadMergeRecords(file.Handle(), commaMode_, fieldCount_, store_, pair_, options_) != engine_result::kOk) {
        store_.Clear();
        return false;
    }
    // Capped because a larger count could turn negative in the cast, and
    // CMergeItemList::FetchFromSource takes a negative count as a failed read.
    count = static_cast<int32_t>(std::min<size_t>(store_.Count(), INT32_MAX));
    return true;
}

std::optional<MergeFileProbe> ProbeMergeFile(std::u16string_view path, std::u16string_view password, int32_t format,
                                             int32_t count, const MergeTableOptions& options) {
    try {
        return Probe(path, password, format, count, options);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

namespace {

std::optional<MergeFileProbe> Probe(std::u16string_view path, std::u16string_view password, int32_t format,
                                    int32_t count, const MergeTableOptions& options) {
    const OpenedMergeFile file(path);
    if (file.Handle() == plat::kNoHandle) return std::nullopt;
    const int32_t listKind = GetItemListKind(file.Handle());
    MergeFileProbe probe;
    probe.itemCount = count;
    MergeConvertedPair pair;
    if (listKind == list_kind::kVersion5 || listKind == list_kind::kVersion6 || listKind == list_kind::kReadable) {
        // A non-zero format applies to text files alone, so these kinds refuse it.
        if (format != 0) return std::nullopt;
        uint32_t columns = 0;
        const int32_t answer = GetMergeSourceInfo(file.Handle(), columns, pair, options);
        probe.sourceKind = kPlainSource;
        if (answer == check::kTable || answer == check::kCalcTable) {
            probe.sourceKind = kNamedColumnsSource;
            // For a table the column count replaces the count the caller asked for.
            probe.itemCount = static_cast<int32_t>(columns);
            uint32_t named = 0;
            std::u16string units;
            // Unreadable names do not fail the probe: names stays empty and the items show their
            // default names.
            if (ReadMergeFieldNames(&units, file.Handle(), named, pair, options) == engine_result::kOk) {
                probe.names = SplitNames(units);
            }
        }
    } else if (listKind == list_kind::kText) {
        probe.sourceKind = kPlainSource;
        // With format 0 the caller's count stands; otherwise the file decides. Asking for 9 items
        // with format 4 on text of 3 fields gives itemCount 3 and a record length of 3.
        if (format != 0) {
            uint32_t columns = 0;
            if (CountTextFields(file.Handle(), columns) != engine_result::kOk) return std::nullopt;
            probe.sourceKind = kChosenFormatSource;
            probe.itemCount = static_cast<int32_t>(columns);
        }
    } else {
        return std::nullopt;
    }
    // A negative count becomes 0 here, since casting -1 directly would ask for 4294967295 fields.
    const auto recordLength = static_cast<uint32_t>(std::max(probe.itemCount, 0));
    probe.source = std::make_unique<CMergeFileSource>(std::u16string(path), std::u16string(password),
                                                      probe.sourceKind == kChosenFormatSource, recordLength, options,
                                                      pair);
    return probe;
}

}  // namespace
}  // namespace vlk
