// Small system helpers: formatting, number conversion, file names and file status.
#pragma once

#include <cstdint>
#include <string>

// printf-style formatting into a std::string.
std::string Format(const char* Fmt, ...) __attribute__((format(printf, 1, 2)));

std::string IntToStr(int64_t Value);
// Decimal with optional sign and surrounding blanks; anything else raises EConvertError.
int32_t StrToInt(const std::string& S);

// A × B in 64 bits divided by C, truncating toward zero.
int32_t MulDiv(int32_t A, int32_t B, int32_t C);

// Absolute form of a path, relative to the current directory; "." and ".." folded, links kept.
std::string ExpandFileName(const std::string& FileName);
std::string ExtractFileName(const std::string& FileName);  // after the last '/'
std::string ExtractFilePath(const std::string& FileName);  // up to and including the last '/'
bool FileExists(const std::string& FileName);               // exists and is not a directory; links followed
bool DirectoryExists(const std::string& FileName);          // links followed
std::string SysErrorMessage(int Code);
// TEMP, else TMP, else TMPDIR, else "/tmp/"; always with a trailing "/".
std::string GetTempDir();
// Best effort: a rename or a new file only survives a power loss once its directory is on disk.
void SyncDirectoryOf(const std::string& FileName);
