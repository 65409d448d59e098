// Synthesises the music that ships with the program: a cheerful background piece that loops
// without a seam ("bk.wav") and a short winning fanfare ("ok.wav").
//
//   sounds OUTPUT_DIR
//
// Every sound is computed here from sine waves and noise, so the music is the program's own.
// Output: 44.1 kHz, 16-bit, stereo PCM WAV.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

double midiFreq(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A stereo track. A looping track mixes circularly: whatever rings past its end sounds over its
// beginning, so the last sample leads into the first exactly as it would into a next bar.
struct Track
{
    std::vector<float> left, right;
    bool circular;

    Track(size_t frames, bool loop)
        : left(frames)
        , right(frames)
        , circular(loop)
    { }
    size_t frames() const { return left.size(); }

    void add(size_t at, float l, float r)
    {
        if (circular)
            at %= frames();
        else if (at >= frames())
            return;
        left[at] += l;
        right[at] += r;
    }
};

// Constant-power pan: -1 left, 0 centre, 1 right.
void panGains(double pan, double &gl, double &gr)
{
    const double a = (pan + 1.0) * kPi / 4.0;
    gl = std::cos(a);
    gr = std::sin(a);
}

struct Noise
{
    uint32_t state = 0x9E3779B9u;
    double next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state / 2147483648.0 - 1.0;
    }
};

// Short fades at both ends of every note keep the waveform continuous: no clicks anywhere.
double edgeEnvelope(double t, double length, double attack, double release)
{
    if (t < attack)
        return t / attack;
    if (t > length - release)
        return std::max(0.0, (length - t) / release);
    return 1.0;
}

// A plucked brass-like lead: a band-limited sawtooth whose upper harmonics fade first.
void lead(Track &tr, double startSec, double durSec, int note, double gain, double pan)
{
    const double f = midiFreq(note);
    const double release = 0.09;
    const double length = durSec + release;
    const size_t n = size_t(length * kRate);
    const size_t start = size_t(startSec * kRate);
    double gl, gr;
    panGains(pan, gl, gr);
    const int harmonics = std::min(10, int((kRate / 2.0) / f) - 1);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        double s = 0;
        for (int h = 1; h <= harmonics; ++h)
            s += std::sin(2 * kPi * f * h * t) / h * std::exp(-t * (1.2 + 2.2 * h));
        const double held = t < durSec ? 1.0 : std::max(0.0, 1.0 - (t - durSec) / release);
        const double env = edgeEnvelope(t, length, 0.006, 0.005) * held * (0.55 + 0.45 * std::exp(-t * 4));
        const double v = s * env * gain;
        tr.add(start + i, float(v * gl), float(v * gr));
    }
}

// A round bass: sine with a little second harmonic, decaying.
void bass(Track &tr, double startSec, double durSec, int note, double gain)
{
    const double f = midiFreq(note);
    const double length = durSec + 0.05;
    const size_t n = size_t(length * kRate);
    const size_t start = size_t(startSec * kRate);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double s = std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t);
        const double v = s * std::exp(-t * 2.5) * edgeEnvelope(t, length, 0.005, 0.05) * gain;
        tr.add(start + i, float(v), float(v));
    }
}

// A short piano-like chord stab.
void stab(Track &tr, double startSec, double durSec, const std::vector<int> &notes, double gain, double pan)
{
    const double length = durSec + 0.06;
    const size_t n = size_t(length * kRate);
    const size_t start = size_t(startSec * kRate);
    double gl, gr;
    panGains(pan, gl, gr);
    for (int note : notes) {
        const double f = midiFreq(note);
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / kRate;
            double s = 0;
            for (int h = 1; h <= 5; ++h)
                s += std::sin(2 * kPi * f * h * t) / (h * h) * std::exp(-t * (4.0 + 3.0 * h));
            const double v = s * edgeEnvelope(t, length, 0.004, 0.06) * gain;
            tr.add(start + i, float(v * gl), float(v * gr));
        }
    }
}

void kick(Track &tr, double startSec, double gain)
{
    const size_t n = size_t(0.35 * kRate);
    const size_t start = size_t(startSec * kRate);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double f = 48 + 110 * std::exp(-t * 30);
        phase += 2 * kPi * f / kRate;
        const double v = std::sin(phase) * std::exp(-t * 9) * edgeEnvelope(t, 0.35, 0.002, 0.02) * gain;
        tr.add(start + i, float(v), float(v));
    }
}

