// The exception classes every layer raises; every error carries the message shown to the user.
#pragma once

#include <exception>
#include <string>

class Exception : public std::exception {
public:
  explicit Exception(std::string Msg) : FMessage(std::move(Msg)) {}
  const std::string& Message() const noexcept { return FMessage; }
  const char* what() const noexcept override { return FMessage.c_str(); }

private:
  std::string FMessage;
};

// Silent: the application's exception display shows nothing for it.
class EAbort : public Exception {
public:
  EAbort() : Exception("Operation aborted") {}
};

class EConvertError : public Exception {
  using Exception::Exception;
};

// Index outside 0..Count-1 of a string list.
class EListError : public Exception {
  using Exception::Exception;
};

// An error meant for the user rather than a programming fault.
class EReportException : public Exception {
  using Exception::Exception;
};

class EStreamError : public Exception {
  using Exception::Exception;
};
class EFCreateError : public EStreamError {
  using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
  using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
  using EStreamError::EStreamError;
};

// Carries the system error code (errno) and its text.
class EOSError : public Exception {
public:
  EOSError(int Code, std::string Msg) : Exception(std::move(Msg)), ErrorCode(Code) {}
  int ErrorCode;
};

// Raises EOSError for the current errno.
[[noreturn]] void RaiseLastOSError();
[[noreturn]] void RaiseOSError(int Code);
