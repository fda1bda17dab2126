// xiyou-synth: renders one piece of our note text (assets/audio/*.txt) into a
// 16-bit mono WAV file, which the build then encodes to Ogg Vorbis.
//
//   xiyou-synth IN.txt OUT.wav
//
// The text, one statement a line (`#` at a line's start or after a space
// starts a comment):
//   tempo 88              beats a minute
//   rate 22050            samples a second (default 22050)
//   loop 32               the piece is 32 beats long and loops: what rings on
//                         past its end is added to its start, so the loop joins
//                         without a click
//   length 2              or: a one-shot sound of 2 beats (its ringing kept)
//   gain 0.9              the peak the whole piece is scaled to (default 0.9)
//   reverb 0.25           how much hall is mixed in (default 0.2)
//   voice NAME INSTR VOL  a voice playing instrument INSTR at volume VOL
//   NAME: NOTE/BEATS ...  the voice's notes, one after the other (several lines
//                         go on from each other)
// A note is a pitch (C4, D#5, Bb3; A4 = 440 Hz), `r` for a rest or, for the
// drum voice, a drum (bd big drum, sd small drum, wb woodblock, gong, cym
// cymbals, clap); `/BEATS` its length (default 1) and `@VEL` its loudness
// (0..1, default 0.8). Instruments: zheng and pipa (plucked strings), dizi and
// xiao (flutes), bell, drum, noise (a breath or swish over the note's length).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Voice {
    std::string instr;
    double volume = 0.5;
    double at = 0;  // beats placed so far
};

struct Piece {
    double tempo = 90;
    int rate = 22050;
    double loopBeats = 0;
    double lengthBeats = 0;
    double gain = 0.9;
    double reverb = 0.2;
};

std::mt19937 rng(20240611);  // fixed: the same text renders the same file
double noise() { return std::uniform_real_distribution<double>(-1, 1)(rng); }

bool fail(const std::string& file, int line, const std::string& what) {
    std::cerr << file << ":" << line << ": " << what << "\n";
    return false;
}

// The frequency of a pitch name, or a negative number when it is none.
double pitchHz(const std::string& name) {
    static const std::map<char, int> steps{{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                           {'G', -2}, {'A', 0},  {'B', 2}};
    if (name.size() < 2 || !steps.count(name[0])) return -1;
    int semis = steps.at(name[0]);
    std::size_t i = 1;
    if (name[i] == '#')
        semis += 1, ++i;
    else if (name[i] == 'b')
        semis -= 1, ++i;
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return -1;
    const int octave = name[i] - '0';
    return 440.0 * std::pow(2.0, (semis + (octave - 4) * 12) / 12.0);
}

// --- instruments: each adds one note into `out` from sample `start` ---

void pluck(std::vector<double>& out, std::size_t start, double hz, double seconds, double vel,
           int rate, double decay, double bright) {
    // Karplus-Strong: a burst of noise in a delay line, averaged as it goes round.
    const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(rate / hz));
    std::vector<double> line(period);
    for (auto& v : line) v = noise();
    double lp = 0;
    for (auto& v : line) {  // a softer pick for a darker string
        lp += (v - lp) * bright;
        v = lp;
    }
    const double ring = std::min(seconds + decay, decay * 2.5);
    const std::size_t n = static_cast<std::size_t>(ring * rate);
    // The loss per round that makes the string fade by 60 dB over `decay`.
    const double loss = std::pow(0.001, 1.0 / (decay * hz));
    const std::size_t damp = static_cast<std::size_t>((seconds + 0.05) * rate);
    std::size_t k = 0;
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const double a = line[k];
        const double b = line[(k + 1) % period];
        double next = 0.5 * (a + b) * loss;
        if (i > damp) next *= 0.995;  // the finger stops the string after the note
        line[k] = next;
        k = (k + 1) % period;
        const double attack = std::min(1.0, static_cast<double>(i) / (0.002 * rate));
        out[start + i] += a * vel * attack;
    }
}

