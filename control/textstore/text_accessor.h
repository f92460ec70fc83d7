#pragma once
// Text accessors: code outside the text store reaches the text of an area by its descriptor
// and works through the accessor's operations. The accessor finds the area's store again
// whenever asked (Resolve), since the store behind an area can change when the document is
// reloaded or the area is rebuilt, and forwards character, record, item, attribute-block,
// field and code-item operations to the store and to the item cursors.

#include <cstdint>
#include <memory>

#include "control/textstore/area_descriptor.h"
#include "control/textstore/area_object.h"
#include "control/textstore/code32_item.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

class CTextFieldAccess;
class CTextStore;
class CTextStoreBinding;
class ITextDocument;

class CTextAccessor : public CAreaObject {
public:
    CTextAccessor(ITextDocument& model, const AreaDescriptor& area) : model_(model), area_(area) {}

    // Finds the area's store through the document model; false when it is gone (the accessor
    // then keeps the store it had).
    [[nodiscard]] virtual bool Resolve();

    // ---- characters and records (the store's operations of the same names) ----
    virtual char16_t GetChar(int32_t pos) = 0;
    [[nodiscard]] virtual bool GetCharAttr(int32_t pos, CTextAttrRecord& record) = 0;
    // The store's element count, 0 without a store.
    virtual int32_t GetLength();
    [[nodiscard]] virtual int32_t GetCharsAndAttrs(int32_t pos, int32_t n, char16_t* units, CTextAttrRecord* records) = 0;
    [[nodiscard]] virtual int32_t GetChars(int32_t pos, int32_t n, char16_t* units) = 0;
    [[nodiscard]] virtual int32_t GetCharAttrs(int32_t pos, int32_t n, CTextAttrRecord* records) = 0;
    [[nodiscard]] virtual int32_t InsertCharsWithAttrs(int32_t pos, int32_t n, const char16_t* units,
                                         const CTextAttrRecord* records) = 0;
    [[nodiscard]] virtual int32_t InsertChars(int32_t pos, int32_t n, const char16_t* units) = 0;
    [[nodiscard]] virtual int32_t DeleteChars(int32_t pos, int32_t n) = 0;
    [[nodiscard]] virtual int32_t SetCharsAndAttrs(int32_t pos, int32_t n, const char16_t* units,
                                     const CTextAttrRecord* records) = 0;
    [[nodiscard]] virtual int32_t SetChars(int32_t pos, int32_t n, const char16_t* units) = 0;
    [[nodiscard]] virtual int32_t SetCharAttrs(int32_t pos, int32_t n, const CTextAttrRecord* records) = 0;
    [[nodiscard]] virtual bool ReplaceChars(int32_t pos, int32_t nOld, int32_t nNew, const char16_t* units,
                              const CTextAttrRecord* records, int32_t& delta) = 0;
    [[nodiscard]] virtual bool ReplaceCharsDefault(int32_t pos, int32_t nOld, int32_t nNew, const char16_t* units,
                                     int32_t& delta) = 0;

    // ---- the attribute block governing a position (0 here) ----
    // The key's values (at most capacity of them) and their records; 1 on success.
    [[nodiscard]] virtual int32_t GetAttrValueWithAttrs(int32_t pos, uint16_t key, char16_t* units, CTextAttrRecord* records,
                                          int32_t capacity, int32_t& count);
    [[nodiscard]] virtual int32_t GetAttrValue(int32_t pos, uint16_t key, char16_t* units, int32_t capacity, int32_t& count);
    // Sets the key's values, making an empty block at pos first when none governs it.
    [[nodiscard]] virtual int32_t SetAttrValueWithAttrs(int32_t pos, uint16_t key, int32_t n, const char16_t* units,
                                          const CTextAttrRecord* records, int32_t& delta);
    [[nodiscard]] virtual int32_t SetAttrValue(int32_t pos, uint16_t key, int32_t n, const char16_t* values, int32_t& delta);
    // 1 also when no block governs pos.
    [[nodiscard]] virtual int32_t RemoveAttrKey(int32_t pos, uint16_t key, int32_t& removed);
    [[nodiscard]] virtual int32_t DeleteAttrBlock(int32_t pos, int32_t& length);
    // Copies the block governing source to target (1 with copied 0 when there is none); with
    // duplicateKey32 the copy's key 32 (x1, y1, x2, y2) becomes (x1, y1, x1, y1).
    [[nodiscard]] virtual int32_t CopyAttrBlock(int32_t source, int32_t target, int32_t& copied, bool dropKey144,
                                  bool duplicateKey32);
    // 1 when neither position has a block, or both blocks are equal in units and records.
    virtual int32_t SameAttrBlocks(int32_t posA, int32_t posB);

    // ---- marker fields (kind 48) and code-32 items (0 here) ----
    // A marker field carrying value, with flag word 0x120507 (variant) or 0x100107.
    [[nodiscard]] virtual int32_t InsertMarkerField(int32_t pos, int32_t value, int32_t& length, bool variant);
    // The first marker field from pos (included) up to end (-1 no limit) carrying value.
    [[nodiscard]] virtual int32_t FindMarkerField(int32_t pos, int32_t end, int32_t value, int32_t& found);
    [[nodiscard]] virtual int32_t DeleteMarkerField(int32_t pos, int32_t& length);
    [[nodiscard]] virtual int32_t GetCode32Header(int32_t pos, Code32Header& header);
    [[nodiscard]] virtual int32_t ReadCode32Payload(int32_t pos, int32_t offset, int32_t n, char16_t* buffer);
    [[nodiscard]] virtual int32_t InsertCode32(int32_t pos, uint16_t firstWord, uint32_t value, uint16_t secondWord,
                                 const char16_t* payload, int32_t n, int32_t& length);
    [[nodiscard]] virtual int32_t DeleteCode32(int32_t pos, int32_t& length);

