/*
 * Turns the command line into ShellOptions and works out the two directories the shell needs.
 * Parsing gives exactly one of three outcomes: help, an error text, or a full set of options. The
 * resolve functions then take those options and fall back from the option to environment variables
 * and on to a default, and the first that is set wins.
 */
#include "ShellOptions.h"

#include <cstdlib>
#include <filesystem>

#ifndef FIVARA_INSTALL_RES_DIR
// Used only when the build does not define the folder itself.
#define FIVARA_INSTALL_RES_DIR "/usr/local/share/fivara/res"
#endif

namespace fivara {

namespace fs = std::filesystem;

std::string shellUsage() {
    return "usage: fivara [options]\n"
           "  --headless         no window; virtual time\n"
           "  --data-dir DIR     where saves and settings live (also FIVARA_HOME)\n"
           "  --res-dir DIR      where the resource folders are\n"
           "  --locale NAME      interface locale, e.g. ja_JP or zh_TW\n"
           "  --screenshot FILE  write the first settled frame as PNG and exit\n"
           "  --script FILE      run a script of input and queries, then exit (- reads\n"
           "                     standard input, each line as it arrives)\n"
           "  --intent TEXT      start as if opened from a link\n"
           "  --window WxH       initial window size in pixels\n"
           "  --match MODE       straight into a new match: two, or computer:LEVEL (1 to 7)\n"
           "  --demo             the engine's demonstration screen instead of the game\n";
}

ParseResult parseShellOptions(const std::vector<std::string>& args) {
    ParseResult result;
    // Filled apart from result and moved in at the very end, so an early return for help or an
    // error leaves result.options empty. A repeated option overwrites the earlier value.
    ShellOptions o;
    auto takeValue = [&](size_t& i, std::string& out) {
        if (i + 1 >= args.size()) {
            result.error = "option " + args[i] + " needs a value";
            return false;
        }
        // Moves the caller's index onto the value, so the loop's own step passes it. The value is
        // taken whatever it looks like, which lets "--script -" through.
        out = args[++i];
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            result.help = true;
            return result;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--data-dir") {
            if (!takeValue(i, o.dataDir)) return result;
        } else if (a == "--res-dir") {
            if (!takeValue(i, o.resDir)) return result;
        } else if (a == "--locale") {
            if (!takeValue(i, o.locale)) return result;
        } else if (a == "--screenshot") {
            if (!takeValue(i, o.screenshot)) return result;
        } else if (a == "--script") {
            if (!takeValue(i, o.script)) return result;
        } else if (a == "--intent") {
            if (!takeValue(i, o.intent)) return result;
        } else if (a == "--window") {
            std::string size;
            if (!takeValue(i, size)) return result;
            int w = 0, h = 0;
            char x = 0;
            // "540x960" reads as 540, 'x' and 960. Both sides have to lie between 100 and 10000,
            // limits included.
            if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 100 ||
                h < 100 || w > 10000 || h > 10000) {
                result.error = "--window wants WIDTHxHEIGHT, e.g. 540x960";
                return result;
            }
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a.rfind("--", 0) == 0 && a.size() > 2) {
            // Options of later parts of the game (kept with their value).
            o.extra.push_back(a);
            // A following word counts as the value unless it begins with "--": "--match two" keeps
            // both words, "--demo --headless" only the first. Unknown options land here too,
            // without an error.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.extra.push_back(args[++i]);
        } else {
            result.error = "unexpected argument: " + a;
            return result;
        }
    }
    result.options = std::move(o);
    return result;
}

std::string resolveDataDir(const ShellOptions& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    // An empty variable counts as unset. FIVARA_HOME is used as it stands, while the next two get
    // folders appended: HOME=/root gives /root/.local/share/fivara.
    if (const char* home = std::getenv("FIVARA_HOME"); home && *home) return home;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return (fs::path(xdg) / "fivara").string();
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return (fs::path(home) / ".local" / "share" / "fivara").string();
    }
    return (fs::temp_directory_path() / "fivara").string();
}

std::string resolveResDir(const ShellOptions& options, const std::string& executablePath) {
    if (!options.resDir.empty()) return options.resDir;
    if (const char* env = std::getenv("FIVARA_RES_DIR"); env && *env) return env;
    // The error_code forms keep a path that cannot be resolved from throwing; the search then goes
    // on to the install folder. Links are resolved first, so a linked binary is searched from its
    // real place.
    std::error_code ec;
    fs::path dir = fs::weakly_canonical(fs::path(executablePath), ec).parent_path();
    // For /opt/f/build/bin/fivara this tries res in /opt/f/build/bin, then /opt/f/build, then
    // /opt/f, and the nearest one wins.
    for (int up = 0; up < 3 && !dir.empty(); ++up, dir = dir.parent_path()) {
        if (fs::is_directory(dir / "res", ec)) return (dir / "res").string();
    }
    return FIVARA_INSTALL_RES_DIR;
}

}  // namespace fivara