void flute(std::vector<double>& out, std::size_t start, double hz, double seconds, double vel,
           int rate, double airy, double overtone) {
    const double release = 0.09;
    const std::size_t n = static_cast<std::size_t>((seconds + release) * rate);
    double phase = 0;
    double breath = 0;
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double env = std::min(1.0, t / 0.05);
        if (t > seconds) env *= std::max(0.0, 1 - (t - seconds) / release);
        const double vib =
            t > 0.18 ? 0.006 * std::sin(2 * kPi * 5.2 * t) * std::min(1.0, (t - 0.18) / 0.3) : 0;
        phase += 2 * kPi * hz * (1 + vib) / rate;
        breath += (noise() - breath) * 0.15;
        const double tone = std::sin(phase) + overtone * std::sin(2 * phase) +
                            overtone * 0.35 * std::sin(3 * phase);
        // A chiff at the start, then a thread of breath under the tone.
        const double chiff = std::exp(-t / 0.03) * 0.6;
        out[start + i] += vel * env * (0.55 * tone + (airy + chiff) * breath);
    }
}

void bell(std::vector<double>& out, std::size_t start, double hz, double vel, int rate) {
    const double decay = 1.6;
    const std::size_t n = static_cast<std::size_t>(decay * 2 * rate);
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double index = 2.2 * std::exp(-t / 0.25);
        const double env = std::exp(-t / (decay / 3)) * std::min(1.0, t / 0.002);
        out[start + i] +=
            vel * 0.5 * env * std::sin(2 * kPi * hz * t + index * std::sin(2 * kPi * hz * 3.5 * t));
    }
}

void drum(std::vector<double>& out, std::size_t start, const std::string& kind, double vel,
          int rate) {
    double seconds = 0.4;
    if (kind == "gong") seconds = 3.5;
    if (kind == "cym") seconds = 1.4;
    const std::size_t n = static_cast<std::size_t>(seconds * rate);
    double lp = 0, hp = 0, prev = 0, phase = 0;
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double r = noise();
        double v = 0;
        if (kind == "bd") {  // a big barrel drum: a falling thump
            phase += 2 * kPi * (55 + 60 * std::exp(-t / 0.05)) / rate;
            lp += (r - lp) * 0.05;
            v = std::sin(phase) * std::exp(-t / 0.22) + lp * std::exp(-t / 0.03);
        } else if (kind == "sd") {  // a small high drum
            phase += 2 * kPi * (190 + 80 * std::exp(-t / 0.02)) / rate;
            lp += (r - lp) * 0.4;
            v = 0.6 * std::sin(phase) * std::exp(-t / 0.09) + 0.5 * lp * std::exp(-t / 0.06);
        } else if (kind == "wb") {  // the woodblock of the opera band
            phase += 2 * kPi * 1150 / rate;
            v = std::sin(phase) * std::exp(-t / 0.025) + 0.2 * r * std::exp(-t / 0.004);
        } else if (kind == "clap") {
            hp = r - prev;
            prev = r;
            v = hp * std::exp(-t / 0.05) * 0.6;
        } else if (kind == "cym") {  // small cymbals: bright noise, shimmering
            hp = 0.7 * (hp + r - prev);
            prev = r;
            v = 0.5 * hp * std::exp(-t / 0.35) * (1 + 0.3 * std::sin(2 * kPi * 7 * t));
        } else if (kind == "gong") {  // inharmonic partials, the pitch sagging a little
            const double sag = 1 - 0.03 * std::min(1.0, t / 0.6);
            const double f = 110 * sag;
            v = (std::sin(2 * kPi * f * t) + 0.6 * std::sin(2 * kPi * f * 1.48 * t) +
                 0.45 * std::sin(2 * kPi * f * 2.31 * t) + 0.3 * std::sin(2 * kPi * f * 3.1 * t)) *
                    std::exp(-t / 1.2) * std::min(1.0, t / 0.01) * 0.45 +
                0.15 * r * std::exp(-t / 0.05);
        }
        out[start + i] += vel * v;
    }
}

