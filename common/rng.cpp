/*
 * Holds the shared generator in a function-local static, built on first use.
 */
#include "common/rng.h"

Rng15& gameRng() {
  static Rng15 rng;
  return rng;
}
