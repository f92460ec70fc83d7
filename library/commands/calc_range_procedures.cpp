/*
 * Opens a calculation data file by path and password, then reads its named ranges or tests a range
 * text against it, for C++ callers and for macros. OpenCalcFile holds the open file for the length
 * of one query and closes it on return, so two queries open the file twice. Opening, unlocking and
 * closing go through CallEntry to the data access library, while the listing and the test go to
 * the calculation library with the same file word. The two procedures at the end turn the C++
 * results into macro arrays.
 */
#include "library/commands/calc_range_procedures.h"

#include <cstring>
#include <initializer_list>
#include <optional>

#include "common/runtime/macro_array.h"
#include "library/commands/calc_library.h"
#include "library/frame/local_path_of_name.h"
#include "library/frame/macro_text_value.h"
#include "platform/modules/calc/calc_data_libraries.h"
#include "platform/modules/module_table.h"
#include "platform/util/utf16_string.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;
using plat::ModuleWord;

constexpr ModuleWord kReadMode = 4;
constexpr char kUnlockTag[] = "VII";
constexpr ModuleWord kUnlockField = 0x1000000b;
constexpr ModuleWord kUnlockFlags = 0x10000;

// A library with its handle; a null handle means it is not loaded yet, and CallEntry fills it in.
struct CalcLibrary {
    std::string_view name;
    bool (*ensureRegistered)(plat::ModuleTable&);
    plat::ModuleTable::Handle handle = nullptr;
};

// Loaded on first use and kept: its entries are called again at every merge setting.
CalcLibrary& DataAccessLibrary() {
    // Allocated and not deleted, so no destructor runs at process exit and the handle stays usable
    // for late calls.
    static auto* library = new CalcLibrary{plat::kDataAccessLibraryName, &plat::EnsureDataAccessLibraryRegistered};
    return *library;
}

// The entry's answer; none when the library or the entry cannot be had.
std::optional<ModuleWord> CallEntry(CalcLibrary& library, const char* entryName, std::initializer_list<ModuleWord> arguments) {
    plat::ModuleTable& modules = plat::TheModuleTable();
    // A failed load leaves the handle null, so the next call tries again. Registration comes
    // before Load, and its answer is ignored because the handle alone decides what follows.
    if (library.handle == nullptr) {
        static_cast<void>(library.ensureRegistered(modules));
        library.handle = modules.Load(library.name);
    }
    const plat::ModuleEntry* entry = library.handle != nullptr ? modules.GetEntry(library.handle, entryName) : nullptr;
    if (entry == nullptr) return std::nullopt;
    // The span only views the caller's argument list, which lives until the caller's full
    // expression ends, so it must not be kept after the call.
    return entry->Call(std::span<const ModuleWord>(arguments.begin(), arguments.size()));
}

// Passes an address as a plain argument word. The object pointed at must stay alive until the
// entry returns, which is why callers keep their texts in named locals.
template <typename T>
ModuleWord WordOf(T* pointer) {
    return reinterpret_cast<ModuleWord>(pointer);
}

// The data file opened, and unlocked with a password that is not empty; closed when it goes.
class OpenCalcFile {
public:
    // Each early return leaves file_ empty, and File() then reports none; the constructor has no
    // other failure signal, so callers must test File() first.
    OpenCalcFile(std::u16string_view path, std::u16string_view password) {
        const std::optional<std::string> local = LocalPathOfName(path);
        if (!local) return;
        const std::u16string localPath = plat::Utf8ToUtf16(*local);
        ModuleWord file = 0;
        const std::optional<ModuleWord> opened =
            CallEntry(DataAccessLibrary(), "VDA_OpenFile", {WordOf(localPath.c_str()), kReadMode, WordOf(&file)});
        if (!opened || *opened != 0) return;
        file_ = file;
        // An empty password skips unlocking altogether. When unlocking fails the file is closed at
        // once, so a file that is open but still locked is not handed out.
        if (!password.empty() && !Unlock(password)) Close();
    }
    ~OpenCalcFile() { Close(); }
    OpenCalcFile(const OpenCalcFile&) = delete;
    OpenCalcFile& operator=(const OpenCalcFile&) = delete;

