#pragma once
// How `stuntway prefs` reads a value from the command line and prints a stored one.
#include <string>

#include "platform/prefs.h"

// Types `text` as the README says: an int when it is a whole decimal number that fits 32 bits,
// a float for an ordinary decimal form (1.5, -0.25, .5), a string for anything else ("quoted"
// text loses its quotes). `type` ("int", "float", "string" or "" for the rule above) forces one.
// False with `error` set when the text cannot be that type, or is a whole number past 32 bits.
bool parsePrefValue(const std::string& text, const std::string& type, sw::PrefValue& out, std::string& error);

// `text` on one line: backslashes, newlines, returns and tabs escaped as \\, \n, \r, \t.
std::string escapeLine(const std::string& text);
const char* prefTypeName(sw::PrefType type);
// The value alone, on one line: a string's backslashes, newlines, returns and tabs escaped.
std::string prefValueText(const sw::PrefValue& v);
// KEY = VALUE (type), a string in double quotes.
std::string prefTypedLine(const std::string& key, const sw::PrefValue& v);
