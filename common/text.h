// Texts in data files are Windows-1252 bytes; the user interface speaks UTF-8.
#pragma once

#include <string>
#include <string_view>

std::string cp1252ToUtf8(std::string_view bytes);
// Characters Windows-1252 cannot hold become '?'. Invalid UTF-8 bytes too.
std::string utf8ToCp1252(std::string_view utf8);

// "\n" -> CR LF (a CR LF already present stays), and back.
std::string toCrLf(std::string_view text);
std::string fromCrLf(std::string_view text);
