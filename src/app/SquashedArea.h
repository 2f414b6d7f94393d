// Squashing a selected table straight from the document's lines, without a copy of its text.
#pragma once

#include "text/Columns.h"

class TLog;
class TTextStream;

// Puts the list of the table in area R of Log in the reader's underlying stream, standing at its
// end, as SquashTable makes it from the area's text. False, with the stream emptied, when a line
// needs the item reader (quotes, carriage returns, NULs, TABs in blank mode, long items or many
// of them): then the text must be read with SquashTable.
bool SquashArea(const TLog& Log, const TCharRect& R, bool Column, TTextStream& Reader);
