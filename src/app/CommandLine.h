// The editor's command line: its grammar, carrying it out, and the Open dialog's type from an extension.
#pragma once

#include <optional>
#include <string>
#include <vector>

class TOpenDialog;
class TTabbedMainText;

struct TCommandLine {
  // Set when the first argument names a default extension: the Open dialog is shown and the
  // rest of the line is ignored.
  std::optional<std::string> DefaultExt;
  // The directory given after "--cd".
  std::optional<std::string> Directory;
  // "-" stands for standard input.
  std::vector<std::string> Files;
  // The commands given after "--run", each run in a tab of its own after the files open.
  std::vector<std::string> Commands;
};

// Args: the arguments after the program name.
TCommandLine ParseCommandLine(const std::vector<std::string>& Args);

// Opens the files of the command line (or the Open dialog) in Form. Each file's failure is
// shown by the application's exception display and the next one is still opened.
void ProcessCommandLine(TTabbedMainText& Form, const TCommandLine& CommandLine);

// Selects the Open dialog's filter whose parenthesised description lists "*" + Ext (case
// ignored) and makes Ext its default extension; an extension no description lists selects the
// last filter with no default extension.
void SetDefaultExt(TOpenDialog& Dialog, std::string Ext);
