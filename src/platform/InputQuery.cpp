// InputQuery: a modal question for one line of text.
#include "platform/InputQuery.h"

#include "platform/WidgetSet.h"

bool InputQuery(const std::string& Caption, const std::string& Prompt, std::string& Value) {
  std::optional<std::string> Answer = RequireWidgetSet().InputQuery(Caption, Prompt, Value);
  if (!Answer) return false;
  Value = *Answer;
  return true;
}
