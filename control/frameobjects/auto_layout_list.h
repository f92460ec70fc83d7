#pragma once
// The postcard auto-layout areas of a document: the area list with its card kind and the
// default rectangles of the area types for that kind, the area records and their frame slots.
// Lengths are millimetres on the card. Area records are shared so that the automation objects
// bound to one can tell when it was removed (they hold it weakly); a record's slots are made once,
// by its type code, when it is added, and stay until the record goes.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vlk {

struct AlRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// One frame slot of an area: the host's text and fonts, and what the postcard layout set.
struct CAlFrameRecord {
    static constexpr size_t kFontNameUnits = 63;  // a longer font name is cut here

    int32_t type = 0;
    std::u16string text;
    AlRect rect;  // relative to the area, 0-1
    int16_t objectType = 0;
    int32_t direction = 0;   // 1 horizontal, 2 vertical
    int32_t frameIndex = -1;  // the document frame the layout made for the slot
    std::array<int16_t, 4> fontIds{-1, -1, -1, -1};  // Japanese, kana, Roman, numeric
    std::array<std::u16string, 4> fontNames;
    int32_t sizePercent = 0;
    int32_t scalePercent = 0;
    int32_t spacing = 0;
    int32_t alignment = 0;
};

struct AlAreaDescription {
    int32_t type = 0;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    int32_t page = 1;
    int16_t objectType = 0;
};

class CAlAreaRecord {
public:
    CAlAreaRecord(const AlAreaDescription& description, int32_t serial);

    int32_t type = 0;  // -1 after a name put with a name the table lacks
    AlRect rect;
    int32_t page = 1;
    int16_t objectType = 0;
    int32_t serial = 0;
    std::vector<CAlFrameRecord> frames;

    // The slot at the 1-based position, or of the type; null when none.
    CAlFrameRecord* FindFrameAt(int32_t position);
    CAlFrameRecord* FindFrameByType(int32_t type);
};

class CAlAreaList {
public:
    explicit CAlAreaList(int32_t cardKind = 302) { BuildDefaultRects(cardKind); }

    int32_t GetCardKind() const { return cardKind_; }
    void SetCardKind(int32_t kind) { cardKind_ = kind; }
    // Rebuilds the default rectangles for the card kind: seven that every kind shares, seven by
    // kind (none for a kind outside 301-307).
    void BuildDefaultRects(int32_t cardKind);
    std::optional<AlRect> DefaultRect(int32_t type) const;
    // The kind's rectangles built, the kind taken and every area moved to the default of its
    // type, in order: false (kind -1, the rest not moved) at an area whose type has none.
    bool ApplyCardKind(int32_t cardKind);

    size_t GetCount() const { return areas_.size(); }
    const std::vector<std::shared_ptr<CAlAreaRecord>>& Areas() const { return areas_; }
    std::shared_ptr<CAlAreaRecord> FindAreaAt(int32_t position) const;
    std::shared_ptr<CAlAreaRecord> FindAreaByType(int32_t type) const;
    // A new record with its slots for the type and the next serial, appended; null when memory
    // runs out.
    std::shared_ptr<CAlAreaRecord> AddArea(const AlAreaDescription& description);
    // Every record of the type (every record for -1) taken out of the list, in list order.
    std::vector<std::shared_ptr<CAlAreaRecord>> RemoveAreas(int32_t type);
    // The one record taken out of the list.
    void RemoveArea(const std::shared_ptr<CAlAreaRecord>& area);

private:
    int32_t cardKind_ = 302;
    int32_t nextSerial_ = 1;
    std::vector<std::shared_ptr<CAlAreaRecord>> areas_;
    std::map<int32_t, AlRect> defaults_;
};

// The slot types an area type has, in order (none for a code outside 201-220).
std::vector<int32_t> SlotTypesOfArea(int32_t areaType);

}  // namespace vlk
