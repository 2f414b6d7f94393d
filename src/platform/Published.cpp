// Finding a method a class publishes by name, through the tables of the class and its ancestors.
#include "platform/Published.h"

#include <algorithm>
#include <cctype>

namespace {

bool SameName(std::string_view A, std::string_view B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return std::tolower(static_cast<unsigned char>(X)) == std::tolower(static_cast<unsigned char>(Y));
         });
}

}  // namespace

const TPublishedMethod* TMethodTable::Find(std::string_view Name) const {
  for (const TMethodTable* T = this; T; T = T->Parent)
    for (const TPublishedMethod& M : T->Methods)
      if (SameName(M.Name, Name)) return &M;
  return nullptr;
}
