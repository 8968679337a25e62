// assetgen: draws the game's pictures and synthesises its sounds from the
// manifests in assets/, into the build's resource folders.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "ContactSheet.h"
#include "Manifest.h"
#include "Render.h"
#include "Staging.h"
#include "sound/SoundManifest.h"
#include "sound/SoundRender.h"

// Runs the tool from the command line: check the options, load both manifests, render into a
// staging object, and commit at the end. Any failure before the commit returns early with its own
// exit code, so the commit is reached only when pictures and sounds have both been made. The
// contact sheet is an extra whose failure is reported but does not stop the run. The two functions
// at the top are hooks for the leak checker and play no part in the drawing.
extern "C" const char* __lsan_default_suppressions() {
    // fontconfig and pango keep their caches until exit by design.
    return "leak:libfontconfig\nleak:libpango\nleak:libglib\nleak:libgobject\nleak:libharfbuzz\n";
}

// LeakSanitizer finds these hooks by their exact names, which is why they have C linkage. This
// option keeps it from listing the suppressions it matched.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

namespace {

// Failed drawing and failed sound synthesis also return kExitWrite, not just trouble with the
// output folder.
constexpr int kExitManifest = 1, kExitUsage = 2, kExitWrite = 3;

void usage() {
    std::fprintf(
        stderr,
        "usage: assetgen --out DIR [--pictures FILE] [--sounds FILE] [--lame PATH]\n"
        "                [--jobs N] [--only TEXT] [--check] [--sheet FILE [--sheet-language L]]\n"
        "  --check     only validate the manifests\n"
        "  --only      draw only pictures whose file name contains TEXT\n"
        "  --sheet     also write a contact sheet PNG of every picture drawn\n");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace assetgen;
    std::string out, pictures, sounds, lame = "lame", only, sheet, sheetLanguage = "zh";
    // hardware_concurrency() may return 0 when the count is unknown, so at least one job is used.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool checkOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the option's value and moves the loop past it. It returns
        // false when the option comes last, which ends in the usage message.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        bool ok = true;
        if (a == "--out")
            ok = value(out);
        else if (a == "--pictures")
            ok = value(pictures);
        else if (a == "--sounds")
            ok = value(sounds);
        else if (a == "--lame")
            ok = value(lame);
        else if (a == "--only")
            ok = value(only);
        else if (a == "--sheet")
            ok = value(sheet);
        else if (a == "--sheet-language")
            ok = value(sheetLanguage);
        else if (a == "--check")
            checkOnly = true;
        else if (a == "--jobs") {
            std::string n;
            // atoi gives 0 for text that is not a number, so the same test turns away words, zero
            // and negative counts.
            ok = value(n) && (jobs = std::atoi(n.c_str())) > 0;
        } else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "assetgen: bad argument '%s'\n", a.c_str());
            usage();
            return kExitUsage;
        }
    }
    // Checking writes nothing and so needs no output folder, but in either mode at least one
    // manifest must be named.
    if ((out.empty() && !checkOnly) || (pictures.empty() && sounds.empty())) {
        usage();
        return kExitUsage;
    }

    // Check everything before drawing anything.
    PictureManifest pictureManifest;
    // A manifest that was not asked for stays as default constructed, and the code below uses it
    // without a special case.
    SoundManifest soundManifest;
    // Errors are remembered instead of returning at once, so one run reports problems from both
    // manifests.
    bool bad = false;
    if (!pictures.empty()) {
        auto m = loadPictureManifest(pictures);
        if (!m) {
            std::fprintf(stderr, "%s\n", m.error().c_str());
            bad = true;
        } else {
            pictureManifest = std::move(m).value();
        }
    }
    if (!sounds.empty()) {
        auto m = loadSoundManifest(sounds);
        if (!m) {
            std::fprintf(stderr, "%s\n", m.error().c_str());
            bad = true;
        } else {
            soundManifest = std::move(m).value();
        }
    }
    if (bad) {
        std::fprintf(stderr, "assetgen: manifest errors, nothing written\n");
        return kExitManifest;
    }
    // Leaves before the output folder is created, so a check does not touch the disk there.
    if (checkOnly) {
        std::printf("assetgen: %zu pictures and %zu sounds are valid\n",
                    pictureManifest.pictures.size(), soundManifest.sounds.size());
        return 0;
    }

    const auto start = std::chrono::steady_clock::now();
    std::error_code ec;
    // The error_code form reports failure through ec instead of throwing. A folder that already
    // exists is not an error.
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: %s: %s\n", out.c_str(), ec.message().c_str());
        return kExitWrite;
    }
    Staging staging(out);
    // The name filter goes to the pictures only; renderSounds is not given it, so a run with
    // --only still handles the whole sound manifest.
    auto drawn = renderPictures(pictureManifest, staging, RenderOptions{jobs, only});
    if (!drawn) {
        std::fprintf(stderr, "%s\nassetgen: drawing failed, nothing installed\n",
                     drawn.error().c_str());
        return kExitWrite;
    }
    auto made = renderSounds(soundManifest, staging, SoundOptions{lame, jobs});
    if (!made) {
        std::fprintf(stderr, "%s\nassetgen: sound synthesis failed, nothing installed\n",
                     made.error().c_str());
        return kExitWrite;
    }
    if (!sheet.empty()) {
        Status st = writeContactSheet(pictureManifest, sheetLanguage, only, sheet);
        // Only a message: the run goes on to the commit, and the exit code is not affected.
        if (!st.ok()) std::fprintf(stderr, "assetgen: %s\n", st.error.c_str());
    }
    // A partial run (--only) must not uninstall the pictures it skipped.
    Status st = staging.commit(/*removeStale=*/only.empty());
    if (!st.ok()) {
        std::fprintf(stderr, "assetgen: %s\n", st.error.c_str());
        return kExitWrite;
    }
    // Measured on a steady clock from after the manifests were loaded, so it covers rendering, the
    // sheet and the commit.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %d picture files and %d sound files in %.2f s\n", drawn.value(),
                made.value(), seconds);
    return 0;
}
