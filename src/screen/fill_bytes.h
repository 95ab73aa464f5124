// Setting a run of bytes to one value: the surface's clear.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ulm {

// Sets `n` bytes from `p` on to `value`. Natively this is memset. The
// WebAssembly build's prebuilt C library has no bulk-memory instructions and
// stores 8 bytes at a time; there this stores 16 (WebAssembly SIMD), which
// matters for the whole-surface clear of every search step.
void fill_bytes(uint8_t* p, uint8_t value, size_t n);

}  // namespace ulm
