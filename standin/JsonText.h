#pragma once

#include <string>

namespace marrowick::standin
{
// A JSON string literal of UTF-8 text: quotes, backslashes and control characters escaped, the rest
// copied as it is (so paths stay readable in the files the installation carries).
std::string jsonQuoted (const std::string& text);
} // namespace marrowick::standin
