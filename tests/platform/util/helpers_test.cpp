// The shared numeric helpers, number formatting, the random generator and the log capture.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/util/format.hpp"
#include "platform/util/log.hpp"
#include "platform/util/math.hpp"
#include "platform/util/random.hpp"

namespace {

// A NaN fails every ordered comparison and does not even equal itself, while an infinity compares
// normally, so the two take different branches in the helpers.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// ---- sign, clamp, lerp ----

TEST(Sign, ZeroAndNaNCountAsPositive) {
  EXPECT_EQ(mathf::sign(0.0f), 1.0f);
  // Negative zero compares equal to zero, so a test for "below zero" does not catch it; NaN is not
  // below zero either and ends up on the same side.
  EXPECT_EQ(mathf::sign(-0.0f), 1.0f);
  EXPECT_EQ(mathf::sign(kNaN), 1.0f);
  EXPECT_EQ(mathf::sign(3.5f), 1.0f);
  EXPECT_EQ(mathf::sign(-1e-30f), -1.0f);
  EXPECT_EQ(mathf::sign(-kInf), -1.0f);
}

TEST(Clamp, InOrderBounds) {
  EXPECT_EQ(mathf::clamp(-1.0f, 0.0f, 2.0f), 0.0f);
  EXPECT_EQ(mathf::clamp(3.0f, 0.0f, 2.0f), 2.0f);
  EXPECT_EQ(mathf::clamp(1.5f, 0.0f, 2.0f), 1.5f);
  // The int calls repeat the float cases, so both argument types are held to the same result at
  // the low end, the high end and in between.
  EXPECT_EQ(mathf::clamp(-1, 0, 2), 0);
  EXPECT_EQ(mathf::clamp(3, 0, 2), 2);
  EXPECT_EQ(mathf::clamp(1, 0, 2), 1);
}

TEST(Clamp, LowerBoundIsTestedFirstWhenBoundsAreSwapped) {
  // lo = 5, hi = 1: below 5 gives 5, anything else is above 1 and gives 1.
  EXPECT_EQ(mathf::clamp(0.0f, 5.0f, 1.0f), 5.0f);
  EXPECT_EQ(mathf::clamp(3.0f, 5.0f, 1.0f), 5.0f);
  // The value equal to lo is the turning point: 5 is not below 5, so the lower test lets it
  // through, and the upper test then finds 5 above 1.
  EXPECT_EQ(mathf::clamp(5.0f, 5.0f, 1.0f), 1.0f);
  EXPECT_EQ(mathf::clamp(7.0f, 5.0f, 1.0f), 1.0f);
  EXPECT_EQ(mathf::clamp(0, 5, 1), 5);
  EXPECT_EQ(mathf::clamp(3, 5, 1), 5);
  EXPECT_EQ(mathf::clamp(5, 5, 1), 1);
  EXPECT_EQ(mathf::clamp(7, 5, 1), 1);
}

TEST(Clamp, Clamp01) {
  EXPECT_EQ(mathf::clamp01(-0.5f), 0.0f);
  EXPECT_EQ(mathf::clamp01(0.25f), 0.25f);
  EXPECT_EQ(mathf::clamp01(1.5f), 1.0f);
}

// Without clamping, t = -1 would give 2 + 2 * -1 = 0 and t = 2 would give 6; the expected 2 and 4
// are the end points themselves. With the ends reversed, 4 + (2 - 4) * 0.25 = 3.5.
TEST(Lerp, ClampsT) {
  EXPECT_EQ(mathf::lerp(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_EQ(mathf::lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_EQ(mathf::lerp(2.0f, 4.0f, 2.0f), 4.0f);
  EXPECT_EQ(mathf::lerp(4.0f, 2.0f, 0.25f), 3.5f);
  // The extra parentheses around the expected vector are needed because the preprocessor would
  // otherwise split the macro arguments at the commas inside the braces.
  EXPECT_EQ(mathf::lerp(Vec3{0, 0, 0}, Vec3{2, 4, 6}, 3.0f), (Vec3{2, 4, 6}));
  EXPECT_EQ(mathf::lerp(Vec2{0, 0}, Vec2{2, 4}, -3.0f), (Vec2{0, 0}));
}

// ---- approximately ----

TEST(Approximately, EqualAndNearValues) {
  EXPECT_TRUE(mathf::approximately(1.0f, 1.0f));
  EXPECT_TRUE(mathf::approximately(1.0f, std::nextafter(1.0f, 2.0f)));
  // The accepted gap here is about 5e-7 of the value and the rejected one on the next line about
  // 1e-5, so the relative tolerance must lie between them.
  EXPECT_TRUE(mathf::approximately(-2.0f, -2.000001f));
  EXPECT_FALSE(mathf::approximately(1.0f, 1.00001f));
  EXPECT_FALSE(mathf::approximately(1.0f, -1.0f));
  EXPECT_FALSE(mathf::approximately(kNaN, kNaN));
}

TEST(Approximately, AgainstZeroMeansAlmostExactlyZero) {
  EXPECT_TRUE(mathf::approximately(0.0f, 0.0f));
  EXPECT_TRUE(mathf::approximately(0.0f, -0.0f));
  // The smallest denormal, about 1.4e-45, still counts as zero, but 1e-30 does not. Code that
  // compares a computed result with zero therefore gets close to an exact test.
  EXPECT_TRUE(mathf::approximately(0.0f, std::numeric_limits<float>::denorm_min()));
  EXPECT_FALSE(mathf::approximately(0.0f, 1e-30f));
  EXPECT_FALSE(mathf::approximately(1e-7f, 0.0f));
}

TEST(Approximately, ScalesWithLargeMagnitudes) {
  // The absolute gap is about 5e23, yet the pair is equal because the gap is judged relative to
  // the operands. Neighbouring floats at the top of the range are about 2e31 apart and must match
  // too.
  EXPECT_TRUE(mathf::approximately(1e30f, 1e30f * 1.0000005f));
  EXPECT_FALSE(mathf::approximately(1e30f, 1e30f * 1.00001f));
  EXPECT_TRUE(mathf::approximately(std::numeric_limits<float>::max(),
                                   std::nextafter(std::numeric_limits<float>::max(), 0.0f)));
}

// ---- Vec3::angle ----

TEST(Vec3Angle, Degrees) {
  EXPECT_NEAR(Vec3::angle({1, 0, 0}, {1, 0, 0}), 0.0f, 1e-3f);
  // The second vector has length 3, and the next one length 2, to show that only direction matters
  // and the inputs need not be normalized.
  EXPECT_NEAR(Vec3::angle({1, 0, 0}, {0, 3, 0}), 90.0f, 1e-3f);
  EXPECT_NEAR(Vec3::angle({1, 0, 0}, {-2, 0, 0}), 180.0f, 1e-3f);
  EXPECT_NEAR(Vec3::angle({1, 0, 0}, {1, 1, 0}), 45.0f, 1e-3f);
  EXPECT_NEAR(Vec3::angle({0, 1, 0}, {1, 0, 0}), 90.0f, 1e-3f);  // unsigned
  EXPECT_NEAR(Vec3::angle({0, 0, 1}, {0, 1, 1}), 45.0f, 1e-3f);
}

// A zero vector has no direction, and dividing by its length would give NaN. The exact comparison
// with 0 fails on NaN, so it pins the special result for either operand.
TEST(Vec3Angle, ZeroVectorGivesZero) {
  EXPECT_EQ(Vec3::angle({0, 0, 0}, {1, 0, 0}), 0.0f);
  EXPECT_EQ(Vec3::angle({1, 0, 0}, {0, 0, 0}), 0.0f);
}

// ---- number formatting ----

template <class T>
struct FormatCase {
  // The type of the value decides how it is formatted: a float and a double written with the same
  // digits hold different binary values, which is why each type has its own table.
  T value;
  const char* pattern;
  const char* expected;
};

// Runs each row through formatNumber. EXPECT_EQ does not stop the loop, so one run reports every
// failing row, and the streamed value and pattern tell which row it was, since all share one
// source line.
template <class T>
void expectFormats(const std::vector<FormatCase<T>>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(formatNumber(c.value, c.pattern), c.expected)
        << "value " << c.value << " pattern \"" << c.pattern << "\"";
  }
}

// Zeros before the point set a minimum width, never a maximum, and zeros after it set the exact
// number of decimals. Rounding comes before padding: 9.96 in "0.0s" becomes 10.0 and gains a
// digit. Only the first run of zeros is a placeholder, so 5 in "0s0" gives "5s0". NaN and the
// infinities replace the whole pattern, suffix included.
TEST(FormatNumber, FloatPatterns) {
  const std::vector<FormatCase<float>> cases = {
      // integer patterns: padding and rounding
      {7.0f, "0", "7"},
      {7.4f, "0", "7"},
      {7.5f, "0", "8"},
      {0.5f, "0", "1"},
      {0.0f, "0", "0"},
      {7.0f, "00", "07"},
      {123.0f, "00", "123"},
      {42.0f, "0000", "0042"},
      {12345.6f, "0000", "12346"},
      // decimals
      {3.14159f, "0.0s", "3.1s"},
      {3.15f, "0.0s", "3.2s"},
      {9.96f, "0.0s", "10.0s"},
      {5.0f, "00.00", "05.00"},
      {5.125f, "00.00", "05.13"},
      {65.4321f, "00.00s", "65.43s"},
      {0.999f, "00.00s", "01.00s"},
      {99.995f, "00.00", "100.00"},
      // rounding on the float's shortest form, half away from zero
      {2.675f, "0.00", "2.68"},
      {1.005f, "0.00", "1.01"},
      {0.125f, "0.00", "0.13"},
      {-2.675f, "0.00", "-2.68"},
      {-0.125f, "0.00", "-0.13"},
      {-7.5f, "0", "-8"},
      {-7.4f, "0", "-7"},
      // negative numbers: the minus stands in front of the padded digits
      {-3.0f, "00", "-03"},
      {-12.5f, "00.00s", "-12.50s"},
      {-0.001f, "0.00", "0.00"},
      {-0.4f, "0", "0"},
      {-0.0f, "0.0", "0.0"},
      // every other character printed unchanged
      {3.0f, "x0y", "x3y"},
      {3.0f, "Time: 00.0s left", "Time: 03.0s left"},
      {5.0f, "0s0", "5s0"},
      {5.0f, "0.", "5."},
      {0.5f, ".00", ".50"},
      {12.5f, ".0", "12.5"},
      {5.0f, "s", "s"},
      {5.0f, "", ""},
      // extremes
      {1e20f, "0", "100000000000000000000"},
      {std::numeric_limits<float>::max(), "0", "340282350000000000000000000000000000000"},
      {std::numeric_limits<float>::denorm_min(), "0.00", "0.00"},
      {kNaN, "00.00s", "NaN"},
      {kInf, "0", "Infinity"},
      {-kInf, "0", "-Infinity"},
  };
  expectFormats(cases);
}

// A value that rounds to zero in its pattern shows no minus (a countdown or time limit never
// reads "-0" or "-00.00s"); one that rounds away from zero keeps it.
TEST(FormatNumber, NoMinusOnWhatRoundsToZero) {
  const char* patterns[] = {"0", "00.00s", "0.0s"};
  struct Case {
    double value;
    const char* expected[3];  // in "0", "00.00s", "0.0s"
  };
  // Whether the minus stays depends on the pattern as well as the value: -0.05 rounds to 0 in "0"
  // and loses it, but gives -0.1 with one decimal and keeps it.
  const Case cases[] = {
      {-0.004, {"0", "00.00s", "0.0s"}},  {-0.005, {"0", "-00.01s", "0.0s"}},
      {-0.0, {"0", "00.00s", "0.0s"}},    {0.004, {"0", "00.00s", "0.0s"}},
      {-0.05, {"0", "-00.05s", "-0.1s"}}, {-0.5, {"-1", "-00.50s", "-0.5s"}},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(formatNumber(c.value, patterns[i]), c.expected[i])
          << "double " << c.value << " pattern \"" << patterns[i] << "\"";
      // The float nearest to each value still has the same short decimal form, so the float and
      // double calls share one expected text, even for the tie at -0.005.
      EXPECT_EQ(formatNumber(static_cast<float>(c.value), patterns[i]), c.expected[i])
          << "float " << c.value << " pattern \"" << patterns[i] << "\"";
    }
  }
}

TEST(FormatNumber, DoublePatterns) {
  const std::vector<FormatCase<double>> cases = {
      {0.125, "0.00", "0.13"},
      {-0.125, "0.00", "-0.13"},
      {2.675, "0.00", "2.68"},  // shortest form "2.675", though the binary value is below it
      {1.0000000001, "0.000000000", "1.000000000"},
      {1e20, "0.0", "100000000000000000000.0"},
      {-1e20, "0", "-100000000000000000000"},
      {1.5e-300, "0.00", "0.00"},
      {std::numeric_limits<double>::quiet_NaN(), "0", "NaN"},
      {-std::numeric_limits<double>::infinity(), "0", "-Infinity"},
  };
  expectFormats(cases);
  // The largest double is about 1.7976931348623157e308, which takes 309 digits in full. Only the
  // length and the 17 leading significant digits are compared.
  const std::string huge = formatNumber(std::numeric_limits<double>::max(), "0");
  EXPECT_EQ(huge.size(), 309u);
  EXPECT_EQ(huge.substr(0, 17), "17976931348623157");
}

// The smallest int has no positive counterpart in int, so negating it there to print its digits
// would overflow; its row guards that case.
TEST(FormatNumber, IntPatterns) {
  const std::vector<FormatCase<int>> cases = {
      {0, "0", "0"},
      {7, "000", "007"},
      {1234, "00", "1234"},
      {-5, "000", "-005"},
      {3, "0.0s", "3.0s"},
      {12, "Level 0", "Level 12"},
      {std::numeric_limits<int>::max(), "0", "2147483647"},
      {std::numeric_limits<int>::min(), "0", "-2147483648"},
  };
  expectFormats(cases);
}

// ---- random ----

TEST(RandomGenerator, SameSeedSameSequence) {
  // Mixes int, float and unit draws in one sequence, so the comparison also covers how they
  // advance the shared generator in turn. Ints below 1000 convert to float exactly, so the cast
  // loses nothing.
  auto draw = [] {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(static_cast<float>(Random::range(0, 1000)));
      out.push_back(Random::range(-3.0f, 3.0f));
      out.push_back(Random::value());
    }
    return out;
  };
  Random::seed(1234);
  const auto first = draw();
  Random::seed(1234);
  EXPECT_EQ(draw(), first);
  Random::seed(1235);
  EXPECT_NE(draw(), first);
}

TEST(RandomGenerator, SequenceIsPinnedForASeed) {
  // Golden values: a change here breaks the replay of recorded runs.
  Random::seed(42);
  std::array<int, 8> drawn{};
  for (int& v : drawn)
    v = Random::range(0, 1000000);
  // Seeding again must restart the sequence from its first draw, whatever was drawn in between.
  Random::seed(42);
  EXPECT_EQ(Random::range(0, 1000000), drawn[0]);
  EXPECT_EQ(drawn,
            (std::array<int, 8>{558742, 543102, 559009, 124193, 317476, 750584, 200754, 814407}));
}

// The range holds seven values, so 5000 draws are ample to meet each of them; the final set fails
// if one is missing, while the asserts stop at the first value out of range.
TEST(RandomGenerator, IntRangeCoversLowerBoundButNeverUpper) {
  Random::seed(7);
  std::set<int> seen;
  for (int i = 0; i < 5000; ++i) {
    const int v = Random::range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));
}

