/*
 * Checks which tones a signal plays, when they sound and when they are held back. The player and
 * the recording speaker share one fake clock, so each tone is logged with the milliseconds slept
 * so far and no test really waits. The audio window is compared with the clock's time of day,
 * 23:00 here. Outside it a signal neither reaches the speaker nor takes any time, apart from the
 * invalid key and password beeps.
 */
#include <gtest/gtest.h>

#include "manager/context/signals.h"
#include "tests/support/fake_clock.h"

namespace zpm {
namespace {

using test::FakeClock;

// Records what the speaker was told, with the fake clock's time of each event.
class RecordingSpeaker : public Speaker {
 public:
  explicit RecordingSpeaker(const FakeClock& clock) : clock_(clock) {}
  void SignalStarts() override { ++signals; }
  void ToneOn(int hertz) override { events.push_back("on " + std::to_string(hertz) + At()); }
  void ToneOff() override { events.push_back("off" + At()); }

  int signals = 0;
  std::vector<std::string> events;

 private:
  std::string At() const { return " @" + std::to_string(clock_.slept_ms()); }
  const FakeClock& clock_;
};

// The clock must stay the first member: the other two are built with references to it.
struct Player {
  FakeClock clock{2026, 12, 22, 23, 0, 0};
  RecordingSpeaker speaker{clock};
  SignalPlayer player{speaker, clock};
};

TEST(Signals, NotesPausesAndDurations) {
  Player p;
  p.player.Play(Signal::kMailWaiting);
  EXPECT_EQ(p.speaker.signals, 1);
  EXPECT_EQ(p.speaker.events,
            (std::vector<std::string>{"on 1000 @0", "off @250", "on 2000 @750", "off @1000"}));
  // A note of 18 Hz is a rest: it makes no event but takes its 30 ms, so the 19 Hz tone starts at
  // 1000 + 30.
  p.player.PlaySignal({{18, 30}, {19, 5}});
  EXPECT_EQ(p.speaker.events.size(), 6u);
  EXPECT_EQ(p.speaker.events[4], "on 19 @1030");
}

TEST(Signals, TheAudioWindowSilencesAllButTheBeeps) {
  Player p;
  p.player.SetAudioWindow("08:00", "22:00");  // it is 23:00
  EXPECT_FALSE(p.player.InsideAudioWindow());
  for (Signal s : {Signal::kMailWaiting, Signal::kBbsCaller, Signal::kClock, Signal::kFatalError}) {
    p.player.Play(s);
  }
  p.player.PlaySignal({{440, 10}});
  EXPECT_EQ(p.speaker.signals, 0);
  EXPECT_EQ(p.clock.slept_ms(), 0);

  p.player.Play(Signal::kInvalidKey);
  p.player.Play(Signal::kPasswordError);
  EXPECT_EQ(p.speaker.signals, 2);
  EXPECT_EQ(p.speaker.events.front(), "on 110 @0");
  EXPECT_EQ(p.speaker.events.back(), "off @" + std::to_string(55 + 441 + 50));

  // A window whose end is before its start runs past midnight, so 23:00 is inside.
  p.player.SetAudioWindow("22:00", "06:00");
  p.player.Play(Signal::kBbsCaller);
  EXPECT_EQ(p.speaker.signals, 3);
}

TEST(Signals, FixedMelodies) {
  auto total_ms = [](const Melody& m) {
    int ms = 0;
    for (const Note& n : m) ms += n.ms;
    return ms;
  };
  EXPECT_EQ(SignalMelody(Signal::kBbsCaller).size(), 8u);
  EXPECT_EQ(total_ms(SignalMelody(Signal::kClock)), 564);
  // Three groups of three tones (50, 200, 50 ms), 100 ms after each tone, 10 ms after
  // each group, 100 ms at the end; twice.
  const Melody& fatal = SignalMelody(Signal::kFatalError);
  EXPECT_EQ(total_ms(fatal), 2 * (3 * (50 + 200 + 50) + 9 * 100 + 3 * 10 + 100));
  EXPECT_EQ(fatal[0], (Note{880, 50}));
  // Entries 0 to 5 are the three 50 ms tones with their rests and entry 6 is the rest after the
  // group, so entry 7 opens the 200 ms group.
  EXPECT_EQ(fatal[7], (Note{880, 200}));
}

}  // namespace
}  // namespace zpm
