/*
 * Holds the colour table behind a bounds check, so a bad slot number cannot reach outside the
 * array. Colours come from the defaults, from single Set calls or from a configuration record.
 */
#include "foundation/ui/palette.h"

namespace zpm {

namespace {
constexpr std::array<uint8_t, kPaletteSize> kDefaults = {0x02, 0x1E, 0x01, 0x0B, 0x71, 0x71,
                                                         0x03, 0x0E, 0x07, 0x0C, 0x07, 0x21,
                                                         0x71, 0x01, 0x74, 0x0E, 0x7F};
// Slots 2, 3, 5, 6 and 11 are missing, so loading a record leaves them alone.
constexpr std::array<int, 12> kConfiguredSlots = {0, 1, 4, 7, 8, 9, 10, 12, 13, 14, 15, 16};
}  // namespace

uint8_t Palette::operator[](int slot) const {
  if (slot < 0 || slot >= kPaletteSize) return 0x07;
  return slots_[static_cast<size_t>(slot)];
}

void Palette::Set(int slot, uint8_t attribute) {
  if (slot < 0 || slot >= kPaletteSize) return;
  slots_[static_cast<size_t>(slot)] = attribute;
}

void Palette::Reset() { slots_ = kDefaults; }

void Palette::LoadColours(const ConfigRecord& record) {
  for (int slot : kConfiguredSlots) Set(slot, record.Get(cfg::Colour(slot)));
}

}  // namespace zpm
