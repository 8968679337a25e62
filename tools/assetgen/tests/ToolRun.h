#pragma once
// Runs the assetgen binary the way the build does, in a scratch folder.

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen::testing {

struct RunResult {
    int exitCode = -1;
    std::string errors;  // what it wrote to standard error
};

// A fresh folder under the system's temporary folder, removed on destruction.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& name, const std::string& text) const;

  private:
    std::filesystem::path path_;
};

RunResult runAssetgen(const std::vector<std::string>& args, const std::filesystem::path& scratch);

struct ImageSize {
    int width = 0, height = 0;
};
// Reads the size of a PNG or baseline JPEG; {0, 0} when unreadable.
ImageSize imageSize(const std::filesystem::path& path);

std::vector<std::string> filesUnder(const std::filesystem::path& root);

}  // namespace assetgen::testing