void swish(std::vector<double>& out, std::size_t start, double seconds, double vel, int rate,
           double hz) {
    const std::size_t n = static_cast<std::size_t>(seconds * rate);
    double lp = 0, band = 0;
    const double k = std::clamp(hz / rate * 6, 0.01, 0.9);
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        lp += (noise() - lp) * k;
        band += (lp - band) * 0.5 * k;
        const double env = std::sin(kPi * x) * std::sin(kPi * x);
        out[start + i] += vel * 1.6 * (lp - band) * env;
    }
}

void play(std::vector<double>& out, const Voice& v, const std::string& note, double beatSeconds,
          double beats, double vel, int rate, std::size_t start) {
    const double seconds = beats * beatSeconds;
    const double a = vel * v.volume;
    if (v.instr == "drum") return drum(out, start, note, a, rate);
    const double hz = pitchHz(note);
    if (v.instr == "noise") return swish(out, start, seconds, a, rate, hz > 0 ? hz : 1000);
    if (v.instr == "zheng") return pluck(out, start, hz, seconds, a, rate, 1.6, 0.6);
    if (v.instr == "pipa") return pluck(out, start, hz, seconds, a, rate, 0.55, 0.9);
    if (v.instr == "dizi") return flute(out, start, hz, seconds, a, rate, 0.12, 0.35);
    if (v.instr == "xiao") return flute(out, start, hz, seconds, a, rate, 0.2, 0.12);
    if (v.instr == "bell") return bell(out, start, hz, a, rate);
}

// A small hall: four combs in parallel, two all-passes after them.
void addReverb(std::vector<double>& out, int rate, double wet) {
    if (wet <= 0) return;
    const double scale = rate / 44100.0;
    const int combs[4] = {1557, 1617, 1491, 1422};
    const int passes[2] = {225, 556};
    std::vector<double> sum(out.size(), 0);
    for (int c : combs) {
        const std::size_t d = static_cast<std::size_t>(c * scale);
        std::vector<double> buf(d, 0);
        double lp = 0;
        std::size_t k = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double y = buf[k];
            lp = y * 0.7 + lp * 0.3;
            buf[k] = out[i] + lp * 0.82;
            k = (k + 1) % d;
            sum[i] += y * 0.25;
        }
    }
    for (int p : passes) {
        const std::size_t d = static_cast<std::size_t>(p * scale);
        std::vector<double> buf(d, 0);
        std::size_t k = 0;
        for (double& s : sum) {
            const double y = buf[k];
            buf[k] = s + y * 0.5;
            s = y - s * 0.5;
            k = (k + 1) % d;
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += wet * sum[i];
}

bool writeWav(const std::string& path, const std::vector<double>& samples, int rate) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (double s : samples) {
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767));
        f.write(reinterpret_cast<const char*>(&v), 2);
    }
    return static_cast<bool>(f);
}

struct Event {
    std::string voice;
    std::string note;
    double at, beats, vel;
};

