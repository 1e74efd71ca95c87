// The signals (short melodies) played on the speaker, and the audio time window
// outside which only the beeps sound.
#pragma once

#include <string>
#include <vector>

#include "platform/process/clock.h"
#include "platform/terminal/speaker.h"

namespace zpm {

struct Note {
  int hertz = 0;  // 18 Hz or less: a pause
  int ms = 0;
  bool operator==(const Note&) const = default;
};
using Melody = std::vector<Note>;

enum class Signal {
  kMailWaiting,
  kBbsCaller,
  kClock,
  kFatalError,
  kInvalidKey,     // a beep: always sounds
  kPasswordError,  // a beep: always sounds
};

// The notes of a fixed signal.
const Melody& SignalMelody(Signal signal);
// True for the beeps, which sound also outside the audio window.
bool SoundsAlways(Signal signal);

class SignalPlayer {
 public:
  SignalPlayer(Speaker& speaker, Clock& clock) : speaker_(speaker), clock_(clock) {}

  // The working copies of Audio start time and Audio end time ("HH:MM"), taken at
  // startup and after every reload of the configuration.
  void SetAudioWindow(std::string start, std::string end);
  bool InsideAudioWindow() const;

  // Plays the melody only inside the audio window: each note's tone for its
  // duration, a pause for a note of 18 Hz or less.
  void PlaySignal(const Melody& melody);
  // Plays a fixed signal: a beep always, the others inside the audio window.
  void Play(Signal signal);

 private:
  void PlayNotes(const Melody& melody);

  Speaker& speaker_;
  Clock& clock_;
  std::string audio_start_ = "00:00";
  std::string audio_end_ = "00:00";
};

}  // namespace zpm
