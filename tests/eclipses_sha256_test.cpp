// SHA-256 against the FIPS 180-4 examples and the padding boundaries.
#include <gtest/gtest.h>

#include <string>

#include "eclipse_list/sha256.h"

namespace ulm {
namespace {

// The examples differ in how many 64-byte blocks they fill: the 56-byte message needs a second
// block for its padding, and the million letters are exactly 15625 blocks, with the padding in one
// more.
TEST(Sha256, FipsExamples) {
  struct Case {
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmn"
       "opqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1'000'000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // The message's length is enough to tell the cases apart, and keeps a million letters out of a
  // failure's output.
  for (const Case& c : cases) EXPECT_EQ(sha256_hex(c.message), c.digest) << c.message.size();
}

// Lengths where the padding needs a second block or ends a block exactly.
TEST(Sha256, PaddingBoundaries) {
  struct Case {
    size_t length;
    const char* digest;
  };
  // Padding adds at least 9 bytes: one marker byte and the 8-byte length. So 55 + 9 = 64 just
  // fills one block, while 56 spills into a second. At 63 the marker takes the block's last byte,
  // at 64 the padding has a block to itself, and 119 + 9 = 128 just fills two.
  const Case cases[] = {
      {55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {56, "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {63, "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {119, "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sha256_hex(std::string(c.length, 'a')), c.digest) << c.length;
}

}  // namespace
}  // namespace ulm