TEST(RandomGenerator, IntRangeEdges) {
  // An empty or reversed range returns its first argument, so callers need no check of their own.
  // From 5 to 6 only 5 is possible, as the upper bound is excluded.
  EXPECT_EQ(Random::range(5, 5), 5);
  EXPECT_EQ(Random::range(5, 2), 5);
  EXPECT_EQ(Random::range(5, 6), 5);
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  // The width of this range, 4294967295, does not fit in an int, so it cannot be computed as a
  // plain int difference. Only the upper bound needs a check, since no int lies below kMin.
  for (int i = 0; i < 1000; ++i) {
    const int v = Random::range(kMin, kMax);
    ASSERT_LT(v, kMax);
  }
}

TEST(RandomGenerator, FloatRangeStaysWithinBoundsInEitherOrder) {
  Random::seed(11);
  // Both start outside the range on the far side, so the first pair of draws replaces them.
  float lowest = 10.0f;
  float highest = -10.0f;
  for (int i = 0; i < 5000; ++i) {
    const float a = Random::range(-2.0f, 3.0f);
    const float b = Random::range(3.0f, -2.0f);
    ASSERT_GE(a, -2.0f);
    // Unlike the int form, the float form may return its upper bound, hence LE here and LT there.
    ASSERT_LE(a, 3.0f);
    ASSERT_GE(b, -2.0f);
    ASSERT_LE(b, 3.0f);
    lowest = std::fmin(lowest, std::fmin(a, b));
    highest = std::fmax(highest, std::fmax(a, b));
  }
  EXPECT_LT(lowest, -1.9f);
  EXPECT_GT(highest, 2.9f);
  EXPECT_EQ(Random::range(1.5f, 1.5f), 1.5f);
  // The difference between these bounds overflows a float to infinity, so computing it in float
  // would spoil the result.
  const float wide =
      Random::range(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
  EXPECT_TRUE(std::isfinite(wide));
}

TEST(RandomGenerator, ValueIsInUnitInterval) {
  Random::seed(3);
  double sum = 0.0;
  for (int i = 0; i < 5000; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  // For an even spread the mean of 5000 draws strays from 0.5 by about 0.004, so a tolerance of
  // 0.05 catches a skewed generator without depending on the seed.
  EXPECT_NEAR(sum / 5000.0, 0.5, 0.05);
}

TEST(RandomGenerator, InsideUnitSphereFillsTheBall) {
  Random::seed(5);
  std::set<int> octants;
  float longest = 0.0f;
  for (int i = 0; i < 2000; ++i) {
    const Vec3 p = Random::insideUnitSphere();
    ASSERT_LE(p.length(), 1.0f);
    longest = std::fmax(longest, p.length());
    // Packs the three signs into a number from 0 to 7; negative x and z with positive y give 1 + 4
    // = 5. All eight must turn up, so no part of the ball is left out.
    octants.insert((p.x < 0 ? 1 : 0) | (p.y < 0 ? 2 : 0) | (p.z < 0 ? 4 : 0));
  }
  EXPECT_EQ(octants.size(), 8u);
  // In an evenly filled ball about 27 percent of the points lie beyond radius 0.9 (1 - 0.729), so
  // the longest draw must pass it.
  EXPECT_GT(longest, 0.9f);
}

// ---- log capture ----

TEST(LogCaptureTest, CollectsInfoAndErrorLinesWhileItLives) {
  Log::info("before");
  LogCapture outer;
  Log::info("ok");
  {
    // Captures nest: a line logged while both live reaches both. The inner one ends with this
    // block, so the error logged after it goes to the outer one alone.
    LogCapture inner;
    Log::error("FSM ERROR: nested");
    EXPECT_EQ(inner.errors(), std::vector<std::string>{"FSM ERROR: nested"});
    EXPECT_TRUE(inner.infos().empty());
  }
  Log::error("An instance of is needed in the scene, but there is none.");
  EXPECT_EQ(outer.infos(), std::vector<std::string>{"ok"});
  EXPECT_EQ(outer.errors(),
            (std::vector<std::string>{
                "FSM ERROR: nested", "An instance of is needed in the scene, but there is none."}));
  // Matches part of a line, here the end of "FSM ERROR: nested".
  EXPECT_TRUE(outer.contains("nested"));
  EXPECT_FALSE(outer.contains("before"));
  // One info and two errors make three lines, kept in the order they were logged, so "ok" comes
  // first.
  ASSERT_EQ(outer.lines().size(), 3u);
  EXPECT_EQ(outer.lines()[0].level, LogLevel::Info);
  outer.clear();
  EXPECT_TRUE(outer.lines().empty());
}

}  // namespace