    // The open file; none when it could not be opened or unlocked.
    std::optional<ModuleWord> File() const { return file_; }

private:
    bool Unlock(std::u16string_view password) {
        const std::optional<ModuleWord> info = CallEntry(DataAccessLibrary(), "VDA_CreateInfo", {WordOf(kUnlockTag)});
        if (!info || *info == 0) return false;
        // The view need not end in a null, so a terminated copy is made for the entry.
        const std::u16string text(password);
        const std::optional<ModuleWord> set = CallEntry(DataAccessLibrary(), "VDA_SetInfoField", {*info, 0, kUnlockField});
        // The info is applied only after its field was set with answer 0; otherwise the result
        // stays empty and counts as failure.
        const std::optional<ModuleWord> applied =
            set && *set == 0
                ? CallEntry(DataAccessLibrary(), "VDA_ApplyInfo", {*file_, *info, WordOf(text.c_str()), kUnlockFlags})
                : std::nullopt;
        // Freed on both paths, whether or not the info was applied, because the result is judged
        // only afterwards.
        static_cast<void>(CallEntry(DataAccessLibrary(), "VDA_FreeInfo", {*info}));
        return applied && *applied == 0;
    }
    // The reset makes a second call do nothing. That matters after a failed unlock, where the
    // constructor closes the file and the destructor then runs Close again.
    void Close() {
        if (file_) static_cast<void>(CallEntry(DataAccessLibrary(), "VDA_CloseFile", {*file_}));
        file_.reset();
    }

    std::optional<ModuleWord> file_;
};

// Reads a 16-bit unit, low byte first, so the bytes 0x34 0x12 give 0x1234. The index counts units,
// not bytes, and reading by bytes needs no alignment of the table.
uint16_t UnitAt(const uint8_t* table, size_t index) {
    return static_cast<uint16_t>(table[2 * index] | (table[2 * index + 1] << 8));
}

}  // namespace

std::vector<std::pair<std::u16string, std::u16string>> CalcNamedRanges(std::u16string_view path,
                                                                       std::u16string_view password) {
    std::vector<std::pair<std::u16string, std::u16string>> ranges;
    const OpenCalcFile file(path, password);
    if (!file.File()) return ranges;
    uint8_t* table = nullptr;
    const std::optional<int32_t> listed = CalcListUpNamePair(*file.File(), &table);
    if (!listed || *listed < 0 || table == nullptr) return ranges;
    // The table: its count, a pair of lengths per name, then the names and texts.
    const size_t count = UnitAt(table, 0);
    // Index of the first character, past the count and two lengths per name: with 2 names the
    // characters start at unit 5.
    size_t text = 1 + 2 * count;
    // With length pairs (3, 5) and (2, 4), the first name starts at unit 5 and its range at 8, the
    // second name at 13 and its range at 15. The lengths are in units, and no terminators are
    // stored between the texts.
    for (size_t i = 0; i < count; ++i) {
        const size_t nameLength = UnitAt(table, 1 + 2 * i);
        const size_t textLength = UnitAt(table, 2 + 2 * i);
        std::u16string name(nameLength, u'\0');
        for (size_t k = 0; k < nameLength; ++k) name[k] = static_cast<char16_t>(UnitAt(table, text + k));
        text += nameLength;
        std::u16string range(textLength, u'\0');
        for (size_t k = 0; k < textLength; ++k) range[k] = static_cast<char16_t>(UnitAt(table, text + k));
        text += textLength;
        ranges.emplace_back(std::move(name), std::move(range));
    }
    // The strings above are copies, so the table can go back to the library that made it, while
    // the file is still open.
    static_cast<void>(CalcFreeListUpNamePair(table));
    return ranges;
}

std::pair<int32_t, int32_t> CheckCalcRange(std::u16string_view path, std::u16string_view password,
                                           std::u16string_view range) {
    const OpenCalcFile file(path, password);
    if (!file.File()) return {kCalcFileNotOpened, 0};
    const std::u16string text(range);
    int32_t output = 0;
    const std::optional<int32_t> answer = CalcCheckRangeString(*file.File(), text.c_str(), &output);
    // No answer from the library gives the same code as a file that did not open, so callers
    // cannot tell the two apart.
    if (!answer) return {kCalcFileNotOpened, 0};
    return {*answer, output};
}

void GetCalcRangeDataProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const auto ranges = CalcNamedRanges(TextOf(*args.GetItem(0)), TextOf(*args.GetItem(1)));
    CMacroValue answer;
    answer.MakeArray();
    int32_t index = 1;
    for (const auto& [name, range] : ranges) {
        // The outer keys count from 1, but the keys inside an entry are 0 and 1. The reference is
        // used only to fill this entry, before the next Slot call on the outer array.
        CMacroValue& entry = answer.GetArray()->Slot(MacroArray::Key{index++});
        entry.MakeArray();
        SetTextValue(entry.GetArray()->Slot(MacroArray::Key{0}), name);
        SetTextValue(entry.GetArray()->Slot(MacroArray::Key{1}), range);
    }
    result.Clear();
    result.Copy(answer);
}

void CheckCalcRangeProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const auto [answer, output] = CheckCalcRange(TextOf(*args.GetItem(0)), TextOf(*args.GetItem(1)), TextOf(*args.GetItem(2)));
    CMacroValue values;
    values.MakeArray();
    // Here the inner keys start at 1, unlike the entries of the range list.
    values.GetArray()->Slot(MacroArray::Key{1}).SetLong(answer);
    values.GetArray()->Slot(MacroArray::Key{2}).SetLong(output);
    result.Clear();
    result.Copy(values);
}

}  // namespace klib
