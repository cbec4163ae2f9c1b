// The recipe table: every clip the game asks for by name, as synthesiser voices,
// and the two music loops written as patterns (bass, chords, lead, drums).
#include "art/sounds.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "platform/audio/synth.h"

namespace art {

namespace {

using namespace zv::synth;
using W = Wave;

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float Note(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

// One line of the table. It stores a function rather than finished voices, so building the table
// costs little; RenderClip calls the function when a clip is really made.
struct Recipe {
  const char* name;
  // Handed to Render together with the voices. The music loops use 0.45, the effects 0.55 to 0.9.
  float peak;
  std::function<std::vector<Voice>()> voices;
};

// ---- music -------------------------------------------------------------------

struct Song {
  // Quarter notes per minute. It is a divisor in Music and MusicLength, so it must be above zero.
  float bpm;
  int rootOctave;          // MIDI note of the key's root in the bass
  // Added to rootOctave. In kRunSong a root of 36 and a chord of 9 put the second bar on note 45.
  int chords[8];           // one chord root per bar, in semitones above the key
  // Picks the third of the off-beat stabs: 3 semitones when true, 4 when false. The bass plays
  // only roots and fifths, so it does not depend on this.
  bool minor[8];
  // 32 eighths fill four bars, so Music plays the pattern twice in its eight. Degrees index the
  // ten-entry scale in Music: 9 is the highest that may be written here, and a negative value is a
  // rest.
  int lead[32];            // one lead note per eighth of a bar pair: scale degree, -1 = rest
  Wave leadWave;
  float leadGain;
};

// Writes eight bars of four beats on one timeline in seconds that starts at zero. Bass, chords and
// drums are added bar by bar, then the lead in a second pass. MusicLength repeats the same bar and
// beat counts, so the two must change together.
std::vector<Voice> Music(const Song& song) {
  std::vector<Voice> v;
  // Seconds per beat: 0.5 at 120 BPM, which makes an eighth 0.25 s and a bar 2 s.
  float beat = 60.0f / song.bpm;
  // Semitones of the major scale above the key. Entry 7 is the octave (12), and entries 8 and 9
  // carry on into the next one.
  const int major[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16};
  for (int bar = 0; bar < 8; ++bar) {
    // Start of the bar in seconds; at 120 BPM bar 3 begins at 3 * 4 * 0.5 = 6 s.
    float t0 = static_cast<float>(bar) * 4 * beat;
    int root = song.rootOctave + song.chords[bar];
    // Semitones from the chord's root to its third.
    int third = song.minor[bar] ? 3 : 4;
    // Bass: root and fifth in eighths.
    for (int e = 0; e < 8; ++e) {
      // Eighths 3 and 7 take the fifth and eighth 6 jumps an octave. From a root of 36 the bar
      // runs 36, 36, 36, 43, 36, 36, 48, 43.
      int n = root + ((e % 4 == 3) ? 7 : 0) + ((e == 6) ? 12 : 0);
      // The tone gets nine tenths of its eighth, 0.225 s of 0.25 s at 120 BPM, so that repeated
      // roots are struck separately instead of running together.
      v.push_back(Tone(W::Saw, t0 + e * beat / 2, beat / 2 * 0.9f, Note(n)).Gain(0.32f).Lowpass(700, 500).Decay(4));
    }
    // Chords: off-beat stabs of the triad an octave and a fifth above the bass.
    for (int b = 0; b < 4; ++b)
      for (int k : {0, third, 7}) {
        // The added half beat moves the stab between two kicks. With a root of 36 and a major
        // chord the three notes are 48, 52 and 55.
        v.push_back(Tone(W::Square, t0 + b * beat + beat / 2, beat * 0.35f, Note(root + 12 + k))
                        .Gain(0.07f).Duty(0.3f).Lowpass(2500, 1500).Decay(6));
      }
    // Drums: kick on every beat, snare on 2 and 4, hats on eighths.
    for (int b = 0; b < 4; ++b) {
      float t = t0 + b * beat;
      v.push_back(Tone(W::Sine, t, 0.16f, 140, 45).Gain(0.7f).Decay(14).Release(0.02f));
      // b counts from zero, so the odd values are the second and fourth beats.
      if (b % 2 == 1) v.push_back(Noise(t, 0.14f).Gain(0.3f).Lowpass(6000, 3000).Highpass(900).Decay(22));
      // Two hats per beat, one on it and one half a beat later, give eight in the bar.
      for (int h = 0; h < 2; ++h) v.push_back(Noise(t + h * beat / 2, 0.04f).Gain(0.1f).Highpass(7000).Decay(60));
    }
  }
  // Lead: a 16-step melody per two bars over the chord of its bar.
  for (int step = 0; step < 64; ++step) {
    // Steps 32 to 63 repeat the pattern over bars 4 to 7. Both songs also repeat their chords
    // after four bars, so the second pass meets the same harmony; a song with eight different
    // chords would not have that.
    int degree = song.lead[step % 32];
    // A rest adds no voice. It must be skipped before the degree is used as an index below.
    if (degree < 0) continue;
    // Eight eighths to a bar, so steps 8 to 15 belong to bar 1.
    int bar = step / 8;
    float t = static_cast<float>(step) * beat / 2;
    // The lead sits two octaves above the bass root. Over chords 7 or more semitones up, the three
    // lowest degrees are raised an octave to stay near the chord. In kRunSong step 10 has degree 0
    // in bar 1, whose chord is 9, so it plays 36 + 24 + 0 + 12 = 72 instead of 60.
    int n = song.rootOctave + 24 + major[degree] + ((song.chords[bar] >= 7 && degree < 3) ? 12 : 0);
    v.push_back(Tone(song.leadWave, t, beat * 0.45f, Note(n)).Gain(song.leadGain).Duty(0.25f).Vibrato(5.5f, 0.006f)
                    .Decay(3).Lowpass(4000, 3000));
  }
  // The list is not in time order, because the lead voices follow those of all eight bars; a
  // voice's place in the loop comes from its start time alone.
  return v;
}

// Eight bars of four beats in seconds: 16 s at 120 BPM, about 13.7 s at 140. RenderClip passes
// this to Render as the loop length, so it must equal the span that Music fills.
float MusicLength(const Song& song) { return 8 * 4 * 60.0f / song.bpm; }

// Run loop: C, A minor, F, G twice; a relaxed 120 BPM.
const Song kRunSong{120, 36, {0, 9, 5, 7, 0, 9, 5, 7}, {false, true, false, false, false, true, false, false},
                    {4, -1, 4, 5, 7, -1, 5, 4, 2, -1, 0, 2, 4, -1, -1, -1,
                     5, -1, 5, 4, 5, 7, 9, -1, 7, 5, 4, 2, 4, -1, -1, -1},
                    W::Square, 0.16f};
// Bonus road: brighter (D major, an octave-higher lead on a saw) and faster.
const Song kBonusSong{140, 38, {0, 7, 9, 5, 0, 7, 9, 5}, {false, false, true, false, false, false, true, false},
                      {7, 9, 7, 4, 7, 9, 7, 4, 5, 7, 9, 7, 5, 4, 2, -1,
                       4, 5, 7, 9, 7, 5, 4, 5, 7, -1, 9, -1, 7, -1, -1, -1},
                      W::Saw, 0.13f};

// ---- effects -----------------------------------------------------------------

// Short random-looking glass pings: fixed pitches so every run sounds the same.
std::vector<Voice> Glass() {
  // The noise burst at time zero is the break itself; the pings below are the falling pieces.
  std::vector<Voice> v{Noise(0, 0.12f).Gain(0.8f).Highpass(2500).Decay(30)};
  // Pairs of start time in seconds and frequency in hertz. The gaps widen from 0.02 s to 0.05 s,
  // so the pieces thin out.
  const float pings[][2] = {{0.00f, 3951}, {0.02f, 5274}, {0.05f, 4186}, {0.08f, 6272},
                            {0.11f, 3520}, {0.15f, 4699}, {0.19f, 5588}, {0.24f, 4435}};
  // A ping lasts 0.18 s, longer than the gaps between starts, so neighbours overlap; the last one
  // runs from 0.24 s to 0.42 s.
  for (const auto& p : pings) v.push_back(Tone(W::Sine, p[0], 0.18f, p[1]).Gain(0.3f).Attack(0.001f).Decay(25));
  return v;
}

// Notes are MIDI numbers, and note i starts at i * step seconds. The length is independent of the
// step, so a longer length makes notes overlap: audioTapPlay starts notes at 0, 0.07 and 0.14 s
// that last 0.14 s. An empty list gives no voices.
std::vector<Voice> Arpeggio(const std::vector<int>& notes, float step, float length, Wave wave, float gain) {
  std::vector<Voice> v;
  for (size_t i = 0; i < notes.size(); ++i)
    v.push_back(Tone(wave, static_cast<float>(i) * step, length, Note(notes[i])).Gain(gain).Decay(8));
  return v;
}

// Puts two voice lists into one clip without shifting times, so both count from the same zero. A
// part that should follow must carry its own start: the held chord of audioHighScore starts at
// 0.36 s, after four notes 0.09 s apart.
std::vector<Voice> Join(std::vector<Voice> a, const std::vector<Voice>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A two-syllable "hey-yo": a buzzy voice through a vowel-like filter, pitched
// and paced per character so each greets in its own voice.
std::vector<Voice> HeroVoice(int index) {
  // Pitch rises 12 percent per index: 150 Hz for index 0, 168 Hz for 1 and about 296 Hz for 6.
  const float pitch = 150.0f * std::pow(1.12f, static_cast<float>(index));
  // Start of the second syllable: 0.13, 0.145 or 0.16 s, repeating after three characters. Even
  // the shortest leaves a little room after the first syllable, which lasts 0.12 s.
  const float gap = 0.13f + 0.015f * static_cast<float>(index % 3);
  // The first voice is the rising syllable, the second the falling one. The sine doubles the
  // second an octave up, since its factors 2.4 and 1.8 are twice 1.2 and 0.9; change them
  // together.
  return {Tone(W::Saw, 0, 0.12f, pitch, pitch * 1.35f).Gain(0.6f).Lowpass(900, 2200).Vibrato(6, 0.02f).Attack(0.01f),
          Tone(W::Saw, gap, 0.22f, pitch * 1.2f, pitch * 0.9f).Gain(0.6f).Lowpass(2000, 700).Vibrato(6, 0.03f)
              .Attack(0.01f).Release(0.08f),
          Tone(W::Sine, gap, 0.2f, pitch * 2.4f, pitch * 1.8f).Gain(0.2f).Release(0.08f)};
}

// Built on the first call and constant from then on, so the pointers Find returns into it stay
// valid. Names should be unique, because Find stops at the first match and a later duplicate would
// not be reached.
const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes{
      // Interface
      {"audioButton", 0.7f, [] { return std::vector<Voice>{
           Tone(W::Square, 0, 0.035f, 1500, 900).Attack(0.001f).Decay(60).Lowpass(5000, 3000),
           Tone(W::Sine, 0, 0.02f, 2800).Gain(0.5f).Attack(0.0005f).Decay(120)}; }},
      {"audioTapPlay", 0.8f, [] { return Join(Arpeggio({72, 79, 84}, 0.07f, 0.14f, W::Triangle, 1.0f),
           {Tone(W::Square, 0, 0.25f, Note(60), Note(72)).Gain(0.25f).Duty(0.25f).Decay(6)}); }},
      {"audioOpenBox", 0.8f, [] { return Join({Noise(0, 0.25f).Gain(0.6f).Lowpass(300, 3000).Decay(6)},
           Arpeggio({76, 79, 83, 88, 91}, 0.06f, 0.2f, W::Triangle, 0.6f)); }},
      {"audioSurprise", 0.8f, [] { return std::vector<Voice>{
           Tone(W::Saw, 0, 0.14f, 260, 390).Gain(0.6f).Lowpass(1800, 1200).Vibrato(7, 0.02f),
           Tone(W::Saw, 0.15f, 0.3f, 330, 520).Gain(0.6f).Lowpass(2200, 900).Vibrato(7, 0.03f).Decay(3),
           Tone(W::Triangle, 0.15f, 0.3f, Note(84)).Gain(0.25f).Decay(6)}; }},
      // A short rising fanfare for a new best score: a quick arpeggio, then a held chord.
      {"audioHighScore", 0.8f, [] { return Join(Arpeggio({67, 72, 76, 79}, 0.09f, 0.16f, W::Square, 0.35f),
           {Tone(W::Triangle, 0.36f, 0.55f, Note(84)).Gain(0.6f).Vibrato(5.5f, 0.008f).Decay(3),
            Tone(W::Square, 0.36f, 0.55f, Note(76)).Gain(0.2f).Duty(0.25f).Decay(3),
            Tone(W::Square, 0.36f, 0.55f, Note(79)).Gain(0.2f).Duty(0.25f).Decay(3),
            Noise(0.36f, 0.3f).Gain(0.15f).Highpass(6000).Decay(10)}); }},
      {"audioShowMessage", 0.7f, [] { return std::vector<Voice>{
           Tone(W::Sine, 0, 0.09f, 380, 900).Attack(0.002f),
           Tone(W::Triangle, 0.06f, 0.14f, Note(81)).Gain(0.4f).Decay(14)}; }},
      // Run
      {"audioSwipeMove", 0.55f, [] { return std::vector<Voice>{
           Noise(0, 0.17f).Attack(0.05f).Lowpass(1200, 4200).Highpass(400).Release(0.08f)}; }},
      {"audioSwipeUp", 0.75f, [] { return std::vector<Voice>{
           Tone(W::Triangle, 0, 0.22f, 280, 950).Attack(0.004f).Release(0.06f),
           Tone(W::Square, 0, 0.18f, 140, 475).Gain(0.15f).Duty(0.25f).Release(0.05f),
           Noise(0, 0.12f).Gain(0.2f).Lowpass(2000, 5000).Highpass(800).Attack(0.02f)}; }},
      {"audioSwipeDown", 0.75f, [] { return std::vector<Voice>{
           Noise(0, 0.3f).Attack(0.03f).Lowpass(1100, 180).Release(0.12f),
           Tone(W::Sine, 0, 0.28f, 190, 60).Gain(0.6f).Release(0.1f)}; }},
      {"audioUpSkis", 0.8f, [] { return std::vector<Voice>{
           Tone(W::Saw, 0, 0.4f, 180, 620).Gain(0.5f).Lowpass(900, 3500).Vibrato(9, 0.02f).Release(0.1f),
           Tone(W::Sine, 0.05f, 0.35f, 360, 1240).Gain(0.4f).Release(0.1f),
           Noise(0, 0.4f).Gain(0.15f).Highpass(3000).Attack(0.1f).Release(0.15f)}; }},
      {"audioCollider", 0.85f, [] { return std::vector<Voice>{
           Tone(W::Sine, 0, 0.18f, 170, 50).Attack(0.001f).Decay(12),
           Noise(0, 0.1f).Gain(0.6f).Lowpass(1200, 400).Attack(0.001f).Decay(25)}; }},
      {"audioColliderDie", 0.9f, [] { return std::vector<Voice>{
           Noise(0, 0.5f).Lowpass(4000, 300).Attack(0.001f).Decay(5),
           Tone(W::Square, 0, 0.65f, 460, 70).Gain(0.35f).Lowpass(2500, 600).Release(0.15f),
           Tone(W::Sine, 0, 0.25f, 120, 40).Gain(0.7f).Decay(8)}; }},
      {"audioRocket", 0.75f, [] { return std::vector<Voice>{
           Noise(0, 1.0f).Lowpass(600, 1800).Attack(0.12f).Release(0.35f),
           Tone(W::Saw, 0, 1.0f, 55, 75).Gain(0.3f).Lowpass(300, 400).Attack(0.1f).Release(0.35f),
           Tone(W::Sine, 0, 0.3f, 300, 900).Gain(0.25f).Release(0.1f)}; }},
      {"audioCable", 0.75f, [] { return std::vector<Voice>{
           Tone(W::Saw, 0, 0.8f, 95, 210).Gain(0.5f).Lowpass(700, 1600).Vibrato(18, 0.04f).Attack(0.05f).Release(0.25f),
           Tone(W::Square, 0, 0.8f, 47.5f, 105).Gain(0.25f).Duty(0.3f).Lowpass(400, 700).Release(0.25f)}; }},
      {"audioTrapoline", 0.8f, [] { return std::vector<Voice>{
           Tone(W::Sine, 0, 0.4f, 160, 560).Vibrato(14, 0.08f).Attack(0.002f).Decay(4),
           Tone(W::Triangle, 0, 0.1f, 90, 60).Gain(0.5f).Decay(20)}; }},
      {"audioBrokenGlass", 0.85f, Glass},
      {"audioParReborn", 0.8f, [] { return Join(Arpeggio({60, 64, 67, 72, 76, 79, 84}, 0.06f, 0.35f, W::Triangle, 0.6f),
           {Noise(0.1f, 0.5f).Gain(0.12f).Highpass(6000).Attack(0.2f).Release(0.25f)}); }},
      {"audioParColSkis", 0.85f, [] { return std::vector<Voice>{
           Noise(0, 0.32f).Lowpass(3000, 500).Attack(0.001f).Decay(8),
           Tone(W::Saw, 0, 0.35f, 420, 90).Gain(0.4f).Lowpass(2000, 500).Release(0.1f),
           Tone(W::Sine, 0.02f, 0.2f, 900, 300).Gain(0.3f).Decay(10)}; }},
      {"audioBonusText", 0.7f, [] { return Arpeggio({88, 91, 96, 100}, 0.05f, 0.16f, W::Sine, 0.8f); }},
      {"audioEatBonusBox", 0.8f, [] { return Join(Arpeggio({72, 76, 79, 84}, 0.045f, 0.15f, W::Square, 0.3f),
           {Noise(0, 0.06f).Gain(0.5f).Lowpass(2500, 800).Decay(40)}); }},
      {"EatCoin", 0.75f, [] { return std::vector<Voice>{
           Tone(W::Square, 0, 0.055f, Note(83)).Duty(0.25f).Attack(0.001f).Release(0.005f).Lowpass(6000, 6000),
           Tone(W::Square, 0.05f, 0.16f, Note(88)).Duty(0.25f).Attack(0.001f).Decay(14).Lowpass(6000, 6000)}; }},
      {"audioPowerUp", 0.8f, [] { return Join(Arpeggio({67, 71, 74, 79, 83, 86}, 0.05f, 0.2f, W::Square, 0.3f),
           {Tone(W::Triangle, 0.3f, 0.3f, Note(79)).Gain(0.5f).Decay(5),
            Tone(W::Triangle, 0.3f, 0.3f, Note(83)).Gain(0.4f).Decay(5),
            Tone(W::Triangle, 0.3f, 0.3f, Note(86)).Gain(0.4f).Decay(5)}); }},
      // A train's two-note horn as it comes down the runner's lane.
      {"audioHorn", 0.8f, [] { return std::vector<Voice>{
           Tone(W::Saw, 0, 0.7f, 311).Gain(0.5f).Lowpass(1400, 1000).Attack(0.03f).Release(0.15f),
           Tone(W::Saw, 0, 0.7f, 370).Gain(0.4f).Lowpass(1400, 1000).Attack(0.03f).Release(0.15f),
           Tone(W::Square, 0, 0.7f, 155.5f).Gain(0.15f).Duty(0.4f).Lowpass(700, 600).Release(0.15f)}; }},
      // The characters' greetings on the characters page, one voice each.
      {"audioHero001", 0.8f, [] { return HeroVoice(0); }}, {"audioHero002", 0.8f, [] { return HeroVoice(1); }},
      {"audioHero003", 0.8f, [] { return HeroVoice(2); }}, {"audioHero004", 0.8f, [] { return HeroVoice(3); }},
      {"audioHero005", 0.8f, [] { return HeroVoice(4); }}, {"audioHero006", 0.8f, [] { return HeroVoice(5); }},
      {"audioHero007", 0.8f, [] { return HeroVoice(6); }},
      // Pursuer
      {"audioPoStart", 0.7f, [] { return std::vector<Voice>{
           Tone(W::Sine, 0, 0.18f, 1900, 2500).Attack(0.01f),
           Tone(W::Sine, 0.2f, 0.35f, 2300).Vibrato(12, 0.03f).Release(0.1f)}; }},
      {"audioPoNear", 0.7f, [] { return std::vector<Voice>{
           Tone(W::Saw, 0, 0.45f, 85, 70).Lowpass(500, 300).Vibrato(25, 0.05f).Attack(0.03f).Release(0.12f),
           Tone(W::Square, 0.05f, 0.3f, 170, 140).Gain(0.25f).Lowpass(900, 500).Release(0.1f)}; }},
      {"audioPoFar", 0.55f, [] { return std::vector<Voice>{
           Tone(W::Sine, 0, 0.4f, 620, 280).Attack(0.02f).Decay(4),
           Tone(W::Triangle, 0, 0.4f, 310, 140).Gain(0.4f).Decay(4)}; }},
      // Music (rendered on first use)
      {"audioBackgrond", 0.45f, [] { return Music(kRunSong); }},
      {"audioRoadBonus", 0.45f, [] { return Music(kBonusSong); }},
  };
  return recipes;
}

// Compares the text of the names one after another. That is cheap enough here, since Clip searches
// only for names it has not made yet.
const Recipe* Find(const std::string& name) {
  for (const Recipe& r : Recipes())
    if (name == r.name) return &r;
  return nullptr;
}

// Clips already made, by name. The pointers do not own the clips, which belong to the audio
// system. Nothing here locks the map, so calls to Clip must not overlap on different threads.
std::map<std::string, const zv::AudioClip*>& Made() {
  static std::map<std::string, const zv::AudioClip*> made;
  return made;
}

}  // namespace

// A new loop has to be named here and in RenderClip's choice of length. Without the first,
// MakeEffects would render it up front; without the second, Render would get a loop length of
// zero.
bool IsMusic(const std::string& name) { return name == "audioBackgrond" || name == "audioRoadBonus"; }

// Neither reads nor fills the map of made clips: a call builds the voices and renders them again.
// Clip is the way to get the kept copy.
std::vector<int16_t> RenderClip(const std::string& name) {
  const Recipe* r = Find(name);
  if (!r) return {};
  // Effects pass zero; the two loops pass their exact musical length.
  float loop = name == "audioBackgrond" ? MusicLength(kRunSong) : name == "audioRoadBonus" ? MusicLength(kBonusSong) : 0.0f;
  return Render(r->voices(), r->peak, loop);
}

// Looks in the map first, and otherwise renders the clip, hands it to the audio system and
// remembers the pointer. Later requests for the same name get the same clip.
const zv::AudioClip* Clip(const std::string& name) {
  auto& made = Made();
  auto found = made.find(name);
  if (found != made.end()) return found->second;
  // Tested before anything is made, because RenderClip answers an unknown name with no samples and
  // an empty clip would then be kept under it.
  if (!Find(name)) return nullptr;
  auto clip = std::make_unique<zv::AudioClip>();
  clip->name = name;
  // Must be the rate Render works at, or the clip would play at the wrong pitch and speed.
  clip->sampleRate = kSampleRate;
  clip->samples = RenderClip(name);
  // Ownership moves to the audio system here. The local pointer is empty afterwards, so only the
  // returned one may be used.
  const zv::AudioClip* kept = zv::AudioSystem::Get().KeepClip(std::move(clip));
  made.emplace(name, kept);
  return kept;
}

// Goes through Clip, so the effects land in the map and a second call renders nothing new. The
// loops are left out because they hold many seconds of sound and hundreds of voices.
void MakeEffects() {
  for (const std::string& name : ClipNames())
    if (!IsMusic(name)) Clip(name);
}

// Collected once from the recipe table, so a new recipe appears here, and in MakeEffects, without
// another list to update.
const std::vector<std::string>& ClipNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const Recipe& r : Recipes()) all.push_back(r.name);
    return all;
  }();
  return names;
}

}  // namespace art
