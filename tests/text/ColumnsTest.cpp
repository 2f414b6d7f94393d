// Compile-time checks that element and char columns do not mix: each fails to build if a
// conversion between the kinds (or from a plain number) became implicit.
#include "editing/EditLog.h"
#include "text/Columns.h"
#include "text/LogColumns.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace {

static_assert(!std::is_convertible_v<ElementX, CharX> && !std::is_convertible_v<CharX, ElementX>);
static_assert(!std::is_convertible_v<int32_t, CharX> && !std::is_convertible_v<int32_t, ElementX>);
static_assert(!std::is_convertible_v<CharX, int32_t>);
static_assert(!std::is_convertible_v<TElementPoint, TCharPoint> && !std::is_convertible_v<TCharPoint, TElementPoint>);
static_assert(!std::is_convertible_v<TElementRect, TCharRect>);
static_assert(sizeof(CharX) == sizeof(int32_t) && std::is_trivially_copyable_v<TCharRect>, "zero cost");

template <class A, class B>
constexpr bool Comparable = requires(A X, B Y) { X < Y; };
template <class A, class B>
constexpr bool Subtractable = requires(A X, B Y) { X - Y; };
static_assert(Comparable<CharX, CharX> && !Comparable<CharX, ElementX> && !Comparable<CharX, int32_t>);
static_assert(std::is_same_v<decltype(CharX() - CharX()), int32_t> && !Subtractable<CharX, ElementX>);
static_assert(std::is_same_v<decltype(CharX() + 1), CharX>);

// The conversions take only their own kind, on a line and in the control.
template <class TCol>
constexpr bool TabsFrom = requires(std::string_view S, TCol X) { TabCharPos(S, X, 8); };
template <class TCol>
constexpr bool UnTabsFrom = requires(std::string_view S, TCol X) { UnTabCharPos(S, X, 8); };
static_assert(TabsFrom<ElementX> && !TabsFrom<CharX> && !TabsFrom<int32_t>);
static_assert(UnTabsFrom<CharX> && !UnTabsFrom<ElementX> && !UnTabsFrom<int32_t>);

template <class TCol>
constexpr bool ControlTabsFrom = requires(const TLog& L, TCol X) { L.TabCharPos(X, 0); };
template <class TCol>
constexpr bool ControlUnTabsFrom = requires(const TLog& L, TCol X) { L.UnTabCharPos(X, 0); };
static_assert(ControlTabsFrom<ElementX> && !ControlTabsFrom<CharX>);
static_assert(ControlUnTabsFrom<CharX> && !ControlUnTabsFrom<ElementX>);

// Caret and selection take char positions only; the element forms say so in their names.
template <class TPos>
constexpr bool CaretFrom = requires(TEditLog& L, TPos P) { L.SetCaretPos(P); };
template <class TPos>
constexpr bool ElementCaretFrom = requires(TEditLog& L, TPos P) { L.SetElementCaretPos(P); };
template <class TCol>
constexpr bool CaretMovesTo = requires(TEditLog& L, TCol X) { L.ChangeCaretPos(X, 0, false); };
static_assert(CaretFrom<TCharPoint> && !CaretFrom<TElementPoint>);
static_assert(ElementCaretFrom<TElementPoint> && !ElementCaretFrom<TCharPoint>);
static_assert(CaretMovesTo<CharX> && !CaretMovesTo<ElementX> && !CaretMovesTo<int32_t>);

}  // namespace
