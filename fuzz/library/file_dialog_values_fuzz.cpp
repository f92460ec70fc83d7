// What the file dialogs and the recent-file list take from outside: a stored file history of
// any values (a "Count" of any type, entries of any shape at any keys) with a file put at its
// head and positions taken out of it; a save-dialog option record of any values handed over and
// read back; and paths of any units for the extension, the system-place test, the trailing
// periods and the message form of a name. The input: a byte choosing the history's "Count" (0
// none, 1 a long, 2 a text, 3 a double), 4 bytes of it, the number of entries (up to 60) and the
// entries (a key byte: bit
// 7 an entry key "Path" + the low bits, else a number key; a shape byte: 0 a path text, 1 an
// array with a path text first, 2 an array of a long, 3 a long; a length byte and that many
// units), then a count and up to 8 position bytes, the option record (a length byte and that
// many units of text, then per item a kind byte: 0 a long of 4 bytes, 1 the text, 2 a bool of a
// byte, 3 missing), then a path (the rest, two bytes a unit).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/file_dialog_values.h"
#include "library/file/macro_value_reading.h"
#include "library/file/recent_file_list.h"
#include "library/file/save_dialog_options.h"
#include "library/file/save_types.h"

namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int32_t Word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(value);
    }
    std::u16string Text(size_t length) {
        std::u16string text;
        for (size_t i = 0; i < length && !Empty(); ++i) text.push_back(static_cast<char16_t>(Byte() | (Byte() << 8)));
        return text;
    }
    std::u16string Rest() { return Text((size_ - std::min(at_, size_)) / 2); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void Check(bool condition) {
    if (!condition) std::abort();
}

MacroArray::Key EntryKey(int32_t number) {
    const std::string digits = std::to_string(number);
    return MacroArray::Key{u"Path" + std::u16string(digits.begin(), digits.end())};
}

void ReadHistory(Reader& in, CMacroValue& history) {
    history.MakeArray();
    MacroArray& list = *history.GetArray();
    CMacroValue& count = list.Slot(MacroArray::Key{std::u16string(u"Count")});
    const uint8_t countKind = in.Byte() % 4;
    const int32_t countWord = in.Word();
    if (countKind == 1) count.SetLong(countWord);
    if (countKind == 2) klib::SetTextValue(count, u"5");
    if (countKind == 3) count.SetDouble(countWord / 7.0);
    for (int n = in.Byte() % 61; n > 0 && !in.Empty(); --n) {
        const uint8_t key = in.Byte();
        const uint8_t shape = in.Byte() % 4;
        const std::u16string path = in.Text(in.Byte() % 12);
        CMacroValue& slot = (key & 0x80) ? list.Slot(EntryKey(key & 0x7F)) : list.Slot(MacroArray::Key{int32_t{key}});
        slot.Clear();
        if (shape == 0) klib::SetTextValue(slot, path);
        if (shape == 3) slot.SetLong(key);
        if (shape == 1 || shape == 2) {
            slot.MakeArray();
            CMacroValue& first = slot.GetArray()->Slot(MacroArray::Key{1});
            if (shape == 1) klib::SetTextValue(first, path);
            else first.SetLong(key);
        }
    }
}

int32_t Capacity(const CMacroValue& history) {
    const CMacroValue* count = history.GetArray()->Find(MacroArray::Key{std::u16string(u"Count")});
    if (!count || !klib::IsWholeNumber(*count)) return 0;
    return std::clamp(count->ToLong(), 0, klib::kMaxRecentFiles);
}

std::u16string PathOf(const CMacroValue* entry) {
    const CMacroValue* path = entry ? klib::ArrayElement(*entry, 1) : nullptr;
    return path ? klib::TextOf(*path) : std::u16string();
}

// The list after an insert: the new file first and only there, no entry beyond the capacity
// (at least 1).
void CheckInserted(const CMacroValue& updated, const std::u16string& path, int32_t capacity) {
    Check(PathOf(updated.GetArray()->Find(EntryKey(1))) == path);
    for (int32_t k = 2; k <= 128; ++k) {
        const CMacroValue* entry = updated.GetArray()->Find(EntryKey(k));
        Check(!entry || (k <= capacity && PathOf(entry) != path));
    }
}

// The list after a removal: every place up to the capacity, the filled ones first.
void CheckRemoved(const CMacroValue& updated, int32_t capacity) {
    bool freeSeen = false;
    for (int32_t k = 1; k <= capacity; ++k) {
        const CMacroValue* entry = updated.GetArray()->Find(EntryKey(k));
        Check(entry != nullptr);
        const bool free = PathOf(entry).empty();
        Check(!freeSeen || free);
        freeSeen = freeSeen || free;
    }
    Check(updated.GetArray()->Find(EntryKey(capacity + 1)) == nullptr);
}

void CheckSaveOption(Reader& in) {
    std::vector<kelto::CMacroArgSpec> specs(10);
    const std::u16string text = in.Text(in.Byte() % 8);
    for (kelto::CMacroArgSpec& spec : specs) {
        switch (in.Byte() % 4) {
            case 0: spec.SetLong(in.Word()); break;
            case 1: spec.SetWide(text.c_str()); break;
            case 2: spec.SetBool(in.Byte() & 1); break;
            default: break;
        }
    }
    std::vector<const kelto::CMacroArgSpec*> pointers;
    for (const kelto::CMacroArgSpec& spec : specs) pointers.push_back(&spec);
    kelto::CMacroArgs set(10);
    set.SetFromSpecs(pointers);
    CMacroValue none;
    klib::FilerSetSaveDialogOptionProcedure(set, none);

    std::vector<CMacroValue> read(10);
    std::vector<kelto::CMacroArgSpec> refs(10);
    std::vector<const kelto::CMacroArgSpec*> refPointers;
    for (size_t i = 0; i < refs.size(); ++i) {
        refs[i].SetValueRef(&read[i]);
        refPointers.push_back(&refs[i]);
    }
    kelto::CMacroArgs get(10);
    get.SetFromSpecs(refPointers);
    CMacroValue answer;
    klib::FilerGetSaveDialogOptionProcedure(get, answer);
    Check(answer.ToBool());
    klib::ResetSaveDialogOption();
    kelto::CMacroArgs again(10);
    again.SetFromSpecs(refPointers);
    klib::FilerGetSaveDialogOptionProcedure(again, answer);
    Check(!answer.ToBool());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in(data, size);
    CMacroValue history;
    ReadHistory(in, history);
    std::vector<int32_t> positions;
    for (int n = in.Byte() % 9; n > 0; --n) positions.push_back(static_cast<int8_t>(in.Byte()));
    try {
        CheckSaveOption(in);
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        klib::ResetSaveDialogOption();
    }
    const std::u16string path = in.Rest();
    const int32_t capacity = Capacity(history);

    if (!path.empty()) {
        CMacroValue entry;
        klib::MakeRecentFileEntry(path, nullptr, path, entry);
        CMacroValue inserted;
        klib::InsertRecentFile(history, path, entry, inserted);
        CheckInserted(inserted, path, capacity);
    }
    CMacroValue removed;
    klib::RemoveRecentFiles(history, positions, removed);
    CheckRemoved(removed, capacity);

    CMacroValue pathValue;
    klib::SetTextValue(pathValue, path);
    Check(klib::IsSystemPath(pathValue) == (path.size() <= 3));
    const int32_t periods = klib::TrailingPeriodCount(path);
    Check(periods >= 0 && static_cast<size_t>(periods) <= path.size());
    const std::u16string extension = klib::FileExtension(path);
    Check(extension.size() <= path.size());
    const std::u16string quoted = klib::DisplayNameForMessage(path);
    Check(quoted.size() >= 2 && quoted.front() == u'\'' && quoted.back() == u'\'');
    return 0;
}