void snare(Track &tr, Noise &noise, double startSec, double gain, double pan = 0.1)
{
    const double length = 0.22;
    const size_t n = size_t(length * kRate);
    const size_t start = size_t(startSec * kRate);
    double gl, gr;
    panGains(pan, gl, gr);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double body = std::sin(2 * kPi * 190 * t) * std::exp(-t * 30);
        const double v
            = (0.6 * noise.next() * std::exp(-t * 22) + 0.5 * body) * edgeEnvelope(t, length, 0.0015, 0.02) * gain;
        tr.add(start + i, float(v * gl), float(v * gr));
    }
}

// A hi-hat or cymbal: noise with its low part taken away, decaying at `decay` per second.
void metal(Track &tr, Noise &noise, double startSec, double length, double decay, double gain, double pan)
{
    const size_t n = size_t(length * kRate);
    const size_t start = size_t(startSec * kRate);
    double gl, gr;
    panGains(pan, gl, gr);
    double prev = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double x = noise.next();
        const double high = x - prev;
        prev = x;
        const double v = high * std::exp(-t * decay) * edgeEnvelope(t, length, 0.0015, 0.03) * gain;
        tr.add(start + i, float(v * gl), float(v * gr));
    }
}

// A timpani-like drum hit.
void timpani(Track &tr, double startSec, int note, double gain)
{
    const double f = midiFreq(note);
    const double length = 1.2;
    const size_t n = size_t(length * kRate);
    const size_t start = size_t(startSec * kRate);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double s = std::sin(2 * kPi * f * t) + 0.5 * std::sin(2 * kPi * f * 1.5 * t) * std::exp(-t * 6);
        const double v = s * std::exp(-t * 3.5) * edgeEnvelope(t, length, 0.003, 0.1) * gain;
        tr.add(start + i, float(v), float(v));
    }
}

// A brass voice for the fanfare: bright sawtooth that swells in, with a gentle vibrato once held.
void brass(Track &tr, double startSec, double durSec, int note, double gain, double pan)
{
    const double f = midiFreq(note);
    const double release = 0.12;
    const double length = durSec + release;
    const size_t n = size_t(length * kRate);
    const size_t start = size_t(startSec * kRate);
    double gl, gr;
    panGains(pan, gl, gr);
    const int harmonics = std::min(14, int((kRate / 2.0) / f) - 1);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double vibrato = t > 0.3 ? 0.004 * std::sin(2 * kPi * 5.5 * (t - 0.3)) : 0.0;
        const double scoop = -0.015 * std::exp(-t * 40); // starts a little flat, like a player's lip
        phase += 2 * kPi * f * (1 + vibrato + scoop) / kRate;
        const double bright = 0.35 + 0.65 * std::min(1.0, t / 0.05);
        double s = 0;
        for (int h = 1; h <= harmonics; ++h)
            s += std::sin(phase * h) / h * std::pow(bright, h - 1);
        const double held = t < durSec ? 1.0 : std::max(0.0, 1.0 - (t - durSec) / release);
        const double v = s * edgeEnvelope(t, length, 0.025, 0.005) * held * gain;
        tr.add(start + i, float(v * gl), float(v * gr));
    }
}

// A ping-pong echo on a looping track, run until it has settled so that it is periodic too.
void echo(Track &tr, size_t delay, double feedback, double wet)
{
    const size_t n = tr.frames();
    std::vector<float> left(n), right(n);
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + n - delay % n) % n;
            const double dry = 0.5 * (tr.left[j] + tr.right[j]);
            left[i] = float(dry + feedback * right[j]);
            right[i] = float(feedback * left[j]);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        tr.left[i] += float(wet * left[i]);
        tr.right[i] += float(wet * right[i]);
    }
}

void mixInto(Track &dst, const Track &src, double gain)
{
    for (size_t i = 0; i < dst.frames(); ++i) {
        dst.left[i] += float(src.left[i] * gain);
        dst.right[i] += float(src.right[i] * gain);
    }
}

