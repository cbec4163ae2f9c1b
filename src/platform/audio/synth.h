// A small synthesiser of our own: every sound is a list of voices (an oscillator
// or filtered noise with a pitch sweep and an envelope) mixed into mono 16-bit.
// The game writes its sounds as such lists.
#pragma once
#include <cstdint>
#include <vector>

namespace zv::synth {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Voice {
  Wave wave = Wave::Sine;
  float start = 0;     // seconds into the clip
  float length = 0.1f;
  float freqFrom = 440, freqTo = 440;  // exponential sweep over the length
  float gain = 1;
  float attack = 0.005f;  // linear rise
  float decay = 0;        // exponential fall per second after the attack (0 = none)
  float release = 0.01f;  // linear fade at the end
  float duty = 0.5f;      // square waves
  float vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the frequency
  float lowpassFrom = 0, lowpassTo = 0;   // Hz, swept; 0 = no filter
  float highpass = 0;                     // Hz; 0 = no filter

  // Chainable setters keep the recipe table readable.
  Voice& Gain(float g) { gain = g; return *this; }
  Voice& Attack(float s) { attack = s; return *this; }
  Voice& Decay(float perSecond) { decay = perSecond; return *this; }
  Voice& Release(float s) { release = s; return *this; }
  Voice& Duty(float d) { duty = d; return *this; }
  Voice& Vibrato(float hz, float depth) { vibratoHz = hz; vibratoDepth = depth; return *this; }
  Voice& Lowpass(float from, float to) { lowpassFrom = from; lowpassTo = to; return *this; }
  Voice& Highpass(float hz) { highpass = hz; return *this; }
};

inline Voice Tone(Wave wave, float start, float length, float freqFrom, float freqTo = 0) {
  Voice v;
  v.wave = wave;
  v.start = start;
  v.length = length;
  v.freqFrom = freqFrom;
  v.freqTo = freqTo > 0 ? freqTo : freqFrom;
  return v;
}
inline Voice Noise(float start, float length) { return Tone(Wave::Noise, start, length, 1); }

// Mixes voices into a clip normalised to `peak` (0..1). With `loopSeconds` > 0 the
// clip is exactly that long and voices running past its end wrap to its start.
std::vector<int16_t> Render(const std::vector<Voice>& voices, float peak, float loopSeconds = 0);

}  // namespace zv::synth
