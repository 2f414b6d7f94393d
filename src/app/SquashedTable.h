// Squashing a table: the text of a TTextStream read as rows of items, and put in its place as
// one line per entry of every column after the first, beside its row's label.
#pragma once

class TTextStream;

// Reads the reader's text from its start (tab mode when more than three of the first items end
// at a TAB, else blank mode), then puts the list in the underlying stream in place of the text,
// standing at its end. Raises the reader's "Token too long" error, after which the stream holds
// neither text nor list.
void SquashTable(TTextStream& Reader);