// Brings the loudest sample to `peak` with a soft knee, so nothing clips.
std::vector<int16_t> finish(const Track &tr, double peak)
{
    double maxAbs = 1e-9;
    for (size_t i = 0; i < tr.frames(); ++i)
        maxAbs = std::max({maxAbs, double(std::fabs(tr.left[i])), double(std::fabs(tr.right[i]))});
    const double scale = peak / maxAbs;
    std::vector<int16_t> out(tr.frames() * 2);
    for (size_t i = 0; i < tr.frames(); ++i) {
        const double l = std::tanh(tr.left[i] * scale * 1.1) / std::tanh(1.1);
        const double r = std::tanh(tr.right[i] * scale * 1.1) / std::tanh(1.1);
        out[2 * i] = int16_t(std::lround(std::clamp(l, -1.0, 1.0) * 32767));
        out[2 * i + 1] = int16_t(std::lround(std::clamp(r, -1.0, 1.0) * 32767));
    }
    return out;
}

void put32(std::string &s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s += char((v >> (8 * i)) & 0xFF);
}
void put16(std::string &s, uint16_t v)
{
    s += char(v & 0xFF);
    s += char(v >> 8);
}

bool writeWav(const std::string &path, const std::vector<int16_t> &samples)
{
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::string h = "RIFF";
    put32(h, 36 + dataBytes);
    h += "WAVEfmt ";
    put32(h, 16);
    put16(h, 1); // PCM
    put16(h, 2);
    put32(h, kRate);
    put32(h, kRate * 4);
    put16(h, 4);
    put16(h, 16);
    h += "data";
    put32(h, dataBytes);
    std::ofstream f(path, std::ios::binary);
    f.write(h.data(), std::streamsize(h.size()));
    for (int16_t s : samples) {
        const char b[2] = {char(uint16_t(s) & 0xFF), char(uint16_t(s) >> 8)};
        f.write(b, 2);
    }
    return bool(f);
}

// Note names of the pieces, as MIDI numbers.
// clang-format off
enum : int { G2 = 43, A2 = 45, B2 = 47, C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57, B3 = 59,
             C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71,
             C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83, C6 = 84, D6 = 86 };
// clang-format on

struct Note
{
    double beat;
    double beats;
    int pitch;
};

// Eight bars at 126 beats a minute: one beat is exactly 21000 samples, so the loop ends on a bar
// line at a whole sample.
std::vector<int16_t> background()
{
    constexpr int kBeatFrames = 21000;
    constexpr int kBars = 8;
    const double beatSec = double(kBeatFrames) / kRate;
    Track lead1(size_t(kBars) * 4 * kBeatFrames, true);
    Track band(lead1.frames(), true);
    Noise noise;

    // clang-format off
    const std::vector<Note> melody = {  // one bar a line: C G Am F C G F G
        {0, .5, C5}, {.5, .5, E5}, {1, 1, G5}, {2, .5, E5}, {2.5, .5, G5}, {3, 1, C6},
        {4, 1, B5}, {5, .5, G5}, {5.5, .5, D5}, {6, 1.5, G5},
        {8, .5, A5}, {8.5, .5, G5}, {9, 1, E5}, {10, .5, C5}, {10.5, .5, E5}, {11, 1, A5},
        {12, .5, G5}, {12.5, .5, F5}, {13, 1, C5}, {14, 1, A4}, {15, 1, C5},
        {16, .5, E5}, {16.5, .5, G5}, {17, 1, C6}, {18, .5, B5}, {18.5, .5, C6}, {19, 1, G5},
        {20, 1, D6}, {21, .5, B5}, {21.5, .5, G5}, {22, 1, D5}, {23, 1, G5},
        {24, .5, A5}, {24.5, .5, C6}, {25, .5, A5}, {25.5, .5, F5}, {26, 1, C5}, {27, 1, F5},
        {28, 1.5, G5}, {29.5, .5, F5}, {30, .5, E5}, {30.5, .5, D5}, {31, .5, B4}, {31.5, .5, D5},
    };
    // clang-format on
    for (const Note &n : melody)
        lead(lead1, n.beat * beatSec, n.beats * beatSec * 0.92, n.pitch, 0.30, 0.0);
    echo(lead1, size_t(kBeatFrames * 3 / 4), 0.35, 0.35);

    struct Chord
    {
        int root;
        std::vector<int> triad;
    };
    const Chord C{C3, {C4, E4, G4}}, G{G2, {B3, D4, G4}}, Am{A2, {A3, C4, E4}}, F{F3 - 12, {A3, C4, F4}};
    const std::vector<Chord> bars = {C, G, Am, F, C, G, F, G};
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord &ch = bars[size_t(bar)];
        const double b0 = bar * 4.0;
        // Bass: root, a push into the third beat, the fifth, the octave.
        bass(band, b0 * beatSec, 1.4 * beatSec, ch.root, 0.55);
        bass(band, (b0 + 1.5) * beatSec, 0.45 * beatSec, ch.root, 0.45);
        bass(band, (b0 + 2) * beatSec, 0.9 * beatSec, ch.root + 7, 0.5);
        bass(band, (b0 + 3) * beatSec, 0.9 * beatSec, ch.root + 12, 0.45);
        // Chords on the off-beats give the bounce.
        for (double off : {0.5, 1.5, 2.5, 3.5})
            stab(band, (b0 + off) * beatSec, 0.35 * beatSec, ch.triad, 0.16, bar % 2 ? -0.35 : 0.35);
        // Drums.
        kick(band, b0 * beatSec, 0.9);
        kick(band, (b0 + 2) * beatSec, 0.9);
        if (bar % 2 == 1)
            kick(band, (b0 + 2.5) * beatSec, 0.6);
        snare(band, noise, (b0 + 1) * beatSec, 0.45);
        if (bar == kBars - 1) {
            for (double fill : {3.0, 3.25, 3.5, 3.75})
                snare(band, noise, (b0 + fill) * beatSec, 0.25 + 0.08 * (fill - 3.0) * 4);
        } else {
            snare(band, noise, (b0 + 3) * beatSec, 0.45);
        }
        for (int e = 0; e < 8; ++e)
            metal(band, noise, (b0 + e * 0.5) * beatSec, 0.08, 60, e % 2 ? 0.10 : 0.16, 0.4);
    }
    // A cymbal where the loop begins again; its ring carries over the bar line.
    metal(band, noise, 0, 1.6, 2.8, 0.22, -0.3);

    mixInto(band, lead1, 1.0);
    return finish(band, 0.78);
}

