/*
 * Checks the AES-128 class against known-answer vectors, then its buffer calls, key handling and
 * error reports. Each vector keys a fresh object, enciphers one block and then deciphers it in
 * place, which shows the block calls accept one buffer as both input and output. The buffer calls
 * are shown to handle their data as independent 16-byte blocks in order and to return the block
 * count. Every failure is a RijndaelError whose what() text is fixed, and using the object before
 * SetKey succeeds is reported ahead of any other error.
 */
#include "zmx/app/rijndael.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Two hex digits per byte; an odd trailing digit is ignored, and std::stoi throws on a pair that
// is not hex.
Bytes Hex(const std::string& hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

struct Vector {
  const char* name;
  const char* key;
  const char* plain;
  const char* cipher;
};

const Vector kVectors[] = {
    {"Fips197C1", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"Fips197B", "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
     "3925841d02dc09fbdc118597196a0b32"},
    {"ZeroKey", "00000000000000000000000000000000", "f34481ec3cc627bacd5dc3fb08f273e6",
     "0336763e966d92595a567cc9ce537f5e"},
};

// Lets gtest show a failing parameter by its name instead of its bytes.
void PrintTo(const Vector& v, std::ostream* os) { *os << v.name; }

class KnownAnswer : public testing::TestWithParam<Vector> {};

TEST_P(KnownAnswer, EnciphersAndDeciphersInPlaceToo) {
  const Vector& v = GetParam();
  CRijndael aes;
  aes.SetKey(Hex(v.key).data());
  const Bytes plain = Hex(v.plain), expected = Hex(v.cipher);
  Bytes out(16);
  aes.EncipherBlock(plain.data(), out.data());
  EXPECT_EQ(out, expected);
  aes.DecipherBlock(out.data(), out.data());
  EXPECT_EQ(out, plain);
}

// The vector's name becomes the suffix of each instantiated test.
INSTANTIATE_TEST_SUITE_P(Aes128, KnownAnswer, testing::ValuesIn(kVectors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rijndael, BuffersAreIndependentBlocksInOrder) {
  std::mt19937 rng(7);
  Bytes key(16), data(16 * 5);
  for (auto& b : key) b = static_cast<unsigned char>(rng());
  for (auto& b : data) b = static_cast<unsigned char>(rng());
  // Equal blocks encipher alike: ECB, no chaining.
  std::copy(data.begin(), data.begin() + 16, data.begin() + 16 * 3);
  CRijndael aes;
  aes.SetKey(key.data());
  Bytes out(data.size());
  // Block 3 was made a copy of block 0; 80 bytes are 5 blocks.
  EXPECT_EQ(aes.EncryptBuffer(data.data(), out.data(), data.size()), 5u);
  for (size_t i = 0; i < data.size(); i += 16) {
    Bytes block(16);
    aes.EncipherBlock(data.data() + i, block.data());
    EXPECT_TRUE(
        std::equal(block.begin(), block.end(), out.begin() + static_cast<std::ptrdiff_t>(i)))
        << i;
  }
  // Equal plain blocks give equal cipher blocks because nothing is chained between them.
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 16, out.begin() + 48));
  // Deciphering in place restores the original data.
  EXPECT_EQ(aes.DecryptBuffer(out.data(), out.data(), out.size()), 5u);
  EXPECT_EQ(out, data);
}

// A key string longer than 16 characters keys the cipher identically to its first 16.
TEST(Rijndael, KeyTextIsTakenAsItsFirstSixteenBytes) {
  CRijndael a, b;
  a.SetKey("zumaro0000000042");
  b.SetKey("zumaro0000000042 and more");
  const unsigned char zero[16] = {};
  unsigned char x[16], y[16];
  a.EncipherBlock(zero, x);
  b.EncipherBlock(zero, y);
  EXPECT_TRUE(std::equal(x, x + 16, y));
}

// Fails when nothing is thrown; an exception of any other type leaves the function and fails the
// test through gtest.
void ExpectError(const char* text, const std::function<void()>& f) {
  try {
    f();
    ADD_FAILURE() << "no error, expected " << text;
  } catch (const RijndaelError& e) {
    EXPECT_STREQ(e.what(), text);
  }
}

TEST(Rijndael, FailsWithItsFixedTexts) {
  unsigned char buf[48] = {};
  CRijndael none;
  // A null key throws and leaves the object unkeyed.
  ExpectError("Empty key", [&] { none.SetKey(static_cast<const char*>(nullptr)); });
  EXPECT_FALSE(none.IsKeySet());
  // No key is reported before a bad length.
  ExpectError("Object not Initialized", [&] { none.EncipherBlock(buf, buf); });
  ExpectError("Object not Initialized", [&] { none.DecipherBlock(buf, buf); });
  ExpectError("Object not Initialized", [&] { none.EncryptBuffer(buf, buf, 16); });
  // 17 bytes are also not a whole block, yet the missing key is what gets reported.
  ExpectError("Object not Initialized", [&] { none.DecryptBuffer(buf, buf, 17); });

  CRijndael keyed;
  keyed.SetKey("zumaro0000000000");
  // Zero bytes also count as not a multiple of the block size.
  for (size_t n : {0, 1, 15, 17, 47}) {
    ExpectError("Data not multiple of Block Size", [&] { keyed.EncryptBuffer(buf, buf, n); });
    ExpectError("Data not multiple of Block Size", [&] { keyed.DecryptBuffer(buf, buf, n); });
  }
  // A null key does not undo the key already set.
  ExpectError("Empty key", [&] { keyed.SetKey(static_cast<const unsigned char*>(nullptr)); });
  // The earlier key still works: 48 bytes give 3 blocks.
  EXPECT_EQ(keyed.EncryptBuffer(buf, buf, 48), 3u);
}

}  // namespace
