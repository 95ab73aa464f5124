#include "screen/fill_bytes.h"

#include <cstring>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace ulm {

#if defined(__wasm_simd128__)

// The compiler would turn these loops back into a call of the library's
// memset, which is what they replace.
__attribute__((no_builtin("memset"))) void fill_bytes(uint8_t* p, uint8_t value, size_t n) {
  for (; n > 0 && (reinterpret_cast<uintptr_t>(p) & 15) != 0; --n) *p++ = value;
  const v128_t v = wasm_i8x16_splat(static_cast<int8_t>(value));
  for (; n >= 64; n -= 64, p += 64) {
    wasm_v128_store(p, v);
    wasm_v128_store(p + 16, v);
    wasm_v128_store(p + 32, v);
    wasm_v128_store(p + 48, v);
  }
  for (; n >= 16; n -= 16, p += 16) wasm_v128_store(p, v);
  for (; n > 0; --n) *p++ = value;
}

#else

void fill_bytes(uint8_t* p, uint8_t value, size_t n) {
  std::memset(p, value, n);
}

#endif

}  // namespace ulm