bool parse(const std::string& file, Piece& piece, std::map<std::string, Voice>& voices,
           std::vector<Event>& events) {
    std::ifstream in(file);
    if (!in) return fail(file, 0, "cannot be read");
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // `#` at the start of a line or after a space starts a comment (C#4 is a note).
        std::size_t hash = raw.rfind('#', 0) == 0 ? 0 : raw.find(" #");
        const std::string line = raw.substr(0, hash);
        std::istringstream ls(line);
        std::string head;
        if (!(ls >> head)) continue;
        if (head.back() == ':') {
            const std::string name = head.substr(0, head.size() - 1);
            auto it = voices.find(name);
            if (it == voices.end()) return fail(file, lineNo, "no voice named " + name);
            std::string tok;
            while (ls >> tok) {
                Event e{name, tok, it->second.at, 1, 0.8};
                const auto at = tok.find('@');
                if (at != std::string::npos) {
                    e.vel = std::atof(tok.c_str() + at + 1);
                    tok = tok.substr(0, at);
                }
                const auto slash = tok.find('/');
                if (slash != std::string::npos) {
                    e.beats = std::atof(tok.c_str() + slash + 1);
                    tok = tok.substr(0, slash);
                }
                e.note = tok;
                if (e.beats <= 0) return fail(file, lineNo, "a note needs a length: " + tok);
                const bool drumVoice = it->second.instr == "drum";
                static const std::vector<std::string> drums{"bd",   "sd",  "wb",
                                                            "gong", "cym", "clap"};
                const bool known =
                    tok == "r" || (drumVoice ? std::count(drums.begin(), drums.end(), tok) > 0
                                             : pitchHz(tok) > 0);
                if (!known) return fail(file, lineNo, "not a note: " + tok);
                it->second.at += e.beats;
                if (tok != "r") events.push_back(e);
            }
            continue;
        }
        if (head == "voice") {
            std::string name, instr;
            double vol = 0.5;
            if (!(ls >> name >> instr >> vol)) return fail(file, lineNo, "voice NAME INSTR VOLUME");
            static const std::vector<std::string> kinds{"zheng", "pipa", "dizi", "xiao",
                                                        "bell",  "drum", "noise"};
            if (!std::count(kinds.begin(), kinds.end(), instr))
                return fail(file, lineNo, "no instrument " + instr);
            voices[name] = Voice{instr, vol, 0};
            continue;
        }
        double value = 0;
        if (!(ls >> value)) return fail(file, lineNo, head + " needs a number");
        if (head == "tempo" && value > 0)
            piece.tempo = value;
        else if (head == "rate" && value >= 8000)
            piece.rate = static_cast<int>(value);
        else if (head == "loop" && value > 0)
            piece.loopBeats = value;
        else if (head == "length" && value > 0)
            piece.lengthBeats = value;
        else if (head == "gain" && value > 0)
            piece.gain = value;
        else if (head == "reverb" && value >= 0)
            piece.reverb = value;
        else
            return fail(file, lineNo, "unknown or bad statement " + head);
    }
    if (piece.loopBeats <= 0 && piece.lengthBeats <= 0)
        return fail(file, lineNo, "the piece needs `loop BEATS` or `length BEATS`");
    for (const auto& [name, v] : voices) {
        if (piece.loopBeats > 0 && std::abs(v.at - piece.loopBeats) > 1e-6 && v.at > 0) {
            return fail(file, lineNo,
                        "voice " + name + " lasts " + std::to_string(v.at) + " beats, the loop " +
                            std::to_string(piece.loopBeats));
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: xiyou-synth IN.txt OUT.wav\n";
        return 2;
    }
    Piece piece;
    std::map<std::string, Voice> voices;
    std::vector<Event> events;
    if (!parse(argv[1], piece, voices, events)) return 1;
    const double beat = 60.0 / piece.tempo;
    const bool loops = piece.loopBeats > 0;
    const double bodySeconds = (loops ? piece.loopBeats : piece.lengthBeats) * beat;
    const double tailSeconds = 4.0;
    const auto body = static_cast<std::size_t>(std::lround(bodySeconds * piece.rate));
    std::vector<double> out(body + static_cast<std::size_t>(tailSeconds * piece.rate), 0);
    for (const Event& e : events) {
        const auto start = static_cast<std::size_t>(std::lround(e.at * beat * piece.rate));
        play(out, voices.at(e.voice), e.note, beat, e.beats, e.vel, piece.rate, start);
    }
    addReverb(out, piece.rate, piece.reverb);
    if (loops) {
        // What rings past the end belongs to the start of the next time round.
        for (std::size_t i = body; i < out.size(); ++i) out[(i - body) % body] += out[i];
        out.resize(body);
    } else {
        // A one-shot keeps its ringing, cut where it has died away.
        std::size_t end = out.size();
        while (end > body && std::abs(out[end - 1]) < 1e-4) --end;
        out.resize(end);
        const std::size_t fade = std::min<std::size_t>(out.size(), piece.rate / 50);
        for (std::size_t i = 0; i < fade; ++i)
            out[out.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    }
    double peak = 1e-9;
    for (double s : out) peak = std::max(peak, std::abs(s));
    for (double& s : out) s *= piece.gain / peak;
    if (!writeWav(argv[2], out, piece.rate)) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
