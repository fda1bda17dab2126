#pragma once
// The look every screen shares: named colours, text styles and draw-order
// bands. Screens and the renderer both read these, so a popup's title lines
// up with the band the renderer paints and no layout depends on a number
// kept privately on one side.
#include "scene/Types.h"

namespace xiyou::theme {

// --- colours ---
inline constexpr Color kGold{255, 214, 102, 255};   // titles, names, gold figures
inline constexpr Color kCream{255, 244, 220, 255};  // captions on dark panels
inline constexpr Color kInk{70, 44, 20, 255};       // body text on paper
inline constexpr Color kHint{130, 100, 70, 255};    // hints and small print on paper
inline constexpr Color kHintOnDark{230, 220, 200, 255};
inline constexpr Color kPower{255, 170, 90, 255};  // combat power
inline constexpr Color kSky{180, 230, 255, 255};   // offline and online figures
inline constexpr Color kGood{60, 150, 60, 255};    // a gain, on paper
inline constexpr Color kBad{200, 50, 40, 255};     // a loss or a refusal, on paper

// --- text styles ---
struct TextStyle {
    int size = 16;
    Color color = Color::white();
    bool bold = false;
    bool outline = true;  // dark outline: legible on art; off on paper
};
inline constexpr TextStyle kTitle{21, kGold, true, true};
inline constexpr TextStyle kPaperBody{15, kInk, false, false};
inline constexpr TextStyle kPaperSmall{13, kInk, false, false};
inline constexpr TextStyle kHintText{12, kHint, false, false};
inline constexpr TextStyle kCaption{12, kCream, true, true};
inline constexpr TextStyle kGoldNumber{16, kGold, true, true};
inline constexpr TextStyle kBodyOnDark{15, kCream, false, true};

// --- the popup frame as the renderer paints it ---
// The lacquered rim is kFrameInset wide; framed popups taller than
// kBandMinHeight carry a title band of kTitleBandHeight just inside it.
inline constexpr double kFrameInset = 8;
inline constexpr double kTitleBandHeight = 40;
inline constexpr double kBandMinHeight = 120;
// The first free line under the band.
inline constexpr double kBodyTop = kFrameInset + kTitleBandHeight + 6;
inline constexpr double kCloseButtonSize = 32;
// The strip at the top of the frame that the pause button keeps (it is
// shown over every popup of the main city).
inline constexpr double kTopStrip = 48;

// --- draw-order bands (zIndex among the children of a screen) ---
enum Band : int {
    kBandBackdrop = -100,
    kBandIdleMap = -10,
    kBandCity = 0,
    kBandHud = 20,          // head panel, map name, bottom bar
    kBandStageSelect = 30,  // the tower's floor select over the hidden city
    kBandFeature = 60,      // feature popups
    kBandNotice = 70,       // confirmations and notices over a feature
    kBandTip = 90,          // floating tip messages
    kBandPause = 100,       // the pause menu
    kBandPauseChild = 110,  // popups of the pause menu
};

}  // namespace xiyou::theme
