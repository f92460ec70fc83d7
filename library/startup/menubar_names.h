#pragma once
// The host's menubars that the library reaches by name. The main menubar lives in the host's
// MenuBars under its half-width name and is stored in the menu file under its full-width one.

namespace klib::menubar_name {

inline constexpr char16_t kMain[] = u"ﾒｲﾝﾒﾆｭｰ";
inline constexpr char16_t kMainStored[] = u"メインメニュー";
// The menubar shown while no document is open.
inline constexpr char16_t kNoDocument[] = u"NoMDIChildMenu";
inline constexpr char16_t kWork[] = u"WorkMenu";
// Active for the while the menubar without documents is rebuilt.
inline constexpr char16_t kStandIn[] = u"DummyMenuBar";

}  // namespace klib::menubar_name
