// Sorting in an editor: the caret keeps its line and column, and one undo brings back the order
// and the caret from before the sort.
#include "editing/EditFixture.h"

#include <gtest/gtest.h>

namespace {

class EditLogSort : public EditFixture {};

TEST_F(EditLogSort, UndoAndRedoRestoreOrderAndCaret) {
  Load("b2\na1\nc[3|\n");
  Log->SortOnSelectedColumns(false);
  EXPECT_EQ(State(), "c3\nb2\na1|\n");
  Log->Undo();
  EXPECT_EQ(State(), "b2\na1\nc3|\n");
  Log->Redo();
  EXPECT_EQ(State(), "c3\nb2\na1|\n");
  Log->Undo();
  Log->Undo();
  EXPECT_EQ(State(), "b2\na1\nc3|\n");
}

TEST_F(EditLogSort, ACaretBeyondItsNewLineStaysOnIt) {
  Load("b\naaaa[a|\n");
  Log->SortOnSelectedColumns(false);
  EXPECT_EQ(State(), "aaaaa\nb|\n");
  Log->Undo();
  EXPECT_EQ(State(), "b\naaaaa|\n");
}

}  // namespace
