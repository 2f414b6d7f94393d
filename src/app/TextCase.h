// ASCII case folding for the editor's comparisons of captions, file names and filter patterns.
#pragma once

#include <string>
#include <string_view>

std::string LowerCase(std::string_view S);
// Equal when ASCII letters are compared without regard to case.
bool SameText(std::string_view A, std::string_view B);
