// Char and element positions from plain numbers, so that test tables stay short, and their
// printing in failure messages.
#pragma once

#include "base/Types.h"
#include "text/Columns.h"

#include <ostream>

// Wraps plain numbers in the column kinds, which do not convert implicitly, so a test names the
// kind once by the function it calls. Only horizontal values are wrapped; rows stay plain
// integers. The stream operators are templates over the kind, so char and element values print
// alike.
inline TCharPoint CharPoint(int32_t X, int32_t Y) { return {CharX(X), Y}; }
inline TCharPoint CharPoint(TPoint P) { return CharPoint(P.X, P.Y); }
inline TCharRect CharRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  return {CharX(Left), Top, CharX(Right), Bottom};
}
inline TCharRect CharRect(const TRect& R) { return CharRect(R.Left, R.Top, R.Right, R.Bottom); }
inline TElementPoint ElementPoint(int32_t X, int32_t Y) { return {ElementX(X), Y}; }
inline TElementRect ElementRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  return {ElementX(Left), Top, ElementX(Right), Bottom};
}

template <class Kind>
std::ostream& operator<<(std::ostream& O, TColumn<Kind> C) {
  return O << C.V;
}
template <class Kind>
std::ostream& operator<<(std::ostream& O, const TPosition<Kind>& P) {
  // X goes through the column operator above: CharPoint(3, 4) prints as (3, 4).
  return O << "(" << P.X << ", " << P.Y << ")";
}
template <class Kind>
std::ostream& operator<<(std::ostream& O, const TColumnRect<Kind>& R) {
  return O << "(" << R.Left << ", " << R.Top << ")-(" << R.Right << ", " << R.Bottom << ")";
}
