// The key notation of editing tests: parsing and playing.
#include "editing/KeyScript.h"

#include "headless/HeadlessWidgetSet.h"
#include "platform/Forms.h"

#include <cctype>
#include <map>
#include <stdexcept>

namespace {

// Turns key notation into key presses on a form. The string is cut at spaces, each token becomes a
// key code, a shift state and the text it types, and the results go to the headless widget set in
// order. The whole string is parsed before the first press, so a bad token throws while the form
// is still untouched.
const std::map<std::string_view, uint16_t, std::less<>> Names = {
    {"BackSpace", VK_BACK}, {"Tab", VK_TAB},     {"Return", VK_RETURN}, {"Escape", VK_ESCAPE},
    {"Space", VK_SPACE},    {"Prior", VK_PRIOR}, {"Next", VK_NEXT},     {"End", VK_END},
    {"Home", VK_HOME},      {"Left", VK_LEFT},   {"Up", VK_UP},         {"Right", VK_RIGHT},
    {"Down", VK_DOWN},      {"Insert", VK_INSERT}, {"Delete", VK_DELETE},
};

TScriptKey ParseKey(std::string_view Token) {
  TScriptKey K;
  std::string_view Name = Token;
  // At least one character must remain after the dash, so "C--" is Ctrl with a typed "-", while a
  // bare "C-" ends as an unknown key.
  while (Name.size() > 2 && Name[1] == '-') {
    switch (Name[0]) {
      case 'C': K.Shift.Include(ssCtrl); break;
      case 'S': K.Shift.Include(ssShift); break;
      case 'A': K.Shift.Include(ssAlt); break;
      default: throw std::invalid_argument("unknown modifier in key " + std::string(Token));
    }
    Name.remove_prefix(2);
  }
  // Shift alone still types text; Ctrl or Alt turns a letter, digit or Space into a bare key code.
  bool Plain = !K.Shift.Contains(ssCtrl) && !K.Shift.Contains(ssAlt);
  if (auto It = Names.find(Name); It != Names.end()) {
    K.Key = It->second;
    if (K.Key == VK_SPACE && Plain) K.Text = " ";
  } else if (Name.size() >= 2 && Name[0] == 'F' && std::isdigit(static_cast<unsigned char>(Name[1]))) {
    // "F12" gives VK_F1 + 12 - 1. A lone "F" is too short for this branch and is read as a letter.
    K.Key = static_cast<uint16_t>(VK_F1 + std::stoi(std::string(Name.substr(1))) - 1);
  } else if (Name.size() == 1 && std::isalpha(static_cast<unsigned char>(Name[0]))) {
    // The token's own case is dropped: "a" and "A" both type "a", and "S-a" types "A".
    char Lower = static_cast<char>(std::tolower(static_cast<unsigned char>(Name[0])));
    K.Key = static_cast<uint16_t>(VK_A + (Lower - 'a'));
    if (Plain) K.Text = K.Shift.Contains(ssShift) ? std::string(1, static_cast<char>(std::toupper(Lower))) : std::string(1, Lower);
  } else if (Name.size() == 1 && std::isdigit(static_cast<unsigned char>(Name[0]))) {
    K.Key = static_cast<uint16_t>(VK_0 + (Name[0] - '0'));
    if (Plain) K.Text = std::string(Name);
  } else if (!Name.empty() && (Name.size() == 1 || static_cast<unsigned char>(Name[0]) >= 0x80)) {
    // Key stays 0 here. A first byte of 0x80 or more lets a multi-byte UTF-8 character through
    // whole.
    K.Text = std::string(Name);
  } else {
    throw std::invalid_argument("unknown key " + std::string(Token));
  }
  return K;
}

}  // namespace

std::vector<TScriptKey> ParseKeys(std::string_view Keys) {
  std::vector<TScriptKey> Out;
  while (!Keys.empty()) {
    size_t Start = Keys.find_first_not_of(' ');
    if (Start == std::string_view::npos) break;
    size_t End = Keys.find(' ', Start);
    if (End == std::string_view::npos) End = Keys.size();
    Out.push_back(ParseKey(Keys.substr(Start, End - Start)));
    // The separating space stays in front and is skipped by the next round, so runs of spaces
    // yield no empty tokens.
    Keys.remove_prefix(End);
  }
  return Out;
}

void PlayKeys(THeadlessWidgetSet& WS, TCustomForm& Form, std::string_view Keys,
              const std::function<void(const TScriptKey&)>& AfterEach) {
  for (const TScriptKey& K : ParseKeys(Keys)) {
    WS.PressKey(Form, K.Key, K.Shift, K.Text);
    if (AfterEach) AfterEach(K);
  }
}
