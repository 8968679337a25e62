/*
 * Supports tests that start the assetgen binary as a child process and look at what it left on
 * disk. A ScratchDir supplies the folder for manifests and output and must outlive the run, since
 * runAssetgen also sends the child's standard error to a file there and reads it back with the
 * exit code. imageSize and filesUnder then inspect the result, and report a missing path as {0, 0}
 * or an empty list instead of failing.
 */
#include "ToolRun.h"

#include <cairo.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include <jpeglib.h>

extern char** environ;

namespace assetgen::testing {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    std::random_device rd;
    // The process id and a random number keep test processes running side by side out of each
    // other's folders.
    path_ = fs::temp_directory_path() /
            ("assetgen-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    fs::remove_all(path_, ec);
}

fs::path ScratchDir::write(const std::string& name, const std::string& text) const {
    const fs::path p = path_ / name;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(p) << text;
    return p;
}

RunResult runAssetgen(const std::vector<std::string>& args, const fs::path& scratch) {
    const std::string binary = ASSETGEN_BINARY;
    const std::string errFile = (scratch / "stderr.txt").string();
    // These pointers borrow from binary and args, which must stay alive and unchanged until the
    // spawn; the list has to end in a null pointer.
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    RunResult r;
    // posix_spawn returns 0 on success. If it fails, exitCode keeps its initial -1, the same value
    // a child killed by a signal gets.
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.errors = ss.str();
    return r;
}

ImageSize imageSize(const fs::path& path) {
    if (path.extension() == ".png") {
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        ImageSize size;
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
            size = {cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
        cairo_surface_destroy(s);
        return size;
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    // Only our own JPEGs are read here; a broken one fails the size check.
    unsigned char head[2] = {0, 0};
    // Turns away anything without the JPEG start marker before libjpeg sees it, since its standard
    // error handler ends the whole process on a fatal error.
    if (std::fread(head, 1, 2, f) != 2 || head[0] != 0xff || head[1] != 0xd8) {
        std::fclose(f);
        return {};
    }
    // The marker check consumed two bytes that libjpeg must see again.
    std::rewind(f);
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    ImageSize size{static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height)};
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return size;
}

std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> out;
    if (!fs::exists(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root).string());
    // Directory iteration order is unspecified; sorting lets callers compare two listings
    // directly.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace assetgen::testing
