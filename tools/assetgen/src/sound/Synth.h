#pragma once
// Small synthesiser for the game's effects: struck sounds (a stone on wood,
// a button click) as decaying resonant modes over a noise transient, and
// short melodies played on a few simple voices, with a light room reverb.

#include <string>
#include <vector>

#include "Wav.h"

namespace assetgen::synth {

constexpr int kRate = 44100;

struct Mode {
    double frequency, decay, amplitude;  // Hz, seconds to fall by 1/e, linear
};

struct Strike {
    double duration = 0.2;
    std::vector<Mode> modes;
    double noise = 0.5;         // level of the contact transient
    double noiseDecay = 0.003;  // seconds
    double noiseTone = 4000;    // low-pass corner of the transient, Hz
    double pitch = 1.0;         // multiplies every mode frequency
    unsigned seed = 1;
};

struct Note {
    double frequency;  // Hz
    double at, length, velocity;
};

struct Melody {
    std::string voice = "bell";  // bell, soft, marimba, pluck
    std::vector<Note> notes;
    double brightness = 1.0;  // 0 dull .. 1 full harmonics
};

struct Finish {
    double peakDb = -3;     // peak level of the result, dBFS
    double reverb = 0;      // wet amount 0..1
    double room = 0.6;      // 0 small .. 1 large
    double fadeOut = 0.02;  // seconds of cosine fade at the end
};

std::vector<double> strike(const Strike& s);
std::vector<double> melody(const Melody& m);
// Reverb, trailing-silence trim, DC removal, peak normalisation and
// fades at both ends; then 16-bit samples.
Pcm finish(std::vector<double> samples, const Finish& f);

// "A4" = 440 Hz; sharps "#", flats "b"; octave 0..9. Nullopt-like: returns
// a negative number when the name is not a note.
double noteFrequency(const std::string& name);

}  // namespace assetgen::synth
