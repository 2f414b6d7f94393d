// ASCII case folding for the editor's comparisons of captions, file names and filter patterns.
#include "app/TextCase.h"

#include <algorithm>

namespace {
char Lower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }
}  // namespace

std::string LowerCase(std::string_view S) {
  std::string R(S);
  std::transform(R.begin(), R.end(), R.begin(), Lower);
  return R;
}

bool SameText(std::string_view A, std::string_view B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) { return Lower(X) == Lower(Y); });
}
