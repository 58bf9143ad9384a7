#pragma once

// The window's own cuts of the free IPA faces, under names of their own as
// the IPA font licence asks: the Gothic holds the glyphs of the window's
// texts, the Mincho those of the letters. The build reads the names from
// here when it makes the cuts (ui/CMakeLists.txt).
inline constexpr char kWindowGothicFace[] = "Orvane Window Gothic";
inline constexpr char kLettersFace[] = "Orvane Letters";
