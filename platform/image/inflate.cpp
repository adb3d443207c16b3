/*
 * Decompresses a zlib stream by decoding its DEFLATE blocks one after another. zlibInflate checks
 * the header and picks the block type; compressed blocks get a literal and a distance code, fixed
 * or read by dynamicTables, which inflateBlock then decodes. One BitReader carries the position
 * through all blocks, and out doubles as the history that back-references copy from. Failures
 * return false with a message in error, and out then keeps what was decoded so far.
 */
#include "platform/image/inflate.hpp"

#include <array>

namespace {

struct BitReader {
  const std::vector<std::uint8_t>& data;
  std::size_t pos = 2;  // after the zlib header
  unsigned bitBuf = 0;
  int bitCount = 0;
  bool overrun = false;

  // Takes bits from the low end of each byte: after byte 0x05, bits(1) gives 1 and bits(2) then
  // gives 2. The largest request in use is 13 bits, so the buffer holds at most 20. Past the end
  // it returns 0 and sets overrun, which stays set, so callers may test it after several reads.
  unsigned bits(int n) {
    while (bitCount < n) {
      if (pos >= data.size()) {
        overrun = true;
        return 0;
      }
      bitBuf |= static_cast<unsigned>(data[pos++]) << bitCount;
      bitCount += 8;
    }
    const unsigned v = bitBuf & ((1u << n) - 1u);
    bitBuf >>= n;
    bitCount -= n;
    return v;
  }
  // bits() leaves fewer than 8 bits over, so this drops only the rest of the current byte, and pos
  // already points at the next one.
  void alignToByte() {
    bitBuf = 0;
    bitCount = 0;
  }
};

// Canonical Huffman code as counts per length and symbols in code order.
struct Huffman {
  std::array<std::uint16_t, 16> counts{};
  std::vector<std::uint16_t> symbols;

  // Expects lengths of at most 15, where 0 means the symbol is unused. Lengths {2, 1, 2} give
  // symbols {1, 0, 2} with the codes 0, 10 and 11. Codes that leave gaps are accepted; decode
  // returns -1 when it meets a gap.
  bool build(const std::uint8_t* lengths, int n) {
    counts.fill(0);
    for (int i = 0; i < n; ++i)
      ++counts[lengths[i]];
    // Unused symbols have no code and must not shift the offsets below.
    counts[0] = 0;
    int left = 1;
    for (int len = 1; len < 16; ++len) {
      // left counts the codes still free at this length: two codes of length 1 leave 0, a third
      // would make it -1.
      left = left * 2 - counts[len];
      if (left < 0) return false;  // over-subscribed
    }
    std::array<std::uint16_t, 16> offsets{};
    for (int len = 1; len < 15; ++len)
      offsets[len + 1] = offsets[len] + counts[len];
    symbols.assign(n, 0);
    // Walking in symbol order keeps codes of equal length sorted by symbol, as a canonical code
    // requires.
    for (int i = 0; i < n; ++i)
      if (lengths[i] != 0) symbols[offsets[lengths[i]]++] = static_cast<std::uint16_t>(i);
    return true;
  }

