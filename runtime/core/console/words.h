#pragma once
// The words of a console line and the literals inside them, shared by every command group.
#include <optional>
#include <string>
#include <vector>

#include "platform/value.h"

namespace sw::rt::console_words {

// Splits a line into words at blanks; "double-quoted" words keep their quotes (and may hold
// blanks and the escapes \n, \t, \" and \\, which stand for a line break, a tab, a quote and a
// backslash), `#` outside quotes starts a comment. nullopt (with `error` set) for a line
// whose quote is never closed: such a line is malformed, not a literal.
std::optional<std::vector<std::string>> split(const std::string& line, std::string& error);

// A typed literal as written: 12 int, 1.5 float, "x" string, true/false, none, (1,2,3) a
// vector; any other bare word is a string (an enum name).
Value parseLiteral(const std::string& text);

// A whole word as a number (no trailing characters; floats finite).
bool parseInt(const std::string& text, int& out);
bool parseFloat(const std::string& text, float& out);
// A word without its surrounding double quotes, if it has them.
std::string unquote(const std::string& word);

}  // namespace sw::rt::console_words
