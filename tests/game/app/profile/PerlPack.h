#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

// Writes a binary file the way another program packs it: perl's pack with those arguments
// ("'V f<*', 2, 1.5, 2.5" is a little-endian count and two floats).
inline void WritePerlPack(const std::string& path, const std::string& packArguments) {
    const std::string command = "perl -e \"binmode STDOUT; print pack(" + packArguments + ")\" > '" + path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}
