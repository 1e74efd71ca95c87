// The PC speaker, as an interface: silent in tests, the terminal bell by default.
#pragma once

#include <functional>
#include <utility>

namespace zpm {

class Speaker {
 public:
  virtual ~Speaker() = default;
  // A signal (a melody) is about to play.
  virtual void SignalStarts() {}
  virtual void ToneOn(int hertz) = 0;
  virtual void ToneOff() = 0;
};

class SilentSpeaker : public Speaker {
 public:
  void ToneOn(int) override {}
  void ToneOff() override {}
};

// Rings a bell once per signal; the tones themselves are not heard.
class BellSpeaker : public Speaker {
 public:
  explicit BellSpeaker(std::function<void()> ring) : ring_(std::move(ring)) {}
  void SignalStarts() override {
    if (ring_) ring_();
  }
  void ToneOn(int) override {}
  void ToneOff() override {}

 private:
  std::function<void()> ring_;
};

}  // namespace zpm
