// Replays fuzz inputs without libFuzzer: every file named, or inside a directory named, goes once
// through the harness's LLVMFuzzerTestOneInput. A missing directory counts as empty (a harness
// that never failed has no crash inputs); no input at all is an error, as a harness without seeds
// tests nothing.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::vector<fs::path> Inputs;
  for (int I = 1; I < argc; ++I) {
    const fs::path Arg(argv[I]);
    if (fs::is_directory(Arg)) {
      for (const fs::directory_entry& E : fs::directory_iterator(Arg))
        if (E.is_regular_file() && E.path().filename().string()[0] != '.') Inputs.push_back(E.path());
    } else if (fs::is_regular_file(Arg)) {
      Inputs.push_back(Arg);
    }
  }
  if (Inputs.empty()) {
    std::fprintf(stderr, "no inputs to replay\n");
    return 1;
  }
  std::sort(Inputs.begin(), Inputs.end());
  for (const fs::path& P : Inputs) {
    // Named first, so that the input that makes the harness abort is the last one shown.
    std::printf("%s\n", P.c_str());
    std::fflush(stdout);
    std::ifstream In(P, std::ios::binary);
    const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    // A heap copy of exactly the input's size, so that the sanitizers see any read beyond it.
    std::vector<uint8_t> Data(Bytes.begin(), Bytes.end());
    LLVMFuzzerTestOneInput(Data.data(), Data.size());
  }
  std::printf("%zu inputs replayed\n", Inputs.size());
  return 0;
}
