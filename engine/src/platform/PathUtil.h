#pragma once
// Small path helpers shared by the platform services.

#include <string>
#include <string_view>

namespace engine::path {

// a + '/' + b without doubling or dropping the separator; an empty part
// leaves the other unchanged.
std::string join(std::string_view a, std::string_view b);
// The path made absolute against the current folder (and tidied of "." and
// ".." parts); "" stays "".
std::string absolute(const std::string& path);
// The folder part of a path ("." when there is none).
std::string parentOf(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
bool makeDirectories(const std::string& dir);
bool isRegularFile(const std::string& path);
bool isDirectory(const std::string& path);
// The text of errno, for one-line diagnostics.
std::string lastSystemError();

}  // namespace engine::path
