#pragma once

#include <string>

namespace quor {

// UTF-8 to UTF-16 and back, for the text files the programs and their tools
// share (records, journals); invalid sequences become the replacement character.
std::wstring fromUtf8(const std::string& bytes);
std::string toUtf8(const std::wstring& text);

} // namespace quor
