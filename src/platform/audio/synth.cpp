// The synthesiser's mixer: oscillators, seeded noise, one-pole filters and
// envelopes rendered voice by voice into a float buffer, then normalised.
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace zv::synth {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Expects phase within [0, 1). The results stay between -1 and 1, so the voices' gains compare
// directly across wave shapes. The triangle starts at +1, reaches -1 at phase 0.5 and climbs back.
// Only the noise wave touches the noise state, which the caller must keep between samples.
float Oscillate(Wave wave, float phase, float duty, uint32_t& noise) {
  switch (wave) {
    case Wave::Sine: return std::sin(phase * kTwoPi);
    case Wave::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Wave::Square: return phase < duty ? 1.0f : -1.0f;
    case Wave::Saw: return 2.0f * phase - 1.0f;
    case Wave::Noise:
      noise = noise * 1664525u + 1013904223u;  // fixed seed per voice: the same clip every run
      // The shift keeps the upper 24 bits, 0 to 16777215, and the division and offset map them to
      // -1 up to just under 1.
      return static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
  }
  return 0;
}

// Gives the share of the remaining distance that a one-pole filter covers in one sample; higher
// cutoffs approach 1, where the input passes unfiltered.
float FilterCoefficient(float hz) { return std::min(1.0f, 1.0f - std::exp(-kTwoPi * hz / kSampleRate)); }

}  // namespace

std::vector<int16_t> Render(const std::vector<Voice>& voices, float peak, float loopSeconds) {
  float end = loopSeconds;
  if (end <= 0)
    for (const Voice& v : voices) end = std::max(end, v.start + v.length);
  size_t total = static_cast<size_t>(std::lround(end * kSampleRate));
  std::vector<float> mix(total, 0.0f);
  uint32_t seed = 12345;
  for (const Voice& v : voices) {
    uint32_t noise = seed;
    // Advances for every voice, noise or not, so inserting or reordering voices changes the noise
    // heard in the later ones.
    seed = seed * 747796405u + 2891336453u;
    size_t first = static_cast<size_t>(std::lround(v.start * kSampleRate));
    size_t count = static_cast<size_t>(std::lround(v.length * kSampleRate));
    float phase = 0, low = 0, high = 0;
    // Exponential sweep and linear cutoff sweep, stepped per sample.
    float freqStep = count > 1 ? std::pow(v.freqTo / v.freqFrom, 1.0f / static_cast<float>(count - 1)) : 1.0f;
    float freqNow = v.freqFrom;
    bool sweepCutoff = v.lowpassFrom != v.lowpassTo;
    float lowK = v.lowpassFrom > 0 ? FilterCoefficient(v.lowpassFrom) : 0.0f;
    float decayPerSample = v.decay > 0 ? std::exp(-v.decay / kSampleRate) : 1.0f;
    float decayed = 1.0f;
    float highK = v.highpass > 0 ? FilterCoefficient(v.highpass) : 0.0f;
    for (size_t i = 0; i < count; ++i) {
      float t = static_cast<float>(i) / kSampleRate;
      float u = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
      float freq = freqNow;
      freqNow *= freqStep;
      if (v.vibratoDepth > 0) freq *= 1.0f + v.vibratoDepth * std::sin(kTwoPi * v.vibratoHz * t);
      phase += freq / kSampleRate;
      // Keeps only the fraction of a cycle, which Oscillate needs and which stops precision fading
      // in long voices.
      phase -= std::floor(phase);
      float s = Oscillate(v.wave, phase, v.duty, noise);
      if (v.lowpassFrom > 0) {
        // Refreshing the coefficient every 64 samples, about 689 times a second, avoids an
        // exponential per sample.
        if (sweepCutoff && (i & 63) == 0) lowK = FilterCoefficient(v.lowpassFrom + (v.lowpassTo - v.lowpassFrom) * u);
        low += lowK * (s - low);
        s = low;
      }
      if (highK > 0) {
        high += highK * (s - high);
        // Subtracting the low part leaves the highs.
        s -= high;
      }
      float env = v.attack > 0 ? std::min(1.0f, t / v.attack) : 1.0f;
      if (t > v.attack) decayed *= decayPerSample;
      float left = v.length - t;
      if (v.release > 0 && left < v.release) env *= std::max(0.0f, left / v.release);
      size_t at = first + i;
      // Start and length are rounded separately, so an unlooped voice can overshoot the buffer
      // slightly and is cut there.
      if (at >= total) {
        if (loopSeconds <= 0) break;
        at %= total;
      }
      mix[at] += s * env * decayed * v.gain;
    }
  }
  float loudest = 0;
  for (float s : mix) loudest = std::max(loudest, std::fabs(s));
  // A silent mix gets scale 0 instead of a division by zero.
  float scale = loudest > 0 ? peak * 32767.0f / loudest : 0.0f;
  std::vector<int16_t> out(total);
  for (size_t i = 0; i < total; ++i) out[i] = static_cast<int16_t>(std::lround(mix[i] * scale));
  return out;
}

}  // namespace zv::synth
