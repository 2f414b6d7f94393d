// What the build fixed: the version from the project, the build date and the build tools.
// QP_VERSION_* and QP_BUILD_DATE come from cmake/BuildInfo.cmake.
#include "app/BuildInfo.h"

#include <string>

std::string BuildVersion() { return QP_VERSION_MAJOR_MINOR; }

int32_t BuildNumber() { return QP_VERSION_PATCH; }

std::string BuildDate() { return QP_BUILD_DATE; }

std::string BuildToolTag() {
#if defined(__clang__)
  const std::string Compiler = "clang " + std::to_string(__clang_major__) + "." + std::to_string(__clang_minor__) + "." +
                               std::to_string(__clang_patchlevel__);
#elif defined(__GNUC__)
  const std::string Compiler = "gcc " + std::to_string(__GNUC__) + "." + std::to_string(__GNUC_MINOR__) + "." +
                               std::to_string(__GNUC_PATCHLEVEL__);
#else
  const std::string Compiler = "c++";
#endif
#if defined(__x86_64__)
  const char* Processor = "x86_64";
#elif defined(__aarch64__)
  const char* Processor = "aarch64";
#else
  const char* Processor = "unknown";
#endif
#if defined(__linux__)
  const char* System = "Linux";
#else
  const char* System = "unknown";
#endif
  return " (" + Compiler + " " + Processor + "-" + System + ")";
}