// About three seconds: three quick pick-up notes, a rising call and a held major chord over a
// drum roll and a cymbal, dying away to silence.
std::vector<int16_t> fanfare()
{
    const double total = 3.4;
    Track tr(size_t(total * kRate), false);
    Noise noise;
    // clang-format off
    const std::vector<Note> call = {  // start and length in seconds
        {0.00, 0.11, G4}, {0.14, 0.11, G4}, {0.28, 0.11, G4}, {0.42, 0.32, C5},
        {0.78, 0.14, G4}, {0.95, 0.11, C5}, {1.08, 0.11, E5}, {1.22, 1.45, G5},
    };
    // clang-format on
    for (const Note &n : call)
        brass(tr, n.beat, n.beats, n.pitch, 0.32, 0.1);
    for (int p : {C4, E4, G4, C5})
        brass(tr, 1.22, 1.45, p, 0.16, p == E4 ? -0.4 : (p == G4 ? 0.4 : 0.0));
    brass(tr, 1.22, 1.45, C3, 0.22, 0.0);
    timpani(tr, 0.0, G2, 0.7);
    timpani(tr, 0.42, C3, 0.7);
    timpani(tr, 1.22, C3, 0.9);
    // Snare roll swelling into the chord.
    for (double t = 0.80; t < 1.2; t += 0.035)
        snare(tr, noise, t, 0.08 + 0.35 * (t - 0.8) / 0.4, -0.2);
    metal(tr, noise, 1.22, 2.1, 1.8, 0.35, -0.25);

    // The last moments fade to true silence, so the end never clicks.
    const size_t fadeFrames = size_t(0.25 * kRate);
    for (size_t i = 0; i < fadeFrames; ++i) {
        const size_t at = tr.frames() - fadeFrames + i;
        const float g = float(1.0 - double(i + 1) / fadeFrames);
        tr.left[at] *= g;
        tr.right[at] *= g;
    }
    return finish(tr, 0.85);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sounds OUTPUT_DIR\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    if (!writeWav(dir + "bk.wav", background()) || !writeWav(dir + "ok.wav", fanfare())) {
        std::fprintf(stderr, "sounds: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
