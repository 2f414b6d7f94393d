// Squashing a table: the text of a TTextStream read as rows of items, and written back over it as
// one line per entry of every column after the first, beside its row's label.
#pragma once

class TTextStream;

// Reads the reader's text from its start (tab mode when more than three of the first items end
// at a TAB, else blank mode), then writes the list over it from the start and cuts the
// underlying stream where the list ends. Raises the reader's "Token too long" error.
void SquashTable(TTextStream& Reader);
