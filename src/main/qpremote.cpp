// qpremote: a command-line master that has a running editor show a file, save all, or tell what it has open.
#include "app/IPCMaster.h"
#include "app/IPCcompat.h"
#include "base/SysUtils.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Printed to standard output for --help and to standard error for bad arguments. The exit statuses
// and the 1 s limit described here are set in the code below, so both must change together.
const char* const Help =
    "Usage: qpremote FILE[:LINE]\n"
    "       qpremote +LINE FILE\n"
    "       qpremote --save-all\n"
    "       qpremote --is-open FILE\n"
    "\n"
    "FILE[:LINE]   Shows FILE, at LINE (1-based) when given, in the running editor that has it\n"
    "              open, else in any running editor. When none runs, starts quillpad (found\n"
    "              beside qpremote, in ../quillpad/ or ../../quillpad/<dir of qpremote>/, or\n"
    "              along the absolute directories of PATH; never in the current directory)\n"
    "              with FILE and, when a line is given, waits up to 10 s for it to come up and\n"
    "              go to that line. A missing FILE is created after a yes to the question on\n"
    "              the terminal; when standard input or standard error is not a terminal it is\n"
    "              not created. When editors run but none answers, none is started.\n"
    "--save-all    Asks every running editor to save its modified documents.\n"
    "--is-open     Prints the identifier of the editor that has FILE open.\n"
    "\n"
    "Each editor gets 1 s to answer a question; a full pipe gets 5 s to drain.\n"
    "Exit status: 0 done (shown, all saved, is open); 1 an editor could not save everything\n"
    "(an untitled, unwritable or meanwhile changed document, or its window was busy), FILE is\n"
    "not open, or FILE was not created; 2 bad arguments or an error (such as quillpad not\n"
    "found); 3 an editor runs but did not answer in time, so nothing is known (FILE may be\n"
    "open, documents may be unsaved).\n";

// exNo is a definite answer, while exNoAnswer says that nothing is known; callers in scripts
// depend on these numbers.
enum TExit { exOK = 0, exNo = 1, exError = 2, exNoAnswer = 3 };

// Names the editors that stayed silent.
int NoAnswer(const std::vector<std::string>& Silent) {
  for (const std::string& ID : Silent) std::cerr << "qpremote: no answer from the running editor " << ID << "\n";
  return exNoAnswer;
}

// At most nine digits pass, so the largest value, 999999999, fits the int32_t line number. Empty
// text and signs are refused, so a name ending in a bare colon is not taken as having a line.
bool AllDigits(const std::string& S) {
  return !S.empty() && S.size() < 10 && S.find_first_not_of("0123456789") == std::string::npos;
}

bool AskOnTerminal(const std::string& Question) {
  // Both streams must be terminals, since the question goes to standard error and the answer comes
  // from standard input.
  if (!isatty(STDIN_FILENO) || !isatty(STDERR_FILENO)) {
    std::cerr << "qpremote: " << Question << " Not created: no terminal to ask.\n";
    return false;
  }
  std::cerr << Question << " [y/N] " << std::flush;
  std::string Answer;
  // At end of input Answer stays empty, which counts as no.
  std::getline(std::cin, Answer);
  return !Answer.empty() && (Answer[0] == 'y' || Answer[0] == 'Y');
}

std::string OwnExeName() {
  std::vector<char> Buffer(4096);
  // readlink writes no terminating zero, so the string is built from the returned length. On
  // failure the plain program name is used.
  ssize_t N = readlink("/proc/self/exe", Buffer.data(), Buffer.size() - 1);
  return N > 0 ? std::string(Buffer.data(), size_t(N)) : std::string("qpremote");
}

int Usage() {
  std::cerr << Help;
  return exError;
}

int Run(const std::vector<std::string>& Args) {
  if (Args.empty()) return Usage();
  if (Args[0] == "--help" || Args[0] == "-h") {
    std::cout << Help;
    return exOK;
  }
  const std::string ExeName = OwnExeName();
  // Each command makes its master here, so all of them get the same name and the same question
  // handler.
  auto NewMaster = [&] {
    TIPCMaster Master(ExtractFileName(ExeName));
    Master.MasterExeName = ExeName;
    Master.OnConfirm = AskOnTerminal;
    return Master;
  };
  if (Args[0] == "--save-all") {
    if (Args.size() != 1) return Usage();
    TIPCMaster Master = NewMaster();
    if (Master.SaveAllWindows("")) return exOK;
    // A failed save splits in two: with silent editors the result is unknown (3), otherwise an
    // editor could not save everything (1).
    return Master.SilentServers.empty() ? exNo : NoAnswer(Master.SilentServers);
  }
  if (Args[0] == "--is-open") {
    if (Args.size() != 2) return Usage();
    TIPCMaster Master = NewMaster();
    // The name is expanded here because a running editor may have another current directory. The
    // wait of 1000 ms is the 1 s promised in the help.
    Master.SendToAllServers(EditorBaseName, "?", ExpandFileName(Args[1]), 1000);
    // A yes from one editor settles the question even if others stayed silent. Without a yes,
    // silence gives 3 and not 1, because a silent editor might have the file open.
    if (Master.YesServer.empty()) return Master.SilentServers.empty() ? exNo : NoAnswer(Master.SilentServers);
    std::cout << Master.YesServer << "\n";
    return exOK;
  }
  std::string FileName;
  int32_t Line = 0;
  // With "+12 notes.txt", Line becomes 12 and FileName "notes.txt". A plus sign without valid
  // digits ends in the usage text.
  if (Args.size() == 2 && Args[0].size() > 1 && Args[0][0] == '+' && AllDigits(Args[0].substr(1))) {
    Line = StrToInt(Args[0].substr(1));
    FileName = Args[1];
  } else if (Args.size() == 1 && Args[0].rfind("--", 0) != 0) {
    FileName = Args[0];
    const size_t Colon = FileName.rfind(':');
    // A name that exists as written wins over reading its tail as a line number.
    if (Colon != std::string::npos && AllDigits(FileName.substr(Colon + 1)) && access(FileName.c_str(), F_OK) != 0) {
      Line = StrToInt(FileName.substr(Colon + 1));
      FileName.erase(Colon);
    }
  } else {
    return Usage();
  }
  // Line is still 0 here when none was given; valid line numbers start at 1.
  return NewMaster().LaunchEditor(FileName, Line, "", EditorBaseName) ? exOK : exNo;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const ENoAnswer& E) {
    std::cerr << "qpremote: " << E.what() << "\n";
    // Handled apart from other exceptions so that an editor that did not answer gives 3, not the
    // general error status 2.
    return exNoAnswer;
  } catch (const std::exception& E) {
    std::cerr << "qpremote: " << E.what() << "\n";
    return exError;
  }
}
