#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace quorgui {

// One JSON object written as one UTF-8 line, for the harness to read with json.loads.
class JsonLine {
public:
    JsonLine& field(const char* key, const std::wstring& text);
    JsonLine& field(const char* key, const char* text);
    JsonLine& field(const char* key, long long number);
    JsonLine& flag(const char* key, bool value);
    JsonLine& null(const char* key);
    JsonLine& numbers(const char* key, const std::vector<long long>& values);
    JsonLine& texts(const char* key, const std::vector<const char*>& values);
    // Writes the object and a newline to standard output at once.
    void write();

private:
    void key(const char* name);
    std::string m_text;
};

std::string toUtf8(const std::wstring& text);
std::wstring fromUtf8(const std::string& text);

} // namespace quorgui
