// Printing a file to PDF from the command line, with no window shown.
#pragma once

#include <string>
#include <vector>

// Args: what follows "--print-to-pdf": OUT.pdf, then FILE, with "--columns N" and "--no-wrap"
// allowed after OUT.pdf. Returns the exit status; errors go to standard error.
int PrintToPdf(const std::vector<std::string>& Args);
