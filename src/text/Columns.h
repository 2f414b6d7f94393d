// Element columns (byte offsets into a line's UTF-8 text) and char columns (screen cells) as two
// types that do not mix, and the positions and ranges built of them.
#pragma once

#include <compare>
#include <cstdint>
#include <limits>

// A column of one kind. Mixing kinds does not compile; the column conversions (TabCharPos,
// UnTabCharPos) are the only way from one to the other.
template <class Kind>
struct TColumn {
  int32_t V = 0;

  constexpr TColumn() = default;
  constexpr explicit TColumn(int32_t Value) : V(Value) {}

  friend constexpr auto operator<=>(TColumn, TColumn) = default;
  // How many columns lie between the two.
  friend constexpr int32_t operator-(TColumn A, TColumn B) { return A.V - B.V; }
  friend constexpr TColumn operator+(TColumn A, int32_t Count) { return TColumn(A.V + Count); }
  friend constexpr TColumn operator-(TColumn A, int32_t Count) { return TColumn(A.V - Count); }
  constexpr TColumn& operator+=(int32_t Count) { V += Count; return *this; }
  constexpr TColumn& operator-=(int32_t Count) { V -= Count; return *this; }
  constexpr TColumn& operator++() { ++V; return *this; }
  constexpr TColumn& operator--() { --V; return *this; }
};

using ElementX = TColumn<struct TElementKind>;
using CharX = TColumn<struct TCharKind>;

// A column beyond every line's end: the conversions and the clamping turn it into the line's end.
template <class TCol>
inline constexpr TCol LineEnd{std::numeric_limits<int32_t>::max()};

// X a column, Y a line index.
template <class Kind>
struct TPosition {
  TColumn<Kind> X;
  int32_t Y = 0;

  friend constexpr bool operator==(TPosition, TPosition) = default;
};

using TCharPoint = TPosition<TCharKind>;
using TElementPoint = TPosition<TElementKind>;

// A strictly before B in reading order.
template <class Kind>
constexpr bool AboveLeft(TPosition<Kind> A, TPosition<Kind> B) {
  return A.Y < B.Y || (A.Y == B.Y && A.X < B.X);
}

// Two corners: (Left, Top) and (Right, Bottom).
template <class Kind>
struct TColumnRect {
  TColumn<Kind> Left;
  int32_t Top = 0;
  TColumn<Kind> Right;
  int32_t Bottom = 0;

  static constexpr TColumnRect Of(TPosition<Kind> A, TPosition<Kind> B) { return {A.X, A.Y, B.X, B.Y}; }
  constexpr TPosition<Kind> TopLeft() const { return {Left, Top}; }
  constexpr TPosition<Kind> BottomRight() const { return {Right, Bottom}; }
  friend constexpr bool operator==(const TColumnRect&, const TColumnRect&) = default;
};

using TCharRect = TColumnRect<TCharKind>;
using TElementRect = TColumnRect<TElementKind>;
