#include "SoundRender.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

extern char** environ;

namespace assetgen {

Status runProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0) return Status::failure(program + ": cannot be started: " + std::strerror(err));
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return Status::failure(program + ": lost track of it");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Status::failure(program + ": failed (status " + std::to_string(status) + ")");
    return Status::success();
}

Result<int> renderSounds(const SoundManifest& manifest, Staging& staging,
                         const SoundOptions& options) {
    std::atomic<size_t> next{0};
    std::mutex lock;
    std::vector<std::string> errors;
    auto worker = [&] {
        for (size_t i = next++; i < manifest.sounds.size(); i = next++) {
            const SoundEntry& e = manifest.sounds[i];
            auto target = staging.prepare(e.outputPath());
            Status st = target ? Status::success() : Status::failure(target.error());
            if (st.ok()) {
                const Pcm pcm = synthesise(e);
                if (!e.mp3()) {
                    st = writeWav(pcm, target.value());
                } else {
                    const auto wav = target.value().string() + ".source.wav";
                    st = writeWav(pcm, wav);
                    if (st.ok())
                        st = runProgram(options.lame,
                                        {"--quiet", "-m", "m", "-b", std::to_string(e.bitrate),
                                         "-q", "2", wav, target.value().string()});
                    std::error_code ec;
                    std::filesystem::remove(wav, ec);
                }
            }
            if (!st.ok()) {
                std::lock_guard<std::mutex> g(lock);
                errors.push_back(e.file + ": " + st.error);
            }
        }
    };
    std::vector<std::thread> pool;
    const int threads = std::max(1, std::min<int>(options.jobs, int(manifest.sounds.size())));
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();
    if (!errors.empty()) {
        std::string all;
        for (const auto& e : errors) all += (all.empty() ? "" : "\n") + e;
        return Result<int>::failure(all);
    }
    return static_cast<int>(manifest.sounds.size());
}

}  // namespace assetgen
