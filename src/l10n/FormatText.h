// Fills the placeholders of a looked-up text: "{0}", "{1}", ... and "{0:D2}" (at least two
// digits). Arguments are put in once, so an argument that itself holds "{1}" stays as it is.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

std::string formatText(std::string_view pattern, std::initializer_list<std::string_view> args);
std::string formatText(std::string_view pattern, std::initializer_list<long long> args);
