// Parameterless methods a class makes callable by name, so that code can find an operation on
// an object without knowing its class (the generic edit commands look up "CopyToClipboard").
#pragma once

#include <span>
#include <string_view>

class TObject;

// Exactly one of Proc and Func is set. Entries call the declaring class's own implementation,
// not a later override, so a derived class that wants its override found publishes it itself.
struct TPublishedMethod {
  std::string_view Name;
  void (*Proc)(TObject& Self) = nullptr;
  bool (*Func)(TObject& Self) = nullptr;
};

// The methods one class publishes, chained to its ancestor's table.
struct TMethodTable {
  const TMethodTable* Parent = nullptr;
  std::span<const TPublishedMethod> Methods;

  // The most derived entry of that name (compared without regard to ASCII case); none if absent.
  const TPublishedMethod* Find(std::string_view Name) const;
};
