#pragma once
// The desktop shell's command line.

#include <optional>
#include <string>
#include <vector>

namespace fivara {

struct ShellOptions {
    bool headless = false;
    std::string dataDir;     // the writable directory; empty: the default
    std::string resDir;      // where the resource folders are; empty: found
    std::string locale;      // empty: from the environment
    std::string screenshot;  // render the first settled frame here and exit
    std::string script;      // run this script, then exit
    std::string intent;      // the launch intent (a link the game was opened with)
    std::vector<std::string> extra;  // options later parts of the game read
    int windowWidth = 540;
    int windowHeight = 960;
};

struct ParseResult {
    std::optional<ShellOptions> options;
    std::string error;  // set when options is empty and help is false
    bool help = false;
};

ParseResult parseShellOptions(const std::vector<std::string>& args);
std::string shellUsage();

// The writable directory: --data-dir, else FIVARA_HOME, else
// $XDG_DATA_HOME/fivara, else ~/.local/share/fivara.
std::string resolveDataDir(const ShellOptions& options);
// The resource folder: --res-dir, else FIVARA_RES_DIR, else a "res" folder
// beside the binary or up to two levels above it, else the install prefix.
std::string resolveResDir(const ShellOptions& options, const std::string& executablePath);

}  // namespace fivara
