// TShortCut: a key with its modifiers in one word, and its text form ("Ctrl+Shift+S").
#include "platform/ShortCuts.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

// Packs a virtual key code and its Ctrl, Alt, Shift and Meta state into a 16-bit word, unpacks it,
// and converts the word to and from text. Both text directions use the same two name tables, so
// what one writes the other can read. Writing looks up the low byte and puts the modifier names in
// front; reading takes off one modifier per plus sign, then resolves the remainder as a key.
// Nothing is kept between calls.
struct TKeyName {
  uint16_t Key;
  const char* Name;
};

constexpr TKeyName KeyNames[] = {
    {VK_BACK, "Backspace"}, {VK_TAB, "Tab"},     {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"},    {VK_PRIOR, "PgUp"},  {VK_NEXT, "PgDn"},    {VK_END, "End"},
    {VK_HOME, "Home"},      {VK_LEFT, "Left"},   {VK_UP, "Up"},        {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},      {VK_INSERT, "Ins"},  {VK_DELETE, "Delete"},
};

constexpr int FunctionKeys = 24;

// Appending rather than "F" + to_string(N): GCC 12 at -O3 misreads the inlined insert at the front
// as an overlapping copy (-Wrestrict).
std::string FunctionKeyName(int N) {
  std::string Name = "F";
  Name += std::to_string(N);
  return Name;
}

struct TModifierName {
  TShortCut Bit;
  const char* Name;
};

// In the order they are written.
constexpr TModifierName ModifierNames[] = {{scMeta, "Meta+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}, {scShift, "Shift+"}};

// Letter and digit key codes equal their ASCII codes, so the code itself is the character: 0x53
// gives "S". An empty result means the key has no name.
std::string KeyToText(uint16_t Key) {
  if ((Key >= VK_A && Key <= VK_Z) || (Key >= VK_0 && Key <= VK_0 + 9)) return std::string(1, static_cast<char>(Key));
  if (Key >= VK_F1 && Key < VK_F1 + FunctionKeys) return FunctionKeyName(Key - VK_F1 + 1);
  for (const auto& K : KeyNames)
    if (K.Key == Key) return K.Name;
  return {};
}

// Takes copies because both are lowered in place; the cast to unsigned char keeps tolower defined
// for bytes above 127.
bool SameText(std::string A, std::string B) {
  auto Lower = [](std::string& S) {
    for (char& C : S) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  };
  Lower(A);
  Lower(B);
  return A == B;
}

// 0 when Text names no key.
uint16_t TextToKey(const std::string& Text) {
  if (Text.size() == 1) {
    char C = static_cast<char>(std::toupper(static_cast<unsigned char>(Text[0])));
    if ((C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9')) return static_cast<uint16_t>(C);
  }
  for (const auto& K : KeyNames)
    if (SameText(Text, K.Name)) return K.Key;
  // Compares against generated names, so "f12" matches at N = 12 and yields VK_F1 + 11.
  for (int N = 1; N <= FunctionKeys; ++N)
    if (SameText(Text, FunctionKeyName(N))) return static_cast<uint16_t>(VK_F1 + N - 1);
  return 0;
}

}  // namespace

TShortCut ShortCut(uint16_t Key, TShiftState Shift) {
  if (Key > 0xFF) return scNone;
  TShortCut Result = Key;
  if (Shift.Contains(ssShift)) Result |= scShift;
  if (Shift.Contains(ssCtrl)) Result |= scCtrl;
  if (Shift.Contains(ssAlt)) Result |= scAlt;
  if (Shift.Contains(ssMeta)) Result |= scMeta;
  return Result;
}

void ShortCutToKey(TShortCut ShortCut, uint16_t& Key, TShiftState& Shift) {
  Key = ShortCut & 0xFF;
  // Drops whatever the caller's set held before the modifiers are added.
  Shift = {};
  if (ShortCut & scShift) Shift.Include(ssShift);
  if (ShortCut & scCtrl) Shift.Include(ssCtrl);
  if (ShortCut & scAlt) Shift.Include(ssAlt);
  if (ShortCut & scMeta) Shift.Include(ssMeta);
}

std::string ShortCutToText(TShortCut ShortCut) {
  std::string Key = KeyToText(ShortCut & 0xFF);
  // Modifiers on a key without a name give empty text, not a dangling "Ctrl+".
  if (Key.empty()) return {};
  std::string Result;
  for (const auto& M : ModifierNames)
    if (ShortCut & M.Bit) Result += M.Name;
  return Result + Key;
}

TShortCut TextToShortCut(const std::string& Text) {
  TShortCut Modifiers = 0;
  size_t Start = 0;
  // Each "Name+" in front is a modifier; the rest names the key.
  for (;;) {
    size_t Plus = Text.find('+', Start);
    // A plus sign at the very end is no separator: "Ctrl+" goes to TextToKey whole, names no key
    // and gives scNone.
    if (Plus == std::string::npos || Plus + 1 == Text.size()) break;
    // The part keeps its plus sign, as the table names do. "ctrl+shift+s" collects 0x4000 and
    // 0x2000, then adds 0x53 to make 0x6053.
    std::string Part = Text.substr(Start, Plus - Start + 1);
    auto It = std::find_if(std::begin(ModifierNames), std::end(ModifierNames),
                           [&](const TModifierName& M) { return SameText(Part, M.Name); });
    if (It == std::end(ModifierNames)) return scNone;
    Modifiers |= It->Bit;
    Start = Plus + 1;
  }
  uint16_t Key = TextToKey(Text.substr(Start));
  return Key ? static_cast<TShortCut>(Key | Modifiers) : scNone;
}
