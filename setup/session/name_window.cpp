/*
 * Widens a window around a name too long for it.
 */
#include "setup/session/name_window.h"

namespace zpm {

Rect GrowForName(const Rect& base, int name_length, int fits) {
  Rect grown = base;
  if (name_length <= fits) return grown;
  const int difference = name_length - fits;
  grown.left -= difference / 2 + difference % 2;
  grown.right += difference / 2;
  // Passing either limit resets both edges: 16..62 with 31 characters too many gives 0..77, which
  // becomes 2..78.
  if (grown.left < 2 || grown.right > 78) {
    grown.left = 2;
    grown.right = 78;
  }
  return grown;
}

}  // namespace zpm
