/*
 * Turns a signal into a list of notes and sounds it on the speaker. Play looks the melody up and
 * sends it straight to PlayNotes for the two beeps, or through PlaySignal, which first asks
 * whether the clock's time lies in the audio window. Playing blocks: the caller goes on only after
 * the last note's Sleep.
 */
#include "manager/context/signals.h"

#include "foundation/text/time_texts.h"

namespace zpm {
namespace {

constexpr int kHighestPause = 18;
constexpr int kPause = 0;

Melody Repeated(const Melody& part, int times) {
  Melody melody;
  for (int i = 0; i < times; ++i) melody.insert(melody.end(), part.begin(), part.end());
  return melody;
}

// Three groups of three 880 Hz tones (short, long, short), played twice.
Melody FatalErrorMelody() {
  // A group lasts 3 * length + 310 ms, so one pass takes 460 + 910 + 460 + 100 = 1930 ms and the
  // whole melody 3860 ms.
  Melody once;
  for (int length : {50, 200, 50}) {
    once.insert(once.end(), {{880, length},
                             {kPause, 100},
                             {880, length},
                             {kPause, 100},
                             {880, length},
                             {kPause, 100},
                             {kPause, 10}});
  }
  once.push_back({kPause, 100});
  return Repeated(once, 2);
}

// Every frequency from 440 to 880 Hz for a millisecond, the last one held 50 ms.
Melody PasswordErrorMelody() {
  Melody melody;
  for (int hertz = 440; hertz <= 880; ++hertz) melody.push_back({hertz, 1});
  melody.push_back({880, 50});
  return melody;
}

}  // namespace

const Melody& SignalMelody(Signal signal) {
  // The melodies are built at the first call and then kept, so the returned reference stays valid
  // after the call.
  static const Melody kMail = {{1000, 250}, {kPause, 500}, {2000, 250}};
  static const Melody kBbsCaller = Repeated({{160, 110}, {80, 110}}, 4);
  static const Melody kClockSignal = {{1200, 2}, {kPause, 480}, {200, 2}, {kPause, 80}};
  static const Melody kFatal = FatalErrorMelody();
  static const Melody kInvalidKey = {{110, 35}, {kPause, 20}};
  static const Melody kPassword = PasswordErrorMelody();
  switch (signal) {
    case Signal::kMailWaiting: return kMail;
    case Signal::kBbsCaller: return kBbsCaller;
    case Signal::kClock: return kClockSignal;
    case Signal::kFatalError: return kFatal;
    case Signal::kInvalidKey: return kInvalidKey;
    case Signal::kPasswordError: return kPassword;
  }
  return kInvalidKey;
}

bool SoundsAlways(Signal signal) {
  return signal == Signal::kInvalidKey || signal == Signal::kPasswordError;
}

void SignalPlayer::SetAudioWindow(std::string start, std::string end) {
  audio_start_ = std::move(start);
  audio_end_ = std::move(end);
}

bool SignalPlayer::InsideAudioWindow() const {
  return TimeInWindow(audio_start_, audio_end_, clock_.Now());
}

void SignalPlayer::PlaySignal(const Melody& melody) {
  // The window is tested once, before the first note; a melody begun inside it plays to its end.
  if (InsideAudioWindow()) PlayNotes(melody);
}

void SignalPlayer::Play(Signal signal) {
  if (SoundsAlways(signal)) {
    PlayNotes(SignalMelody(signal));
  } else {
    PlaySignal(SignalMelody(signal));
  }
}

void SignalPlayer::PlayNotes(const Melody& melody) {
  speaker_.SignalStarts();
  for (const Note& note : melody) {
    // A pause leaves the speaker alone but still sleeps for its ms, which keeps the rhythm.
    bool tone = note.hertz > kHighestPause;
    if (tone) speaker_.ToneOn(note.hertz);
    clock_.Sleep(note.ms);
    if (tone) speaker_.ToneOff();
  }
}

}  // namespace zpm
