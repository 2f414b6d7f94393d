// TDeTabStringList: a text control's lines with every tab expanded to spaces, read-only.
#pragma once

#include "platform/Strings.h"

#include <cstdint>
#include <string>

class TLog;

class TDeTabStringList : public TStrings {
public:
  explicit TDeTabStringList(TLog* Log) : FLog(Log) {}

  TLog* Log() const { return FLog; }
  void SetLog(TLog* Value) { FLog = Value; }

  // No lines while no control is set.
  int32_t GetCount() const override;
  std::string Get(int32_t Index) const override;
  void Put(int32_t, std::string) override {}
  void Insert(int32_t, std::string) override {}
  void Delete(int32_t) override {}
  void Exchange(int32_t, int32_t) override {}
  void Clear() override {}

private:
  TLog* FLog;
};
