// Tests of long lines in the text view: its column conversions, which walk from the checkpoints
// of an index kept per long line, agree with the plain walk after every kind of change to the
// line or to the lines around it, and a long line scrolled to its end paints its last cells.
#include "text/LogControl.h"

#include "platform/UpdateGuard.h"
#include "text/LogColumns.h"
#include "text/LogFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

const std::string EAcute = "\xC3\xA9", Acute = "\xCC\x81";

// Bytes enough for an index, with tabs, multi-byte characters, marks and bad bytes throughout.
std::string LongLine(size_t Bytes) {
  std::string L;
  for (int I = 0; L.size() < Bytes; ++I) L += std::to_string(I) + (I % 3 ? "\t" : EAcute) + (I % 7 ? "" : "e" + Acute + "\xFF");
  return L;
}

class LogLongLine : public LogFixture {
protected:
  // The view's conversions of Line against the plain walk, at the line's ends, around Near and
  // at random places; they first build the line's index if it has none.
  void ExpectPlainColumns(int32_t Line, size_t Near) {
    SCOPED_TRACE(testing::Message() << "line " << Line << " near " << Near);
    const std::string Text = Log->Lines().Get(Line);
    const int32_t Spacing = Log->TabSpacing(), Size = static_cast<int32_t>(Text.size());
    const int32_t Width = LineWidth(Text, Spacing);
    std::vector<int32_t> Places = {0, 1, Size - 1, Size, Size + 1};
    for (int32_t D = -8; D <= 8; ++D) Places.push_back(static_cast<int32_t>(Near) + D);
    for (int I = 0; I < 12; ++I) Places.push_back(std::uniform_int_distribution<int32_t>(0, Size)(Random));
    for (int32_t E : Places) {
      ASSERT_EQ(Log->TabCharPos(ElementX(E), Line), TabCharPos(Text, ElementX(E), Spacing)) << "element " << E;
      const int32_t C = std::min(E * 2, Width + 1);
      ASSERT_EQ(Log->UnTabCharPos(CharX(C), Line), UnTabCharPos(Text, CharX(C), Spacing)) << "char " << C;
    }
    EXPECT_EQ(Log->TabCharPos(LineEnd<ElementX>, Line), CharX(Width));
  }
  // One undo step.
  void Put(int32_t Line, size_t At, size_t Erase, const std::string& Insert) {
    TUpdateGuard<TLog> Step(*Log);
    std::string S = Log->Lines().Get(Line);
    Log->Lines().Put(Line, S.replace(At, Erase, Insert));
  }

  std::mt19937 Random{18};
};

TEST_F(LogLongLine, ConversionsFollowEditsOfTheLineBeforeAndAfterItsCheckpointsAndUndo) {
  const std::string Original = LongLine(20000);
  Log->Lines().SetText("short\n" + Original + "\nshort\n");
  Log->Lines().ClearUndo();
  ExpectPlainColumns(1, 10000);
  struct TEdit {
    size_t At, Erase;
    std::string Insert;
  };
  const TEdit Edits[] = {
      {5, 0, "\t"},                  // before every checkpoint: all of them move
      {19990, 0, EAcute + "\t"},     // after the last one
      {4096, 3, ""},                 // at a checkpoint of the first index
      {8191, 0, std::string(1, '\0')},
      {12000, 1, "xy" + Acute},
  };
  for (const TEdit& E : Edits) {
    Put(1, E.At, E.Erase, E.Insert);
    ExpectPlainColumns(1, E.At);
  }
  for (size_t I = std::size(Edits); I-- > 0;) {
    Log->Undo();
    ExpectPlainColumns(1, Edits[I].At);
  }
  EXPECT_EQ(Log->Lines().Get(1), Original);
  Log->Redo();
  ExpectPlainColumns(1, Edits[0].At);
}

TEST_F(LogLongLine, ConversionsFollowTheLineWhenLinesAroundItMoveOrTheSpacingChanges) {
  const std::string A = LongLine(18000), B = "\t" + LongLine(17000);
  Log->Lines().SetText("x\n" + A + "\n" + B + "\n");
  ExpectPlainColumns(1, 9000);
  ExpectPlainColumns(2, 9000);
  Log->Lines().Insert(0, "new first");  // A and B move down
  ExpectPlainColumns(2, 9000);
  ExpectPlainColumns(3, 9000);
  Log->Lines().Exchange(2, 3);
  ExpectPlainColumns(2, 9000);
  ExpectPlainColumns(3, 9000);
  Log->Lines().Delete(0);
  ExpectPlainColumns(1, 9000);
  Log->SetTabSpacing(3);
  ExpectPlainColumns(1, 9000);
  Log->Lines().SetText(B + "\n" + A + "\n");
  ExpectPlainColumns(0, 9000);
  ExpectPlainColumns(1, 9000);
}

// Inside a bracket changes are reported only when it closes; a line may change twice before that.
TEST_F(LogLongLine, ConversionsFollowTheLineWhileChangesAwaitTheirReport) {
  Log->Lines().SetText(LongLine(17000) + "\n");
  ExpectPlainColumns(0, 100);
  {
    TUpdateGuard<TLog> Guard(*Log);
    Put(0, 100, 1, "\t");
    ExpectPlainColumns(0, 100);
    Put(0, 100, 1, "x");  // the same length again, maybe at the same address
    ExpectPlainColumns(0, 100);
  }
  ExpectPlainColumns(0, 100);
}

// What row Row of the view shows, from its runs of text.
std::string Row(const std::vector<std::string>& Records, int32_t Row) {
  std::string Text;
  char Where[32];
  std::snprintf(Where, sizeof Where, ",%d \"", 2 + Row * 16);
  for (const std::string& R : Records) {
    size_t At = R.find(Where);
    if (R.rfind("TextOut ", 0) != 0 || At == std::string::npos) continue;
    size_t Open = At + std::string(Where).size() - 1;
    Text += R.substr(Open + 1, R.rfind('"') - Open - 1);
  }
  return Text;
}

TEST_F(LogLongLine, ALineScrolledToItsEndPaintsItsLastCells) {
  const std::string Long = LongLine(70000) + "\t\tthe end";
  std::string WithNul = Long;
  WithNul[20000] = '\0';
  Log->Lines().SetText("x\n" + Long + "\n" + WithNul + "\n");
  const int32_t Width = LineWidth(Long, 8);
  WS.PaintRect(*Log, {0, 0, 84, 66});  // measures the widest line
  EXPECT_EQ(Log->MaxWidth(), Width);
  Log->HorzScrollBar().SetPosition(Width - 9);
  ASSERT_EQ(Log->HorzScrollBar().Position(), Width - 9);
  const std::vector<std::string> Records = WS.PaintRect(*Log, {0, 0, 84, 66});
  EXPECT_EQ(Row(Records, 0), "");
  EXPECT_EQ(Row(Records, 1), "  the end");
  EXPECT_EQ(Row(Records, 2), "") << "a NUL ends the line";
}

}  // namespace
