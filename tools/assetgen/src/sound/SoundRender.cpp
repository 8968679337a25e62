/*
 * Renders the manifest's entries in parallel jobs, each writing its own staged file. A .wav entry
 * is synthesised and written directly, while an .mp3 entry goes through a temporary WAV that
 * runProgram hands to the encoder. A job's failure carries the entry's file name.
 */
#include "SoundRender.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "../Parallel.h"

extern char** environ;

namespace assetgen {

Status runProgram(const std::string& program, const std::vector<std::string>& args) {
    // Holds pointers into program and args, which must stay unchanged until the spawn; the null
    // added last marks the end of the list.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0) return Status::failure(program + ": cannot be started: " + std::strerror(err));
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return Status::failure(program + ": lost track of it");
    // A child killed by a signal fails too. The message shows the raw wait status, so on Linux
    // exit code 1 reads as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Status::failure(program + ": failed (status " + std::to_string(status) + ")");
    return Status::success();
}

Result<int> renderSounds(const SoundManifest& manifest, Staging& staging,
                         const SoundOptions& options) {
    const Status st = runInParallel(manifest.sounds.size(), options.jobs, [&](size_t i) {
        const SoundEntry& e = manifest.sounds[i];
        auto target = staging.prepare(e.outputPath());
        if (!target) return Status::failure(e.file + ": " + target.error());
        const Pcm pcm = synthesise(e);
        if (!e.mp3()) {
            const Status wrote = writeWav(pcm, target.value());
            return wrote.ok() ? wrote : Status::failure(e.file + ": " + wrote.error);
        }
        // Derived from the target path, so parallel .mp3 jobs do not share a temporary file.
        const auto wav = target.value().string() + ".source.wav";
        Status done = writeWav(pcm, wav);
        if (done.ok())
            done = runProgram(options.lame, {"--quiet", "-m", "m", "-b", std::to_string(e.bitrate),
                                             "-q", "2", wav, target.value().string()});
        // Removed whether or not encoding worked; the error code overload keeps a failed removal
        // from throwing or hiding the result.
        std::error_code ec;
        std::filesystem::remove(wav, ec);
        return done.ok() ? done : Status::failure(e.file + ": " + done.error);
    });
    if (!st.ok()) return Result<int>::failure(st.error);
    return static_cast<int>(manifest.sounds.size());
}

}  // namespace assetgen
