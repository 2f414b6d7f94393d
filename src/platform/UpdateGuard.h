// TUpdateGuard: holds an update bracket (BeginUpdate/EndUpdate) open for one scope.
#pragma once

#include <exception>

template <class T>
class TUpdateGuard {
public:
  explicit TUpdateGuard(T& Target) : FTarget(Target) { FTarget.BeginUpdate(); }
  // An error from closing the bracket propagates, unless another error is already unwinding
  // through this scope: that one wins.
  ~TUpdateGuard() noexcept(false) {
    if (std::uncaught_exceptions() > FUnwinding) {
      try {
        FTarget.EndUpdate();
      } catch (...) {
      }
    } else {
      FTarget.EndUpdate();
    }
  }
  TUpdateGuard(const TUpdateGuard&) = delete;
  TUpdateGuard& operator=(const TUpdateGuard&) = delete;

private:
  T& FTarget;
  int FUnwinding = std::uncaught_exceptions();
};
