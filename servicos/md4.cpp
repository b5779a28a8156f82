#include "servicos/md4.h"

#include <cstring>
#include <vector>

namespace kapro {

namespace {

uint32_t Rotl(uint32_t x, int s) {
  return (x << s) | (x >> (32 - s));
}

void Bloco(std::array<uint32_t, 4>& h, const uint8_t* p) {
  uint32_t x[16];
  for (int i = 0; i < 16; ++i)
    x[i] = uint32_t(p[i * 4]) | uint32_t(p[i * 4 + 1]) << 8 | uint32_t(p[i * 4 + 2]) << 16 |
           uint32_t(p[i * 4 + 3]) << 24;
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
  auto f = [](uint32_t x1, uint32_t y, uint32_t z) { return (x1 & y) | (~x1 & z); };
  auto g = [](uint32_t x1, uint32_t y, uint32_t z) { return (x1 & y) | (x1 & z) | (y & z); };
  auto hh = [](uint32_t x1, uint32_t y, uint32_t z) { return x1 ^ y ^ z; };
  static constexpr int kR1[4] = {3, 7, 11, 19};
  static constexpr int kR2[4] = {3, 5, 9, 13};
  static constexpr int kR3[4] = {3, 9, 11, 15};
  static constexpr int kOrdem3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
  uint32_t* v[4] = {&a, &b, &c, &d};
  // Each step works on the registers rotated one place to the right.
  for (int i = 0; i < 16; ++i) {
    uint32_t& r = *v[(4 - i % 4) % 4];
    const uint32_t s1 = *v[(5 - i % 4) % 4], s2 = *v[(6 - i % 4) % 4], s3 = *v[(7 - i % 4) % 4];
    r = Rotl(r + f(s1, s2, s3) + x[i], kR1[i % 4]);
  }
  for (int i = 0; i < 16; ++i) {
    uint32_t& r = *v[(4 - i % 4) % 4];
    const uint32_t s1 = *v[(5 - i % 4) % 4], s2 = *v[(6 - i % 4) % 4], s3 = *v[(7 - i % 4) % 4];
    const int k = (i % 4) * 4 + i / 4;
    r = Rotl(r + g(s1, s2, s3) + x[k] + 0x5A827999u, kR2[i % 4]);
  }
  for (int i = 0; i < 16; ++i) {
    uint32_t& r = *v[(4 - i % 4) % 4];
    const uint32_t s1 = *v[(5 - i % 4) % 4], s2 = *v[(6 - i % 4) % 4], s3 = *v[(7 - i % 4) % 4];
    r = Rotl(r + hh(s1, s2, s3) + x[kOrdem3[i]] + 0x6ED9EBA1u, kR3[i % 4]);
  }
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
}

}  // namespace

TMD4Digest CalculaMD4(std::string_view bytes) {
  std::array<uint32_t, 4> h = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
  std::vector<uint8_t> m(bytes.begin(), bytes.end());
  const uint64_t bits = uint64_t(bytes.size()) * 8;
  m.push_back(0x80);
  while (m.size() % 64 != 56) m.push_back(0);
  for (int i = 0; i < 8; ++i) m.push_back(uint8_t(bits >> (8 * i)));
  for (size_t i = 0; i < m.size(); i += 64) Bloco(h, m.data() + i);
  TMD4Digest d;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) d[i * 4 + j] = uint8_t(h[i] >> (8 * j));
  return d;
}

}  // namespace kapro
