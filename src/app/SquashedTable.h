// Squashing a table: the text of a TTextStream read as rows of items, and put in its place as
// one line per entry of every column after the first, beside its row's label.
#pragma once

#include <cstddef>
#include <cstdint>

class TTextStream;

// Reads the reader's text from its start as the command's first reading does, in blank mode:
// whole lines until 20 items have been read. More than three of them ended by a TAB means tab mode.
bool ChooseTabMode(TTextStream& Reader);

// Makes the reader's empty block ready for a text of TextBytes bytes: as much room again behind
// it, for the columns read aside and a list longer than the text, taken at once and given huge
// pages where the kernel has them. A block grown after it is filled may move, and moving breaks
// its huge pages up again. Without the memory for the room, only the text's bytes are taken.
void ReserveSquashBlock(TTextStream& Reader, int64_t TextBytes);

// Reads the reader's text from its start (tab mode when more than three of the first items end
// at a TAB, else blank mode), then puts the list in the underlying stream in place of the text,
// standing at its end. ExpectedRows: how many rows the text gives at least (its lines), or 0 to count
// them. Raises the reader's "Token too long" error, after which the stream holds neither text
// nor list.
void SquashTable(TTextStream& Reader, size_t ExpectedRows = 0);
