// Capitals for the big messages: ASCII and the Latin letters of the shipped languages
// (Latin-1 and Latin Extended-A, so "ł" becomes "Ł"); other characters stay as they are.
#pragma once
#include <string>
#include <string_view>

std::string toUpperText(std::string_view utf8);
