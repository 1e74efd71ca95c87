// The 17 colour slots that every screen draws with.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/config/config_record.h"

namespace zpm {

// Slots with a fixed use in the shared dialogs.
namespace slot {
inline constexpr int kHeader = 0;
inline constexpr int kTitles = 1;
inline constexpr int kInactiveFrame = 2;
inline constexpr int kStandardWindow = 3;
inline constexpr int kDataEntry = 6;
inline constexpr int kHighlight = 7;
inline constexpr int kClock = 8;
inline constexpr int kError = 9;
inline constexpr int kNormalText = 10;
inline constexpr int kFieldEdit = 11;
inline constexpr int kWindowText = 12;
inline constexpr int kFrame = 13;
inline constexpr int kWindowFrames = 14;
inline constexpr int kWindowSelect = 15;
inline constexpr int kWindowHighlight = 16;
}  // namespace slot

class Palette {
 public:
  Palette() { Reset(); }

  // A slot outside 0..16 reads as 07h and is never written.
  uint8_t operator[](int slot) const;
  void Set(int slot, uint8_t attribute);
  // Back to the built-in defaults, which the setup program always draws with.
  void Reset();
  // The manager's colours: slots 0, 1, 4, 7..10 and 12..16 come from the record's
  // colour block; the others keep what they hold.
  void LoadColours(const ConfigRecord& record);

 private:
  std::array<uint8_t, kPaletteSize> slots_{};
};

}  // namespace zpm
