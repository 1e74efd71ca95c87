// A headless screen for dialog tests: cell buffer, headless renderer, scripted
// keyboard on a fake clock, and a speaker that counts error sweeps.
#pragma once

#include "foundation/ui/screen.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/speaker.h"
#include "platform/terminal/video_buffer.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_keyboard.h"

namespace zpm::test {

class CountingSpeaker : public Speaker {
 public:
  void SignalStarts() override { ++signals_; }
  void ToneOn(int hertz) override { last_hertz_ = hertz; }
  void ToneOff() override { ++silenced_; }
  int signals() const { return signals_; }
  int last_hertz() const { return last_hertz_; }
  int silenced() const { return silenced_; }

 private:
  int signals_ = 0;
  int last_hertz_ = 0;
  int silenced_ = 0;
};

struct ScreenFixture {
  FakeClock clock;
  VideoBuffer buffer{80, 25};
  HeadlessRenderer renderer;
  ScriptedKeyboard keyboard{clock};
  CountingSpeaker speaker;
  Screen screen{buffer, renderer, keyboard, clock, speaker};

  // Every cell gets a distinct character and attribute, so a restore shows.
  void FillPattern() {
    for (int r = 1; r <= buffer.rows(); ++r) {
      for (int c = 1; c <= buffer.columns(); ++c) {
        buffer.Set(c, r,
                   Cell{static_cast<uint8_t>('!' + (c + r) % 90),
                        static_cast<uint8_t>((c * 7 + r) & 0x7F)});
      }
    }
  }
};

}  // namespace zpm::test