  // Adds one bit at a time and tests whether the code falls among those of the current length. In
  // the example at build, the bits 11 fail at length 1, then code 3 with first 2 and index 1 picks
  // symbols[2], which is 2.
  int decode(BitReader& in) const {
    int code = 0, first = 0, index = 0;
    for (int len = 1; len < 16; ++len) {
      code |= static_cast<int>(in.bits(1));
      if (in.overrun) return -1;
      const int count = counts[len];
      if (code - count < first) return symbols[index + (code - first)];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return -1;
  }
};

// Indexed by the length symbol minus 257; the extra bits are added to the base, so symbol 266
// means 13 or 14.
constexpr std::uint16_t kLengthBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                         15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                         67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Indexed by the distance symbol itself: symbol 4 has base 5 and one extra bit, so it means 5 or
// 6.
constexpr std::uint16_t kDistBase[] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                       6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool inflateBlock(BitReader& in, const Huffman& lit, const Huffman& dist,
                  std::vector<std::uint8_t>& out, std::string& error) {
  for (;;) {
    const int sym = lit.decode(in);
    // Input that ends inside a code also lands here, since decode returns -1 on an overrun.
    if (sym < 0) return error = "bad literal code", false;
    if (sym < 256) {
      out.push_back(static_cast<std::uint8_t>(sym));
    } else if (sym == 256) {
      return true;
    } else {
      const int li = sym - 257;
      // The fixed code contains symbols 286 and 287, which have no entry in the length tables.
      if (li >= 29) return error = "bad length code", false;
      const std::size_t length = kLengthBase[li] + in.bits(kLengthExtra[li]);
      const int di = dist.decode(in);
      if (di < 0 || di >= 30) return error = "bad distance code", false;
      const std::size_t distance = kDistBase[di] + in.bits(kDistExtra[di]);
      // One test covers the extra bits of both length and distance.
      if (in.overrun) return error = "data ends early", false;
      if (distance > out.size()) return error = "distance before the start", false;
      const std::size_t from = out.size() - distance;
      // Copies byte by byte because source and target may overlap: distance 1 with length 5
      // repeats the last byte five times. Indexing stays valid when push_back reallocates.
      for (std::size_t i = 0; i < length; ++i)
        out.push_back(out[from + i]);
    }
  }
}

bool dynamicTables(BitReader& in, Huffman& lit, Huffman& dist, std::string& error) {
  const int nlen = static_cast<int>(in.bits(5)) + 257;
  const int ndist = static_cast<int>(in.bits(5)) + 1;
  const int ncode = static_cast<int>(in.bits(4)) + 4;
  static constexpr std::uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                              11, 4,  12, 3, 13, 2, 14, 1, 15};
  // Large enough for the biggest header values, 288 literal and 32 distance lengths.
  std::array<std::uint8_t, 320> lengths{};
  // Lengths arrive in kOrder; those not sent stay 0, so their symbols are unused.
  for (int i = 0; i < ncode; ++i)
    lengths[kOrder[i]] = static_cast<std::uint8_t>(in.bits(3));
  Huffman codeLengths;
  if (!codeLengths.build(lengths.data(), 19)) return error = "bad code lengths", false;
  lengths.fill(0);
  int i = 0;
  // Literal and distance lengths form one sequence, so a repeat may run from the first table into
  // the second.
  while (i < nlen + ndist) {
    const int sym = codeLengths.decode(in);
    if (sym < 0) return error = "bad code length code", false;
    if (sym < 16) {
      lengths[i++] = static_cast<std::uint8_t>(sym);
      continue;
    }
    std::uint8_t value = 0;
    int repeat = 0;
    if (sym == 16) {
      if (i == 0) return error = "repeat with no previous length", false;
      value = lengths[i - 1];
      repeat = 3 + static_cast<int>(in.bits(2));
    } else if (sym == 17) {
      repeat = 3 + static_cast<int>(in.bits(3));
    } else {
      repeat = 11 + static_cast<int>(in.bits(7));
    }
    // Tested before writing, which keeps the repeat inside the array.
    if (i + repeat > nlen + ndist) return error = "too many code lengths", false;
    while (repeat-- > 0)
      lengths[i++] = value;
  }
  if (!lit.build(lengths.data(), nlen) || !dist.build(lengths.data() + nlen, ndist))
    return error = "bad Huffman tables", false;
  return true;
}

}  // namespace

bool zlibInflate(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out,
                 std::string& error) {
  // The low four bits must name method 8, and the two bytes read as one big-endian number must
  // divide by 31: 0x78 0x9c is 30876, or 31 * 996.
  if (in.size() < 2 || (in[0] & 0x0f) != 8 || ((in[0] << 8) | in[1]) % 31 != 0)
    return error = "not a zlib stream", false;
  if (in[1] & 0x20) return error = "preset dictionaries are not supported", false;
  BitReader br{in};
  bool last = false;
  while (!last) {
    last = br.bits(1) != 0;
    const unsigned type = br.bits(2);
    if (br.overrun) return error = "data ends early", false;
    if (type == 0) {
      br.alignToByte();
      if (br.pos + 4 > in.size()) return error = "data ends early", false;
      const std::size_t len = in[br.pos] | (in[br.pos + 1] << 8);
      const std::size_t nlen = in[br.pos + 2] | (in[br.pos + 3] << 8);
      // The length is followed by its complement, so 5 must come with 0xfffa.
      if ((len ^ 0xffff) != nlen) return error = "bad stored block length", false;
      br.pos += 4;
      if (br.pos + len > in.size()) return error = "data ends early", false;
      out.insert(out.end(), in.begin() + static_cast<long>(br.pos),
                 in.begin() + static_cast<long>(br.pos + len));
      br.pos += len;
    } else if (type == 1) {
      std::array<std::uint8_t, 320> lengths{};
      // All 288 symbols are needed although the last two are rejected later: without them the
      // canonical 9-bit codes would start at a lower value and decode wrongly.
      for (int i = 0; i < 288; ++i)
        lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
      for (int i = 0; i < 30; ++i)
        lengths[288 + i] = 5;
      Huffman lit, dist;
      lit.build(lengths.data(), 288);
      dist.build(lengths.data() + 288, 30);
      if (!inflateBlock(br, lit, dist, out, error)) return false;
    } else if (type == 2) {
      // These codes serve this block only, while out carries on, so a distance may reach back into
      // earlier blocks.
      Huffman lit, dist;
      if (!dynamicTables(br, lit, dist, error)) return false;
      if (!inflateBlock(br, lit, dist, out, error)) return false;
    } else {
      return error = "bad block type", false;
    }
  }
  return true;
}
