// TDeTabStringList: a text control's lines with every tab expanded to spaces, read-only.
#pragma once

#include "text/ReadOnlyStrings.h"

#include <cstdint>
#include <string>

class TLog;

class TDeTabStringList : public TReadOnlyStrings {
public:
  explicit TDeTabStringList(TLog* Log) : FLog(Log) {}

  TLog* Log() const { return FLog; }
  void SetLog(TLog* Value) { FLog = Value; }

  // No lines while no control is set.
  int32_t GetCount() const override;
  std::string Get(int32_t Index) const override;

private:
  TLog* FLog;
};
