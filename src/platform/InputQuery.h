// InputQuery: a modal question for one line of text.
#pragma once

#include <string>

// Shows Prompt with an entry pre-filled with Value under the title Caption; on OK, Value := the
// text entered and the result is true. Cancel leaves Value as it was.
bool InputQuery(const std::string& Caption, const std::string& Prompt, std::string& Value);
