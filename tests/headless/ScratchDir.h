// ScratchDir: a fresh temporary directory for one test, removed with everything in it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

class ScratchDir {
public:
  ScratchDir() {
    std::string Template = (std::filesystem::temp_directory_path() / "qp-test-XXXXXX").string();
    if (!mkdtemp(Template.data())) throw std::runtime_error("cannot make a scratch directory " + Template);
    FDir = Template;
  }
  ~ScratchDir() {
    chmod(FDir.c_str(), 0700);  // a test may have taken away write permission
    std::error_code Ignored;
    std::filesystem::remove_all(FDir, Ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Dir() const { return FDir; }
  std::string Path(const std::string& Name) const { return FDir + "/" + Name; }

  void Write(const std::string& Name, const std::string& Content) const {
    std::ofstream(Path(Name), std::ios::binary | std::ios::trunc) << Content;
  }
  // The content of a file, or "<missing>" when there is none.
  std::string Read(const std::string& Name) const {
    std::ifstream In(Path(Name), std::ios::binary);
    if (!In) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(In), {});
  }
  // Every entry below the directory with its content ("<dir>", "-> target" for links).
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> Result;
    namespace fs = std::filesystem;
    for (const auto& E : fs::recursive_directory_iterator(FDir)) {
      std::string Rel = E.path().lexically_relative(FDir).string();
      if (E.is_symlink()) Result[Rel] = "-> " + fs::read_symlink(E.path()).string();
      else if (E.is_directory()) Result[Rel] = "<dir>";
      else Result[Rel] = Read(Rel);
    }
    return Result;
  }

private:
  std::string FDir;
};