    // ---- cached helpers (null here) ----
    virtual CTextFieldAccess* GetFieldAccess();
    virtual CTextStoreBinding* GetStoreBinding();

    // Puts the document's current mark at pos of this accessor's text; 0 without a mark table.
    [[nodiscard]] int32_t SetCurrentMark(int32_t pos);
    // Moves the document's marks on [from, from + n) of this accessor's text to `to`.
    void GatherMarks(int32_t from, int32_t n, int32_t to);

    ITextDocument& GetModel() const { return model_; }
    const AreaDescriptor& GetAreaDescriptor() const { return area_; }
    CTextStore* GetTextStore() const { return store_; }

private:
    ITextDocument& model_;
    AreaDescriptor area_;
    CTextStore* store_ = nullptr;
};

// The accessor the factory hands out for the body, footnote, decoration and layout-box texts.
class CStoreTextAccessor final : public CTextAccessor {
public:
    static constexpr uint16_t kMarkerKind = 48;

    CStoreTextAccessor(ITextDocument& model, const AreaDescriptor& area);
    ~CStoreTextAccessor() override;

    // Also re-binds the cached field access and store binding when the store changed.
    [[nodiscard]] bool Resolve() override;

    char16_t GetChar(int32_t pos) override;
    [[nodiscard]] bool GetCharAttr(int32_t pos, CTextAttrRecord& record) override;
    [[nodiscard]] int32_t GetCharsAndAttrs(int32_t pos, int32_t n, char16_t* units, CTextAttrRecord* records) override;
    [[nodiscard]] int32_t GetChars(int32_t pos, int32_t n, char16_t* units) override;
    [[nodiscard]] int32_t GetCharAttrs(int32_t pos, int32_t n, CTextAttrRecord* records) override;
    [[nodiscard]] int32_t InsertCharsWithAttrs(int32_t pos, int32_t n, const char16_t* units,
                                 const CTextAttrRecord* records) override;
    [[nodiscard]] int32_t InsertChars(int32_t pos, int32_t n, const char16_t* units) override;
    [[nodiscard]] int32_t DeleteChars(int32_t pos, int32_t n) override;
    [[nodiscard]] int32_t SetCharsAndAttrs(int32_t pos, int32_t n, const char16_t* units, const CTextAttrRecord* records) override;
    [[nodiscard]] int32_t SetChars(int32_t pos, int32_t n, const char16_t* units) override;
    [[nodiscard]] int32_t SetCharAttrs(int32_t pos, int32_t n, const CTextAttrRecord* records) override;
    [[nodiscard]] bool ReplaceChars(int32_t pos, int32_t nOld, int32_t nNew, const char16_t* units, const CTextAttrRecord* records,
                      int32_t& delta) override;
    [[nodiscard]] bool ReplaceCharsDefault(int32_t pos, int32_t nOld, int32_t nNew, const char16_t* units, int32_t& delta) override;

    [[nodiscard]] int32_t GetAttrValueWithAttrs(int32_t pos, uint16_t key, char16_t* units, CTextAttrRecord* records,
                                  int32_t capacity, int32_t& count) override;
    [[nodiscard]] int32_t GetAttrValue(int32_t pos, uint16_t key, char16_t* units, int32_t capacity, int32_t& count) override;
    [[nodiscard]] int32_t SetAttrValueWithAttrs(int32_t pos, uint16_t key, int32_t n, const char16_t* units,
                                  const CTextAttrRecord* records, int32_t& delta) override;
    [[nodiscard]] int32_t SetAttrValue(int32_t pos, uint16_t key, int32_t n, const char16_t* values, int32_t& delta) override;
    [[nodiscard]] int32_t RemoveAttrKey(int32_t pos, uint16_t key, int32_t& removed) override;
    [[nodiscard]] int32_t DeleteAttrBlock(int32_t pos, int32_t& length) override;
    [[nodiscard]] int32_t CopyAttrBlock(int32_t source, int32_t target, int32_t& copied, bool dropKey144,
                          bool duplicateKey32) override;
    int32_t SameAttrBlocks(int32_t posA, int32_t posB) override;

    [[nodiscard]] int32_t InsertMarkerField(int32_t pos, int32_t value, int32_t& length, bool variant) override;
    [[nodiscard]] int32_t FindMarkerField(int32_t pos, int32_t end, int32_t value, int32_t& found) override;
    [[nodiscard]] int32_t DeleteMarkerField(int32_t pos, int32_t& length) override;
    [[nodiscard]] int32_t GetCode32Header(int32_t pos, Code32Header& header) override;
    [[nodiscard]] int32_t ReadCode32Payload(int32_t pos, int32_t offset, int32_t n, char16_t* buffer) override;
    [[nodiscard]] int32_t InsertCode32(int32_t pos, uint16_t firstWord, uint32_t value, uint16_t secondWord,
                         const char16_t* payload, int32_t n, int32_t& length) override;
    [[nodiscard]] int32_t DeleteCode32(int32_t pos, int32_t& length) override;

    // Made on first use from the accessor's descriptor and document; null when it cannot be
    // bound (it is made again on the next call).
    CTextFieldAccess* GetFieldAccess() override;
    CTextStoreBinding* GetStoreBinding() override;

private:
    std::unique_ptr<CTextFieldAccess> fieldAccess_;
    std::unique_ptr<CTextStoreBinding> storeBinding_;
};

}  // namespace vlk
