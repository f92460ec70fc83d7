// A stored folder list of any values: a "FolderCount" of any type, entries of any shape at any
// names, and a folder put at its head. The input: a byte choosing the count (0 none, 1 a long,
// 2 a text of digits, 3 a text of letters, 4 a double, 5 an array), 4 bytes of it, the number of
// entries (up to 40) and the entries (a name byte: below 0xC0 the entry "Folder" + its value % 48,
// else another name; a shape byte: 0 a text, 1 a long, 2 an array; a length byte and that many
// units), then the folder (the rest, two bytes a unit).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "library/file/folder_lists.h"
#include "library/file/macro_value_reading.h"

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

MacroArray::Key NameKey(const std::u16string& name) { return MacroArray::Key{name}; }

void ReadList(Reader& in, CMacroValue& values) {
    values.MakeArray();
    MacroArray& list = *values.GetArray();
    const uint8_t countKind = in.Byte() % 6;
    const int32_t countWord = in.Word();
    CMacroValue& count = list.Slot(NameKey(u"FolderCount"));
    switch (countKind) {
        case 1: count.SetLong(countWord); break;
        case 2: klib::SetTextValue(count, u"7"); break;
        case 3: klib::SetTextValue(count, u"many"); break;
        case 4: count.SetDouble(countWord * 1e6); break;
        case 5: count.MakeArray(); break;
        default: break;
    }
    if (countKind == 0) list.Slot(NameKey(u"FolderCount")).Clear();
    for (int n = in.Byte() % 41; n > 0 && !in.Empty(); --n) {
        const uint8_t name = in.Byte();
        const uint8_t shape = in.Byte() % 3;
        const std::u16string text = in.Text(in.Byte() % 10);
        CMacroValue& slot = name < 0xC0 ? list.Slot(NameKey(klib::FolderEntryName(name % 48))) : list.Slot(NameKey(u"Other"));
        slot.Clear();
        if (shape == 0) klib::SetTextValue(slot, text);
        if (shape == 1) slot.SetLong(name);
        if (shape == 2) slot.MakeArray();
    }
}

std::u16string EntryText(const CMacroValue& values, int32_t number) {
    const CMacroValue* entry = klib::KeyedElement(values, klib::FolderEntryName(number).c_str());
    return entry ? klib::TextOf(*entry) : std::u16string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in(data, size);
    CMacroValue values;
    ReadList(in, values);
    const std::u16string path = in.Rest();
    static_cast<void>(klib::FolderCapacity(values));
    const int32_t count = klib::FolderEntryCount(values);
    Check(count >= 0 && count <= 48);
    const uint32_t others = values.GetArray()->Count() - static_cast<uint32_t>(count);

    const bool found = klib::InsertFolderEntry(values, path, count);
    const int32_t after = klib::FolderEntryCount(values);
    Check(after >= (found ? count : count + 1));
    Check(EntryText(values, 1) == path);
    // Nothing but the one entry taken out was lost.
    const int32_t moved = found ? count : count + 1;
    // A value at the number after the last entry (not an entry: no text) gives way to the new last.
    const uint32_t held = values.GetArray()->Count();
    Check(held <= others + static_cast<uint32_t>(moved) && held + 1 >= others + static_cast<uint32_t>(moved));
    return 0;
}
