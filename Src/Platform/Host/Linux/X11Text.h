// Between the program's ANSI (Windows-1252) text and what X speaks: UTF-8 for window titles.
#pragma once

#include <string>
#include <string_view>

namespace vorn::host {

std::string ansiToUtf8(std::string_view ansi);

}  // namespace vorn::host
