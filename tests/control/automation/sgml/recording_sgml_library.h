#pragma once
// A scripted SGML library for the tests: registered under the library's ProgID while it lives,
// it keeps the callback interface the document hands it, records the tag pairs reported to it
// and answers its own slots from fields the test sets.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/com/class_factory.h"
#include "platform/com/class_registry.h"
#include "platform/com/sgml_library.h"

namespace sgml_test {

class RecordingSgmlLibrary final : public plat::ISGMLLibrary, public plat::IClassFactory {
public:
    struct Inserted {
        int32_t start, end, kind;
        bool operator==(const Inserted&) const = default;
    };

    RecordingSgmlLibrary() {
        EXPECT_EQ(plat::TheClassRegistry().RegisterClass(kClassId, plat::kSgmlLibraryProgId, this), plat::S_OK);
    }
    ~RecordingSgmlLibrary() {
        SetOpen(nullptr);
        static_cast<void>(plat::TheClassRegistry().UnregisterClass(kClassId));
    }
    RecordingSgmlLibrary(const RecordingSgmlLibrary&) = delete;
    RecordingSgmlLibrary& operator=(const RecordingSgmlLibrary&) = delete;

    // One object: the library and its own factory; references never delete it.
    plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override {
        *out = nullptr;
        if (iid == plat::IID_IUnknown || iid == plat::IID_ISGMLLibrary) {
            *out = static_cast<plat::ISGMLLibrary*>(this);
        } else if (iid == plat::IID_IClassFactory) {
            *out = static_cast<plat::IClassFactory*>(this);
        } else {
            return plat::E_NOINTERFACE;
        }
        return plat::S_OK;
    }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    plat::HRESULT CreateInstance(plat::IUnknown*, const plat::IID& iid, void** out) override {
        ++created;
        return QueryInterface(iid, out);
    }
    plat::HRESULT LockServer(bool) override { return plat::S_OK; }

    void SetOpen(plat::ISGMLOpen* callback) override {
        if (open != nullptr) open->Release();
        open = callback;
    }
    void Reserved4() override {}
    plat::IUnknown* GetAutomationObject(int32_t) override { return nullptr; }
    void Reserved6() override {}
    int32_t OnElementInserted(int32_t start, int32_t end, int32_t kind) override {
        inserted.push_back({start, end, kind});
        return insertOffset;
    }
    int32_t OnCaretMoved() override { return 0; }
    int32_t GetTagListInfo(int16_t* kind) override {
        *kind = tagKind;
        return tagError != 0 ? tagError : static_cast<int32_t>(tags.size());
    }
    int32_t GetTagListItem(int32_t index) override { return tags.at(static_cast<size_t>(index)).item; }
    int32_t GetTagListNumber(int32_t index) override { return tags.at(static_cast<size_t>(index)).number; }
    // Kind 2's table value: ten times the item.
    int32_t ConvertTagListItem(int32_t value, int32_t*, int32_t*) override { return value * 10; }
    int32_t GetJumpPosition() override { return -1; }

    plat::ISGMLOpen* open = nullptr;  // one reference held
    std::vector<Inserted> inserted;
    int32_t insertOffset = 0;
    // The tag list the library hands out: its kind, its items and their numbers, or an error.
    struct Tag {
        int32_t item, number;
    };
    int16_t tagKind = 1;
    std::vector<Tag> tags;
    int32_t tagError = 0;
    int created = 0;  // libraries the document asked for

private:
    // {6E0C1B2A-51D7-4C55-8F0B-3A9D2E7C4B11}
    static constexpr plat::CLSID kClassId{0x6E0C1B2A, 0x51D7, 0x4C55, {0x8F, 0x0B, 0x3A, 0x9D, 0x2E, 0x7C, 0x4B, 0x11}};
};

}  // namespace sgml_test
