#pragma once
// The stand-in controls that the pictures, movies, applets, plug-ins and marquees of an HTML
// page become, registered by ProgID as controls of the stand-in picture server (the control
// kind, test_picture.h): they keep what they are told so that it can be read back, draw a
// placeholder panel the size of their frame, and run nothing (an applet's or plug-in's record
// is kept as data).
//
//   "VL.PictureCtrl.1"        its own interface IHtmlPictureControl: the picture file, whose
//                             header (GIF, PNG, JPEG) gives the natural extent (else 300 x 300),
//                             a further value, width and height
//   "VL.MovieCtrl.1"          "FileName" (text), "AutoStart" (boolean), "PlayCount",
//                             "MovieWindowSize" (32-bit)
//   "VL.ImitateJavaCtrl.1"    properties 1 and 2 (texts); methods 8 (takes a record) and 9
//                             (fills one)
//   "VL.ImitatePlugInCtrl.1"  property 1 (text); methods 3 (takes a record) and 4 (fills one)
//   "VL.ImitateMarqueeCtrl.1" properties 1-5 (32-bit), 6 (text), -501 BackColor and -513
//                             ForeColor (32-bit)
//   "VL.AnimationGIFCtrl.1"   "Picture" (text)
//   "VL.AudioVideoCtrl.1"     "FileName" (text)
// A method's one 32-bit argument is the handle of a record its caller lent (lent_records.h).
// Names are found without regard to ASCII case; a put of the wrong type is refused.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/com/connection_interfaces.h"
#include "platform/com/unknown.h"

namespace plat::objects {

// {C1D69035-0852-11CF-96E0-0020AFD806F4}
inline constexpr IID IID_HtmlPictureControl{0xC1D69035, 0x0852, 0x11CF, {0x96, 0xE0, 0x00, 0x20, 0xAF, 0xD8, 0x06, 0xF4}};

// The picture control's own interface. Its members stand in the order of the slots they take
// in the control's table (QueryInterface 0, AddRef 1, Release 2).
class IHtmlPictureControl : public IUnknown {
public:
    // Slot 3: the picture file (a path of the process's path map); its header gives the natural
    // extent.
    [[nodiscard]] virtual HRESULT SetFileName(const char16_t* path) = 0;
    // Slot 4.
    [[nodiscard]] virtual HRESULT GetFileName(std::u16string* out) = 0;
    // Slot 9: a further value (the HTML import passes 0).
    [[nodiscard]] virtual HRESULT SetOption(int32_t value) = 0;
    // Slots 15 and 17: width and height (0.01 mm) of a picture without a file.
    [[nodiscard]] virtual HRESULT SetWidth(int32_t width) = 0;
    [[nodiscard]] virtual HRESULT SetHeight(int32_t height) = 0;
    // Slot 22: the picture's kind (HtmlPictureKind).
    [[nodiscard]] virtual HRESULT GetPictureKind(int32_t* out) = 0;

protected:
    ~IHtmlPictureControl() = default;
};

enum HtmlPictureKind : int32_t { kNoPicture = 0, kGifPicture = 1, kJpegPicture = 2, kPngPicture = 3, kOtherPicture = 4 };

inline constexpr char16_t kPictureControlProgId[] = u"VL.PictureCtrl.1";
inline constexpr char16_t kMovieControlProgId[] = u"VL.MovieCtrl.1";
inline constexpr char16_t kJavaControlProgId[] = u"VL.ImitateJavaCtrl.1";
inline constexpr char16_t kPlugInControlProgId[] = u"VL.ImitatePlugInCtrl.1";
inline constexpr char16_t kMarqueeControlProgId[] = u"VL.ImitateMarqueeCtrl.1";
inline constexpr char16_t kAnimationGifControlProgId[] = u"VL.AnimationGIFCtrl.1";
inline constexpr char16_t kAudioVideoControlProgId[] = u"VL.AudioVideoCtrl.1";

// What a control was told, for hosts and tests.
struct HtmlControlState {
    std::u16string progId;
    std::vector<std::pair<int32_t, Variant>> properties;  // by member id, in the order first put
    // The records the record-taking methods were given: the method's id and a copy of the bytes.
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> records;
    // The picture control's interface.
    std::u16string fileName;
    int32_t option = -1;  // -1 until set
    int32_t width = 0, height = 0;
    int32_t pictureKind = kNoPicture;

    // The value put to a member id; null when none was.
    const Variant* Property(int32_t id) const;
};

// What a control keeps, as its stream "HtmlControl" holds it (little-endian): a version 1, the
// properties (16-bit count; member id, type, a 32-bit value or a counted text), the records
// (16-bit count; method id, counted bytes) and the picture interface's file name (counted),
// option, width, height and kind. At most kMaxKeptItems properties and records, texts of at
// most kMaxKeptUnits units and records of at most kMaxKeptBytes bytes.
inline constexpr size_t kMaxKeptItems = 16;
inline constexpr size_t kMaxKeptUnits = 4096;
inline constexpr size_t kMaxKeptBytes = 4096;
[[nodiscard]] std::vector<uint8_t> EncodeHtmlControlState(const HtmlControlState& state);
// The state the bytes hold for a control of the ProgID (its members only); nothing, with out
// unchanged, for bytes of another form, a member the control does not have, a type that is not
// the member's, or a count or length past the bounds or the bytes.
[[nodiscard]] bool ParseHtmlControlState(std::u16string_view progId, std::span<const uint8_t> bytes, HtmlControlState& out);

// The state of an HTML control behind any interface of it; null for another object.
const HtmlControlState* HtmlControlStateOf(IUnknown* object);

// Registers the seven controls by ProgID (re-registering replaces them); the first failure.
[[nodiscard]] HRESULT RegisterHtmlControls(ClassRegistry& registry);

}  // namespace plat::objects
