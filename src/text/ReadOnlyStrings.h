// TReadOnlyStrings: a list of lines that are only read; changing them does nothing.
#pragma once

#include "platform/Strings.h"

#include <cstdint>
#include <string>

// For views of lines held elsewhere (a document with its tabs expanded, lines made on demand):
// derived lists give GetCount and Get.
class TReadOnlyStrings : public TStrings {
public:
  void Put(int32_t, std::string) override {}
  void Insert(int32_t, std::string) override {}
  void Delete(int32_t) override {}
  void Exchange(int32_t, int32_t) override {}
  void Clear() override {}
};
