/*
 * Generates sound as doubles and turns it into 16-bit samples. strike sums decaying sines and
 * filtered noise, while melody mixes its notes into one growing buffer through addVoice. Either
 * result then goes to finish, which adds reverb, removes DC, trims, fades and sets the level, in
 * that order. Levels before finish are free to exceed 1, because the gain is computed from the
 * measured peak.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace assetgen::synth {

namespace {

// Repeatable noise: the same seed gives the same samples, so a sound renders alike each time. The
// generator relies on 32-bit unsigned wrap-around.
class Noise {
  public:
    explicit Noise(unsigned seed) : state_(seed * 747796405u + 2891336453u) {}
    double next() {  // -1..1
        state_ = state_ * 1664525u + 1013904223u;
        // The low 8 bits are dropped because they are the least random in such a generator. The
        // remaining 0..2^24-1 maps to -1 up to just under 1.
        return (state_ >> 8) / double(1 << 23) - 1.0;
    }

  private:
    uint32_t state_;
};

// Rises linearly over attack, holds 1 until length, then falls along a half cosine. Halfway
// through release r is 0.5 and the gain 0.5; from r = 1 on it is 0, so samples past the release
// add nothing.
double envelope(double t, double attack, double length, double release) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    if (t < length) return 1;
    const double r = (t - length) / release;
    return r >= 1 ? 0 : 0.5 * (1 + std::cos(M_PI * r));
}

// Adds one note to out, growing it when needed but never shrinking it, so notes may overlap and
// come in any order of start time.
void addVoice(std::vector<double>& out, const std::string& voice, const Note& n, double brightness,
              unsigned seed) {
    const size_t start = static_cast<size_t>(n.at * kRate);
    if (voice == "pluck") {
        // Karplus-Strong: a noise burst circulating in a damped delay line.
        const size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / n.frequency));
        std::vector<double> line(period);
        Noise rnd(seed);
        for (auto& v : line) v = rnd.next();
        const size_t len = static_cast<size_t>((n.length + 0.6) * kRate);
        if (out.size() < start + len) out.resize(start + len);
        const double damp = 0.5 + 0.49 * brightness;
        for (size_t i = 0; i < len; ++i) {
            const size_t k = i % period;
            const double v = line[k];
            // Each pass mixes a cell with its neighbour, which wears down the high frequencies
            // first. At brightness 1 damp is 0.99 and the string rings on; at 0 it is 0.5 and
            // dulls quickly. The factor 0.996 makes every pass lose some energy.
            line[k] = 0.996 * (damp * v + (1 - damp) * line[(k + 1) % period]);
            out[start + i] +=
                v * n.velocity * 0.5 * envelope(i / double(kRate), 0.002, n.length, 0.3);
        }
        return;
    }
    struct Partial {
        double ratio, amp, decay;
    };
    std::vector<Partial> partials;
    double attack = 0.004, release = 0.12, sustainDecay = 10;
    if (voice == "bell") {
        partials = {{1, 1, 1.2},       {2.0, 0.45, 0.6},   {3.01, 0.28, 0.4},
                    {4.2, 0.16, 0.25}, {5.43, 0.09, 0.15}, {6.8, 0.05, 0.1}};
        attack = 0.002;
        release = 0.35;
    } else if (voice == "marimba") {
        partials = {{1, 1, 0.35}, {3.93, 0.3, 0.08}, {9.9, 0.08, 0.03}};
        attack = 0.0015;
        release = 0.15;
    } else {  // soft
        partials = {{1, 1, 3}, {2, 0.28, 1.5}, {3, 0.1, 0.8}, {4, 0.04, 0.5}};
        attack = 0.018;
        release = 0.2;
        sustainDecay = 1.2;
    }
    const size_t len = static_cast<size_t>((n.length + release) * kRate) + 1;
    if (out.size() < start + len) out.resize(start + len);
    for (size_t p = 0; p < partials.size(); ++p) {
        const Partial& pt = partials[p];
        const double f = n.frequency * pt.ratio;
        // Partials near or above half the sample rate would fold back as false tones. The limit is
        // 19845 Hz, so a bell at 4186 Hz keeps its 4.2 partial (17581 Hz) and loses the 5.43 one
        // (22730 Hz).
        if (f > kRate * 0.45) continue;
        // Brightness scales the overtones only; at 0 the fundamental is left alone.
        const double amp = pt.amp * (p == 0 ? 1 : brightness);
        const double w = 2 * M_PI * f / kRate;
        for (size_t i = 0; i < len; ++i) {
            const double t = i / double(kRate);
            const double decay = std::exp(-t / (pt.decay * (voice == "soft" ? sustainDecay : 1)));
            out[start + i] +=
                n.velocity * amp * decay * envelope(t, attack, n.length, release) * std::sin(w * i);
        }
    }
}

// One comb filter of the reverb, damped so the tail darkens as it fades.
struct Comb {
    std::vector<double> buf;
    size_t at = 0;
    double feedback, damp, store = 0;
    // Reads the old sample before overwriting it, so the delay equals the buffer length, which
    // must not be zero. The loop dies away because feedback stays below 1.
    double process(double in) {
        const double out = buf[at];
        store = out * (1 - damp) + store * damp;
        buf[at] = in + store * feedback;
        at = (at + 1) % buf.size();
        return out;
    }
};

struct Allpass {
    std::vector<double> buf;
    size_t at = 0;
    double process(double in) {
        const double b = buf[at];
        buf[at] = in + b * 0.5;
        at = (at + 1) % buf.size();
        return b - in;
    }
};

void reverb(std::vector<double>& s, double wet, double room) {
    if (wet <= 0) return;
    // Room for the tail: 0.4 + room seconds, so room 0.6 appends 44100 silent samples for the
    // filters to ring into.
    s.resize(s.size() + static_cast<size_t>(kRate * (0.4 + room)), 0.0);
    std::vector<Comb> combs;
    // The differing lengths keep the echoes from lining up. With room 0.6 the factor is 0.9, so
    // 1116 becomes 1004 samples, and the feedback is 0.85.
    for (int d : {1116, 1188, 1277, 1356, 1422, 1491})
        combs.push_back({std::vector<double>(static_cast<size_t>(d * (0.6 + 0.5 * room))), 0,
                         0.7 + 0.25 * room, 0.3});
    std::vector<Allpass> passes = {{std::vector<double>(556)}, {std::vector<double>(441)}};
    for (auto& v : s) {
        double acc = 0;
        for (auto& c : combs) acc += c.process(v * 0.15);
        for (auto& a : passes) acc = a.process(acc);
        // The dry part falls only half as fast as the wet part rises, so at wet 1 half of the
        // direct sound remains.
        v = v * (1 - wet * 0.5) + acc * wet;
    }
}

}  // namespace

double noteFrequency(const std::string& name) {
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
    int semitone = base[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#')
        semitone++, i++;
    else if (name[i] == 'b')
        semitone--, i++;
    // The length test comes first, so "C#" without an octave is turned down before name[i] is read
    // past its last character. It also refuses anything after the digit.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return -1;
    const int octave = name[i] - '0';
    // MIDI numbering, where A4 is 12 * 5 + 9 = 69 and gives 440 Hz. C5 is 72, three semitones up,
    // or about 523.25 Hz. Cb4 needs no special case: semitone -1 lands on 59, the same as B3.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<double> strike(const Strike& s) {
    std::vector<double> out(static_cast<size_t>(s.duration * kRate));
    Noise rnd(s.seed);
    double lp = 0;
    // Coefficient of a one-pole low-pass; a corner of 4000 Hz gives about 0.43, and a higher
    // corner moves it towards 1, letting more of the noise through.
    const double a = 1 - std::exp(-2 * M_PI * s.noiseTone / kRate);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / double(kRate);
        double v = 0;
        for (const Mode& m : s.modes)
            v += m.amplitude * std::exp(-t / m.decay) *
                 std::sin(2 * M_PI * m.frequency * s.pitch * t);
        lp += a * (rnd.next() - lp);
        v += s.noise * std::exp(-t / s.noiseDecay) * lp * 3;
        // A fraction of a millisecond of rise keeps the onset from clicking.
        out[i] = v * std::min(1.0, t / 0.0004);
    }
    return out;
}

std::vector<double> melody(const Melody& m) {
    std::vector<double> out;
    unsigned seed = 1;
    // Each note gets its own seed from its place in the list, so equal plucked notes do not repeat
    // the same burst, and reordering notes changes their noise.
    for (const Note& n : m.notes) addVoice(out, m.voice, n, m.brightness, seed++);
    return out;
}

Pcm finish(std::vector<double> s, const Finish& f) {
    Pcm pcm;
    pcm.sampleRate = kRate;
    reverb(s, f.reverb, f.room);
    // DC blocker.
    double x1 = 0, y1 = 0;
    for (auto& v : s) {
        const double y = v - x1 + 0.995 * y1;
        x1 = v;
        y1 = y;
        v = y;
    }
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    // An empty or silent sound returns no samples; going on would divide by a zero peak.
    if (peak <= 0) return pcm;
    // Trim the inaudible tail (below -66 dB of the peak), then fade what is left.
    size_t end = s.size();
    while (end > 0 && std::abs(s[end - 1]) < peak * 5e-4) --end;
    // Keeps at least 64 samples, padding with zeros if needed, so the fade lengths below are never
    // zero through a short buffer.
    s.resize(std::max<size_t>(end, 64));
    const size_t fade = std::min(s.size() / 2, static_cast<size_t>(f.fadeOut * kRate));
    for (size_t i = 0; i < fade; ++i)
        s[s.size() - 1 - i] *= 0.5 * (1 - std::cos(M_PI * i / std::max<size_t>(1, fade)));
    const size_t fadeIn = std::min<size_t>(s.size() / 4, 44);
    for (size_t i = 0; i < fadeIn; ++i) s[i] *= double(i) / fadeIn;
    // Level last, so the fades cannot lower the peak that was asked for.
    peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    // For -3 dB the target is about 0.708 of full scale, so the loudest sample becomes about
    // 23197.
    const double gain = std::pow(10.0, f.peakDb / 20) / peak;
    pcm.samples.reserve(s.size());
    for (double v : s)
        pcm.samples.push_back(
            static_cast<int16_t>(std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767)));
    return pcm;
}

}  // namespace assetgen::synth
