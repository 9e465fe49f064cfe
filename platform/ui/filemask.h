// File masks of the file list: "*.bmp", "hl.exe;hl_linux". A mask holds one or more
// patterns separated by ";"; "*" stands for any run of characters, "?" for any one
// character. Letter case is ignored (ASCII letters, as the drives hold them).
#pragma once

#include <string_view>

bool MatchesMask(std::string_view fileName, std::string_view mask);
