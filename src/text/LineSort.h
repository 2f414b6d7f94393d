// The order that sorts a text's lines on a range of screen columns: byte order of each line's
// key, stable in both directions, with every key read once.
#pragma once

#include "store/Permutation.h"
#include "text/Columns.h"

#include <cstdint>
#include <functional>

class TStringList;

// Done of Total steps are done. Called now and then; it may handle events but must not change
// the lines.
using TSortProgress = std::function<void(int64_t Done, int64_t Total)>;

// The key of a line is its bytes from UnTabCharPos(Left) up to UnTabCharPos(Right), measured on
// that line. The result puts at I the line Order.From(I) that belongs there; it is empty
// (Count() 0) when the lines are in that order already. Equal keys keep their order, also when
// descending.
TPermutation SortOrder(const TStringList& Lines, CharX Left, CharX Right, int32_t TabSpacing, bool Ascending,
                       const TSortProgress& Progress);
