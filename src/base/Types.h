// Small value types every layer shares: sets, points, rectangles, colours, shift states, key codes.
#pragma once

#include <cstdint>
#include <initializer_list>

// A set of up to 64 enumeration members, as the platform's set types behave.
template <typename E>
class TSet {
public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Items) {
    for (E I : Items) FBits |= Bit(I);
  }
  constexpr bool Contains(E I) const { return (FBits & Bit(I)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& Include(E I) {
    FBits |= Bit(I);
    return *this;
  }
  constexpr TSet& Exclude(E I) {
    FBits &= ~Bit(I);
    return *this;
  }
  // Member n is bit n; macro records store shift states this way.
  constexpr uint64_t Bits() const { return FBits; }
  static constexpr TSet FromBits(uint64_t Bits) {
    TSet S;
    S.FBits = Bits;
    return S;
  }
  friend constexpr TSet operator+(TSet A, TSet B) { return FromBits(A.FBits | B.FBits); }
  friend constexpr TSet operator-(TSet A, TSet B) { return FromBits(A.FBits & ~B.FBits); }
  friend constexpr TSet operator*(TSet A, TSet B) { return FromBits(A.FBits & B.FBits); }
  friend constexpr bool operator==(TSet A, TSet B) = default;

private:
  static constexpr uint64_t Bit(E I) { return uint64_t(1) << static_cast<unsigned>(I); }
  uint64_t FBits = 0;
};

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;
  friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

// Right and Bottom are exclusive.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  constexpr int32_t Width() const { return Right - Left; }
  constexpr int32_t Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

constexpr TPoint Point(int32_t X, int32_t Y) { return {X, Y}; }
constexpr TRect Rect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  return {Left, Top, Right, Bottom};
}
// The common part of two rectangles; an empty rectangle (all zero) when they do not overlap.
constexpr TRect IntersectRect(const TRect& A, const TRect& B) {
  TRect R{A.Left > B.Left ? A.Left : B.Left, A.Top > B.Top ? A.Top : B.Top,
          A.Right < B.Right ? A.Right : B.Right, A.Bottom < B.Bottom ? A.Bottom : B.Bottom};
  return R.IsEmpty() ? TRect{} : R;
}

// A × B in 64 bits divided by C, rounded to nearest with halves away from zero; -1 when C is 0.
constexpr int32_t MulDivRound(int32_t A, int32_t B, int32_t C) {
  if (C == 0) return -1;
  int64_t N = static_cast<int64_t>(A) * B;
  int64_t D = C;
  if (D < 0) N = -N, D = -D;
  return static_cast<int32_t>(N >= 0 ? (N + D / 2) / D : -((-N + D / 2) / D));
}

// $00BBGGRR for plain colours; system colours have the top bit set and are resolved by the
// widget set (ColorToRGB, Graphics.h).
using TColor = int32_t;

constexpr TColor RGBToColor(uint8_t R, uint8_t G, uint8_t B) {
  return static_cast<TColor>(R | (G << 8) | (B << 16));
}
constexpr uint8_t Red(TColor C) { return static_cast<uint8_t>(C); }
constexpr uint8_t Green(TColor C) { return static_cast<uint8_t>(C >> 8); }
constexpr uint8_t Blue(TColor C) { return static_cast<uint8_t>(C >> 16); }

constexpr TColor SysColor(uint8_t Index) { return static_cast<TColor>(0x80000000u | Index); }
constexpr bool IsSysColor(TColor C) { return (static_cast<uint32_t>(C) & 0xFF000000u) == 0x80000000u; }

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clWindow = SysColor(5);
constexpr TColor clWindowText = SysColor(8);
constexpr TColor clHighlight = SysColor(13);
constexpr TColor clHighlightText = SysColor(14);
constexpr TColor clBtnFace = SysColor(15);
constexpr TColor clBtnShadow = SysColor(16);
constexpr TColor clGrayText = SysColor(17);
constexpr TColor clBtnText = SysColor(18);
constexpr TColor clBtnHighlight = SysColor(20);
constexpr TColor clInfoText = SysColor(23);
constexpr TColor clInfoBk = SysColor(24);

// Members 0-7 in this order are the bits a recorded key stores.
enum TShiftStateEnum { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble, ssMeta };
using TShiftState = TSet<TShiftStateEnum>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Key codes of key-down events.
constexpr uint16_t VK_BACK = 8;
constexpr uint16_t VK_TAB = 9;
constexpr uint16_t VK_RETURN = 13;
constexpr uint16_t VK_SHIFT = 16;
constexpr uint16_t VK_CONTROL = 17;
constexpr uint16_t VK_MENU = 18;  // Alt
constexpr uint16_t VK_ESCAPE = 27;
constexpr uint16_t VK_SPACE = 32;
constexpr uint16_t VK_PRIOR = 33;  // Page Up
constexpr uint16_t VK_NEXT = 34;   // Page Down
constexpr uint16_t VK_END = 35;
constexpr uint16_t VK_HOME = 36;
constexpr uint16_t VK_LEFT = 37;
constexpr uint16_t VK_UP = 38;
constexpr uint16_t VK_RIGHT = 39;
constexpr uint16_t VK_DOWN = 40;
constexpr uint16_t VK_INSERT = 45;
constexpr uint16_t VK_DELETE = 46;
constexpr uint16_t VK_0 = 48;  // VK_0 + n for the digit n
constexpr uint16_t VK_A = 65;  // VK_A + n for the n-th letter
constexpr uint16_t VK_B = 66;
constexpr uint16_t VK_K = 75;
constexpr uint16_t VK_Z = 90;
constexpr uint16_t VK_F1 = 112;  // VK_F1 + n - 1 for Fn
constexpr uint16_t VK_F2 = 113;
constexpr uint16_t VK_F3 = 114;
constexpr uint16_t VK_F11 = 122;
constexpr uint16_t VK_F12 = 123;

// The answer of a modal dialog or form.
using TModalResult = int32_t;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOK = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;
constexpr TModalResult mrClose = 11;
