/*
 * Turns the JSON sound manifest into checked SoundEntry records and renders an entry to samples.
 * parseSoundManifest reads each entry through a Fields reader, hands the kind-specific fields to
 * readStrike or readMelody, and gathers mistakes in one shared Problems list, so a single run can
 * report many. A manifest comes back only when that list is empty. synthesise then picks the
 * generator that fits the stored recipe and passes its samples through synth::finish.
 */
#include "SoundManifest.h"

#include <set>

#include "../Fields.h"
#include "../Manifest.h"

namespace assetgen {

bool SoundEntry::mp3() const {
    return endsWith(file, ".mp3");
}

namespace {

// Reading goes on after a bad value, because a recorded problem already makes parseSoundManifest
// fail and the returned Strike is then dropped.
synth::Strike readStrike(Fields& f) {
    synth::Strike s;
    s.duration = f.number("duration", 0.2, 0.01, 10);
    for (const auto& m : f.numberLists("modes", 3, {})) {
        if (m[0] <= 0 || m[0] > 20000 || m[1] <= 0 || m[1] > 10)
            f.problem("modes", "each mode is [frequency 1..20000 Hz, decay 0..10 s, amplitude]");
        s.modes.push_back({m[0], m[1], m[2]});
    }
    if (s.modes.empty()) f.problem("modes", "needs at least one [frequency, decay, amplitude]");
    s.noise = f.number("noise", 0.5, 0, 10);
    s.noiseDecay = f.number("noise_decay", 0.003, 0.0001, 1);
    s.noiseTone = f.number("noise_tone", 4000, 20, 20000);
    s.pitch = f.number("pitch", 1, 0.1, 10);
    s.seed = static_cast<unsigned>(f.integer("seed", 1, 0, 1 << 30));
    return s;
}

synth::Melody readMelody(Fields& f) {
    synth::Melody m;
    m.voice = f.choice("voice", {"bell", "soft", "marimba", "pluck"}, "bell");
    m.brightness = f.number("brightness", 1, 0, 1);
    for (auto& n : f.objects("notes")) {
        synth::Note note{};
        const std::string name = n.requiredString("note");
        note.frequency = synth::noteFrequency(name);
        // A missing name is reported by requiredString and arrives here empty, so only a non-empty
        // name that noteFrequency answers with -1 gets this message.
        if (note.frequency <= 0 && !name.empty())
            n.problem("note", "'" + name + "' is not a note such as C5, F#4 or Bb3");
        note.at = n.number("at", 0, 0, 30);
        note.length = n.number("len", 0.2, 0.005, 30);
        note.velocity = n.number("vel", 0.8, 0, 1);
        n.finish();
        m.notes.push_back(note);
    }
    if (m.notes.empty()) f.problem("notes", "needs at least one note");
    return m;
}

}  // namespace

Result<SoundManifest> parseSoundManifest(const std::string& jsonText,
                                         const std::string& sourceName) {
    using R = Result<SoundManifest>;
    // The last two arguments turn exceptions off and allow comments in the JSON; bad syntax gives
    // a discarded value instead of a throw.
    const nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false, true);
    if (root.is_discarded()) return R::failure(sourceName + ": not valid JSON");
    // The contains test has to come before the lookup, since indexing a const object with a
    // missing key is undefined.
    if (!root.is_object() || !root.contains("sounds") || !root["sounds"].is_array())
        return R::failure(sourceName + ": expected an object with a \"sounds\" list");
    Problems problems;
    const Palette none;
    SoundManifest manifest;
    std::set<std::string> paths;
    for (auto& [context, merged] : manifestEntries(root, "sounds", {}, sourceName, problems)) {
        Fields f(merged, none, problems, context);
        SoundEntry e;
        e.file = f.requiredString("file");
        e.folder = f.requiredString("folder");
        e.comment = f.string("comment", "");
        if (!e.file.empty() && (!isSafeRelativeName(e.file) ||
                                !(endsWith(e.file, ".wav") || endsWith(e.file, ".mp3"))))
            f.problem("file",
                      "'" + e.file + "' must be a relative .wav or .mp3 name of plain characters");
        if (!e.folder.empty() && !isResourceFolder(e.folder))
            f.problem("folder", "'" + e.folder + "' is not a resource folder");
        // An entry without a file name is already an error, so the missing comment is not added on
        // top.
        if (!e.file.empty() && e.comment.empty())
            f.problem("comment", "say where the game plays it");
        const std::string kind = f.choice("kind", {"strike", "melody"}, "strike");
        if (kind == "strike")
            e.recipe = readStrike(f);
        else
            e.recipe = readMelody(f);
        e.finish.peakDb = f.number("peak_db", -3, -40, -0.1);
        e.finish.reverb = f.number("reverb", 0, 0, 1);
        e.finish.room = f.number("room", 0.6, 0, 1);
        e.finish.fadeOut = f.number("fade_out", 0.02, 0.001, 2);
        e.bitrate = f.integer("bitrate", 128, 32, 320);
        f.finish();
        // Entries clash by output path, not by name alone: btnPress.mp3 may appear in two folders,
        // but twice in PublicRes gives PublicRes/pub/btnPress.mp3 again. Nameless entries are left
        // out, or two of them in one folder would also count as a clash.
        if (!e.file.empty() && !paths.insert(e.outputPath()).second)
            problems.add(context + ": " + e.outputPath() + " is written by an earlier entry too");
        manifest.sounds.push_back(std::move(e));
    }
    // Faulty entries were stored as well, so this return is what keeps them from the renderer.
    if (!problems.empty()) return R::failure(joinedProblems(problems));
    return manifest;
}

Result<SoundManifest> loadSoundManifest(const std::filesystem::path& path) {
    auto text = readTextFile(path);
    if (!text) return Result<SoundManifest>::failure(text.error());
    return parseSoundManifest(text.value(), path.string());
}

Pcm synthesise(const SoundEntry& e) {
    std::vector<double> samples;
    // std::get throws unless the variant holds a Melody, so a third recipe type would need its own
    // branch.
    if (const auto* s = std::get_if<synth::Strike>(&e.recipe))
        samples = synth::strike(*s);
    else
        samples = synth::melody(std::get<synth::Melody>(e.recipe));
    return synth::finish(std::move(samples), e.finish);
}

}  // namespace assetgen
