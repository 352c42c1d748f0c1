#pragma once

#include <string>
#include <string_view>

// Path helpers. '\' and '/' both separate path parts unless stated otherwise.
namespace Lark {

// True for an existing file or folder. A wide path that cannot be narrowed does not exist.
bool PathExists(std::string_view path);
bool PathExists(std::u16string_view path);

// Creates the folder of every prefix that ends before a separator, left to right, then the
// whole path. Folders that exist already or cannot be made are passed over.
void MakeDirs(std::string_view path);
void MakeDirs(std::u16string_view path);

// The part after the last separator (the whole path when there is none). With stripExtension,
// also without the text from the last '.' when that dot lies after the last separator.
std::string PathFileName(std::string_view path, bool stripExtension);
std::u16string PathFileName(std::u16string_view path, bool stripExtension);

// The part before the last separator, with that separator when keepSlash; "" when there is none.
std::string PathFolder(std::string_view path, bool keepSlash);
std::u16string PathFolder(std::u16string_view path, bool keepSlash);

// The path without one trailing separator.
std::string StripTrailingSlash(std::string_view path);

// The file name's extension without the dot, "" when there is none. It is taken from the
// narrowed path, so a path that cannot be narrowed has none.
std::u16string PathExtension(std::u16string_view path);

// Joins a relative path to a base folder. A relative path with a drive letter ("C:...") is
// returned as it is. Leading "." parts are dropped and each leading ".." takes the last folder
// off the base; a relative path that starts with a separator keeps only the base's drive. The
// result uses one separator throughout: '\' when either text holds one, else '/'.
std::string ResolvePath(std::string_view relative, std::string_view base);

// The system's fonts folder with a trailing separator, computed once; "" while it is unknown.
std::u16string GetFontsFolder();

}  // namespace Lark
