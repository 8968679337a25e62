// The effects the game plays: short, at sensible levels, and without the
// click of a sound that starts or stops abruptly.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "ToolRun.h"
#include "sound/SoundManifest.h"
#include "sound/Wav.h"

namespace assetgen {
namespace {

// Each expected value follows from A4 = 440 Hz and twelve equal semitones per octave: C5 is three
// semitones up, 440 * 2^(3/12) = 523.251. C0 and G9 probe the far ends of the range, and the
// accidentals cover both sharp and flat.
TEST(Synth, NoteNames) {
    struct Case {
        const char* name;
        double hz;
    };
    for (const Case c : {Case{"A4", 440.0}, Case{"C5", 523.251}, Case{"F#4", 369.994},
                         Case{"Bb3", 233.082}, Case{"C0", 16.352}, Case{"G9", 12543.85}})
        EXPECT_NEAR(synth::noteFrequency(c.name), c.hz, 0.01) << c.name;
    // A negative frequency is how noteFrequency refuses a name. Missing octaves, a two-digit
    // octave, an unknown letter or accidental and a lower-case letter must all be refused.
    for (const char* bad : {"", "H4", "A", "A10", "C#", "Cx4", "a4"})
        EXPECT_LT(synth::noteFrequency(bad), 0) << bad;
}

TEST(Synth, EveryGameSoundIsShortCleanAndAtASensibleLevel) {
    const auto m = loadSoundManifest(std::string(ASSETGEN_ASSETS_DIR) + "/sounds.json");
    ASSERT_TRUE(m.ok()) << m.error();
    for (const auto& e : m->sounds) {
        const Pcm pcm = synthesise(e);
        const double seconds = double(pcm.samples.size()) / pcm.sampleRate;
        EXPECT_GT(seconds, 0.03) << e.file;
        EXPECT_LT(seconds, 4.0) << e.file;
        int peak = 0;
        for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(int(s)));
        // Level in dB relative to the largest positive 16-bit sample, so a peak of 32767 gives 0
        // and about 16400 gives -6. An entirely silent sound gives minus infinity and fails the
        // comparison below.
        const double peakDb = 20 * std::log10(peak / 32767.0);
        EXPECT_NEAR(peakDb, e.finish.peakDb, 0.2) << e.file;
        EXPECT_LE(peakDb, -1.0) << e.file << " leaves no headroom";
        // Both ends fade: the sound rises from silence over its first
        // millisecond and dies away to silence at its end.
        for (size_t i = 0; i < 8; ++i) {
            // The allowance grows with the index: for a peak of 20000 the first sample may reach
            // 500 and the eighth 4000.
            EXPECT_LE(std::abs(pcm.samples[i]), peak * (i + 1) / 40.0)
                << e.file << " starts with a click";
            EXPECT_LT(std::abs(pcm.samples[pcm.samples.size() - 1 - i]), 100)
                << e.file << " ends with a click";
        }
    }
}

// The samples include both 16-bit extremes and an odd count. The rate is left unset, so 44100 read
// back also pins down Pcm's default.
TEST(Synth, WavRoundTrip) {
    testing::ScratchDir dir;
    Pcm pcm;
    pcm.samples = {0, 1000, -32768, 32767, -1};
    ASSERT_TRUE(writeWav(pcm, dir.path() / "a.wav").ok());
    const auto back = readWav(dir.path() / "a.wav");
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->sampleRate, 44100);
    EXPECT_EQ(back->samples, pcm.samples);
    // The RIFF and WAVE markers are in place but no usable chunk follows, so matching the markers
    // alone must not be enough.
    EXPECT_FALSE(readWav(dir.write("b.wav", "RIFF....WAVEjunk")).ok());
}

// Each entry breaks a single rule, and the error must contain the offending field or value so that
// whoever edits the manifest can find it.
TEST(SoundManifest, BadRecipesAreRejected) {
    struct Case {
        const char* entry;
        const char* expected;
    };
    for (
        const Case c : {
            Case{
                R"({"file": "a.ogg", "folder": "PublicRes", "modes": [[100, 0.1, 1]], "comment": "c"})",
                "'file'"},
            Case{R"({"file": "a.wav", "folder": "PublicRes", "comment": "c"})", "'modes'"},
            Case{
                R"({"file": "a.wav", "folder": "PublicRes", "modes": [[100, -1, 1]], "comment": "c"})",
                "'modes'"},
            Case{R"({"file": "a.mp3", "folder": "PublicRes", "kind": "melody", "comment": "c",
                      "notes": [{"note": "H2"}]})",
                 "'H2' is not a note"},
            Case{R"({"file": "a.mp3", "folder": "PublicRes", "kind": "melody", "comment": "c",
                      "notes": [{"note": "C4", "length": 1}]})",
                 "unknown field 'length'"},
            Case{
                R"({"file": "a.wav", "folder": "PublicRes", "modes": [[100, 0.1, 1]], "comment": "c",
                      "peak_db": 3})",
                "'peak_db'"},
        }) {
        const auto m =
            parseSoundManifest(std::string(R"({"sounds": [)") + c.entry + "]}", "s.json");
        // Stops here on an accepted entry, because the next line reads the error of a failed
        // result.
        ASSERT_FALSE(m.ok()) << c.entry;
        EXPECT_NE(m.error().find(c.expected), std::string::npos) << m.error();
    }
}

}  // namespace
}  // namespace assetgen
