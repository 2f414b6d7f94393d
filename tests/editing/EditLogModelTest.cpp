// Seeded random key sequences checked after every key against a plain model of the lines, the
// caret and the undo history, then undone to the start.
#include "editing/EditFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// ASCII without tabs, so columns are bytes. Every key that changes the text is one undo step; a
// key that changes nothing records none and keeps what could be redone. Undo and redo bring back
// the caret and keep the target.
struct TModel {
  struct TState {
    std::vector<std::string> Lines;
    TPoint Caret;
  };
  TState S;
  int32_t Target = 0;
  // Each step's state before and after it.
  std::vector<std::pair<TState, TState>> UndoStack, RedoStack;

  int32_t Count() const { return static_cast<int32_t>(S.Lines.size()); }
  int32_t Width(int32_t Y) const { return Y >= 0 && Y < Count() ? static_cast<int32_t>(S.Lines[Y].size()) : 0; }
  TPoint Sane(TPoint P) const {
    if (P.Y < 0) return {0, 0};
    if (P.Y >= Count()) return {0, Count()};
    return {std::clamp(P.X, 0, Width(P.Y)), P.Y};
  }
  void MoveTo(TPoint P) { S.Caret = Sane(P), Target = S.Caret.X; }
  // Runs a command as one step, when it changes the text.
  template <class F>
  void Step(F&& Edit) {
    TState Before = S;
    Edit();
    if (S.Lines == Before.Lines) return;
    UndoStack.push_back({Before, S});
    RedoStack.clear();
  }

  void Key(const std::string& K) {
    TPoint& C = S.Caret;
    std::vector<std::string>& L = S.Lines;
    if (K == "a" || K == "b" || K == "Space") {
      Step([&] {
        std::string Ch = K == "Space" ? " " : K;
        if (C.Y < Count()) L[C.Y].insert(C.X, Ch);
        else L.push_back(Ch);
        MoveTo({C.X + 1, C.Y});
      });
    } else if (K == "Return") {
      Step([&] {
        if (C.Y < Count()) {
          L.insert(L.begin() + C.Y + 1, L[C.Y].substr(C.X));
          L[C.Y].resize(C.X);
        } else {
          L.push_back("");
        }
        MoveTo({0, C.Y + 1});
      });
    } else if (K == "BackSpace") {
      Step([&] {
        if (C.Y >= Count()) {
          MoveTo({Width(C.Y - 1), C.Y - 1});
        } else if (C.X > 0) {
          L[C.Y].erase(C.X - 1, 1);
          MoveTo({C.X - 1, C.Y});
        } else if (C.Y > 0) {
          int32_t Joint = Width(C.Y - 1);
          L[C.Y - 1] += L[C.Y];
          L.erase(L.begin() + C.Y);
          MoveTo({Joint, C.Y - 1});
        } else {
          MoveTo(C);  // nothing to delete, but the target is set all the same
        }
      });
    } else if (K == "Delete" || K == "C-k") {
      Step([&] {
        if (C.Y >= Count()) {
          if (K == "C-k") MoveTo(C);  // its move to the line end sets the target
          return;
        }
        if (C.X < Width(C.Y)) {
          if (K == "Delete") L[C.Y].erase(C.X, 1);
          else L[C.Y].resize(C.X);
        } else if (C.Y + 1 < Count()) {
          L[C.Y] += L[C.Y + 1];
          L.erase(L.begin() + C.Y + 1);
        } else if (K == "Delete") {
          return;  // the end of the text: not even the target changes
        }
        MoveTo(C);
      });
    } else if (K == "Left") {
      MoveTo(C.X > 0 && C.Y < Count() ? TPoint{C.X - 1, C.Y} : TPoint{Width(C.Y - 1), C.Y - 1});
    } else if (K == "Right") {
      MoveTo(C.X < Width(C.Y) ? TPoint{C.X + 1, C.Y} : TPoint{0, C.Y + 1});
    } else if (K == "Home" || K == "End") {
      MoveTo({K == "Home" ? 0 : Width(C.Y), C.Y});
    } else if (K == "Up" || K == "Down") {
      TPoint P = Sane({Target, C.Y + (K == "Up" ? -1 : 1)});
      if (P.Y != C.Y) C = Sane({Target, P.Y});
    } else if (K == "A-BackSpace" && !UndoStack.empty()) {
      S = UndoStack.back().first;
      RedoStack.push_back(UndoStack.back());
      UndoStack.pop_back();
    } else if (K == "C-S-z" && !RedoStack.empty()) {
      S = RedoStack.back().second;
      UndoStack.push_back(RedoStack.back());
      RedoStack.pop_back();
    }
  }
};

class EditLogModel : public EditFixture {
protected:
  std::vector<std::string> Rows() const {
    std::vector<std::string> R;
    for (int32_t I = 0; I < Log->Lines().Count(); ++I) R.push_back(Log->Lines().Get(I));
    return R;
  }
};

TEST_F(EditLogModel, RandomKeysMatchThePlainModelAndUndoToTheStart) {
  const std::vector<std::string> Keys = {"a",    "b",    "Space", "Return", "Return",      "BackSpace", "BackSpace",
                                         "Delete", "Delete", "C-k", "Left",  "Right",       "Home",      "End",
                                         "Up",   "Down", "Down",  "A-BackSpace", "C-S-z"};
  std::mt19937 Random(7);
  for (int Round = 0; Round < 30; ++Round) {
    Load("ab\n|cd\n\nefg\n");
    const std::vector<std::string> Start = {"ab", "cd", "", "efg"};
    TModel M;
    M.S = {Start, {0, 1}};
    std::string Played;
    for (int I = 0; I < 120; ++I) {
      const std::string& K = Keys[Random() % Keys.size()];
      Played += K + " ";
      Play(K);
      WS.Paint(*Log);  // as the event loop would between keys
      M.Key(K);
      ASSERT_EQ(Rows(), M.S.Lines) << "round " << Round << " after " << Played;
      ASSERT_EQ(Log->CaretPos(), CharPoint(M.S.Caret)) << "round " << Round << " after " << Played;
    }
    for (size_t I = 0; I < M.UndoStack.size(); ++I) Log->Lines().Undo();
    ASSERT_FALSE(Log->Lines().CanUndo()) << "round " << Round;
    ASSERT_EQ(Rows(), Start) << "round " << Round;
    EXPECT_FALSE(Log->Lines().Modified());
  }
}

}  // namespace
