// What the scene loader refuses, and how it says so: nesting beyond the depth limit, values
// that no field's type holds, documented ranges, loops of events, and short messages however
// large the offending value is. The files in tests/data/refused are the cases that once
// crashed, hung or broke the game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/runners/runtime.hpp"
#include "platform/core/scene_event.hpp"
#include "platform/scene/json_limits.hpp"
#include "platform/scene/scene_plan.hpp"
#include "platform/util/log.hpp"

namespace {

using ::testing::HasSubstr;

// Gives scene text to parseScene with the game's own registry and checks the errors that come
// back: how many, in which order, where they point and how long they are. The text is either put
// together by small helpers, for sizes no one would store in a file, or read from the test data; a
// file that cannot be opened reads as empty text. Nothing is built from these scenes, as the
// checks end at the parsed result. The last test leaves scenes aside and invokes events directly,
// for a loop that exists only in code and so has no wiring to check.
std::string readData(const std::string& name) {
  std::ifstream in(std::filesystem::path(PARKING_TEST_DATA_DIR) / name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An empty result means the text was accepted.
std::vector<std::string> problems(const std::string& text) {
  return parseScene("scene.json", text, gameRegistry()).errors;
}

// Puts nothing between the two halves: nested("[", "]", 3) gives [[[]]]. With an opening such as
// {"x": the innermost key is left without a value, which is not valid JSON, so such text is only
// fit for depths that are refused before the parser gets there.
std::string nested(const std::string& open, const std::string& close, int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i)
    text += open;
  for (int i = 0; i < depth; ++i)
    text += close;
  return text;
}

// Each level adds two to the nesting, an object and its array of children, on top of the outer
// object and its list. A depth of 100 thus nests 2 + 2 x 100 = 202 deep, within the limit of 256,
// and 9000 nests 18002 deep.
std::string deepChildren(int depth) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < depth; ++i)
    text += R"({"name": "o", "children": [)";
  for (int i = 0; i < depth; ++i)
    text += "]}";
  return text + "]}";
}

TEST(SceneLimits, NestingBeyondTheLimitIsRefusedWithThePointerWhereItStarts) {
  struct Case {
    const char* what;
    std::string text;
    std::string pointerStart;
  };
  // Pointers are given only as far as their start, since the full path would run on to the limit.
  // In a JSON pointer a slash inside a key is written ~1, so the key // appears as ~1~1. That case
  // shows that the limit also holds below comment keys.
  const Case cases[] = {
      {"100000 arrays in a field",
       R"({"objects": [{"name": "a", "components": [{"kind": "LineRenderer", "points": )" +
           nested("[", "]", 100000) + "}]}]}",
       "/objects/0/components/0/points/0/0/0/"},
      {"100000 objects under a comment key",
       R"({"objects": [{"name": "a", "components": [{"kind": "LineRenderer", "//": )" +
           nested(R"({"x": )", "}", 100000) + "}]}]}",
       "/objects/0/components/0/~1~1/x/x/x/"},
      {"9000 levels of children", deepChildren(9000), "/objects/0/children/0/children/0/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto errors = problems(c.text);
    // Exactly one error: the levels further down must not add their own, nor may a syntax error be
    // reported beside it.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("scene.json: " + c.pointerStart));
    EXPECT_THAT(errors[0], HasSubstr("nested deeper than 256 arrays and objects"));
  }
  // A deep scene within the limit still loads.
  EXPECT_THAT(problems(deepChildren(100)), ::testing::IsEmpty());
}

TEST(SceneLimits, MessagesShowAShortPrefixOfAnyValue) {
  const std::string huge(10'000'000, 'x');
  // A long string, a deep value and a long key, each where another type is expected. The 250
  // arrays stand inside three outer levels, 253 in all, so that case is refused for its type and
  // not for its depth.
  const std::string texts[] = {
      R"({"objects": [{"name": "a", "tag": [")" + huge + R"("]}]})",
      R"({"objects": [{"name": "a", "tag": )" + nested("[", "]", 250) + "}]}",
      R"({"objects": [{"name": "a", "components": [{"kind": "Camera", "orthographicSize": {")" +
          huge + R"(": 1}}]}]})",
  };
  for (const std::string& text : texts) {
    const auto errors = problems(text);
    ASSERT_EQ(errors.size(), 1u);
    // The bound covers the whole message, pointer included. Only 300 characters are printed on
    // failure, or a fault here would put ten million into the test's output.
    EXPECT_LT(errors[0].size(), 200u) << errors[0].substr(0, 300);
    EXPECT_THAT(errors[0], HasSubstr("..."));
  }
  // Short values are shown whole; text that is not UTF-8 is shown, not thrown.
  EXPECT_EQ(describeJson(nlohmann::json::array({1, "two"})), R"([1,"two"])");
  // The byte 0xff cannot occur in UTF-8 and is shown as the replacement character U+FFFD, the
  // three bytes EF BF BD. The JSON library's dump throws on such text unless told to replace it.
  EXPECT_EQ(describeJson(std::string("a\xff")), "\"a\xEF\xBF\xBD\"");
}

TEST(SceneLimits, RefusedRegressionScenesNameEveryProblem) {
  struct Case {
    const char* file;
    std::vector<std::string> messages;  // one error each, in order
    std::string where = ": /";          // what follows the file's name: a JSON pointer
  };
  // The messages are fragments. Some values sit just past a type: 4294967296 is 2^32, one more
  // than 32 unsigned bits hold, and 18446744073709551615 is 2^64 - 1, which would turn into -1 and
  // look in range if it were read as a signed 64-bit number. 1e309 is past the largest double, so
  // parsing itself fails and the place is a line and column instead of a pointer.
  const Case cases[] = {
      {"click_clicks_itself.json",
       {"/objects/0/children/0/components/2/onClick: an endless loop of events: a listener "
        "calls Button.click on /Canvas/button, which invokes onClick"}},
      {"gear_events_call_each_other.json",
       {"/objects/0/components/0/onDrive: an endless loop",
        "/objects/0/components/0/onRear: an "
        "endless loop"}},
      {"floats_beyond_float_range.json",
       {"/objects/0/transform/position: expected [x, y]", "/objects/1/transform/rotation",
        "/objects/2/transform/scale", "/objects/3/components/0/size",
        "/objects/4/components/0/brakingForce: expected a number within the float range"}},
      {"listener_args_out_of_range.json",
       {"triggerTransition takes, not 4294967296", "setFillAmount takes, not 1e+39",
        "setPositionCount takes (a number of at most 10000), not 2147483647"}},
      {"car_divides_by_zero.json",
       {"differentialRatio: expected a number greater than 0, got 0",
        "wheelRadius: expected a number greater than 0, got 0",
        "gearRatios: entry 1 is 0; the car's speed divides by it",
        "vehicleLength: expected a number greater than 0, got -2",
        "vehicleMass: expected a number greater than 0, got 0"}},
      {"level_number_overflows.json",
       {"levelNumber: expected a number from 1 to 100000, got 2147483647"}},
      {"scene_is_a_number.json", {"expected an object with \"objects\", got 42"}},
      {"integers_past_63_bits.json",
       {"/objects/0/components/0/depth: expected a whole number in the 32-bit range, got "
        "18446744073709551615",
        "/objects/1/components/0/sortingOrder: expected a whole number in the 32-bit range"}},
      {"colour_channels_outside_0_1.json",
       {"/objects/0/components/0/color: expected colour channels from 0 to 1",
        "/objects/1/components/0/backgroundColor: expected colour channels from 0 to 1"}},
      {"scene_name_is_a_number.json", {"/name: expected the scene's name as a string, got 12"}},
      {"number_beyond_double.json",
       {":4:48: number out of range: number overflow parsing '1e309'"},
       ":4:48:"},
      {"nested_too_deep.json", {": nested deeper than 256 arrays and objects"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto errors =
        parseScene(c.file, readData(std::string("refused/") + c.file), gameRegistry()).errors;
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(errors.size(), c.messages.size()) << (errors.empty() ? "" : errors[0]);
    for (std::size_t i = 0; i < errors.size(); ++i) {
      // Compared by position, so a change in the order in which the parser reports problems fails
      // here too.
      EXPECT_THAT(errors[i], HasSubstr(c.messages[i]));
      EXPECT_THAT(errors[i], ::testing::StartsWith(std::string(c.file) + c.where));
    }
  }
}

TEST(SceneLimits, WiringThatEndsIsNotALoop) {
  // The gear's drive event calls its action once: the action then invokes the reverse event,
  // which has no listener, so the chain ends.
  const std::string once = R"({"objects": [{"name": "gear", "components": [
    {"kind": "basicGearBehaviour",
     "onDrive": [{"target": "/gear", "kind": "basicGearBehaviour", "call": "action"}]}]}]})";
  // A button clicking another button that only sets a value.
  const std::string chain = R"({"objects": [{"name": "Canvas", "components": [{"kind": "Canvas"}],
    "children": [
      {"name": "a", "components": [{"kind": "RectTransform"}, {"kind": "Image"},
        {"kind": "Button", "onClick": [{"target": "/Canvas/b", "kind": "Button", "call": "click"}]}]},
      {"name": "b", "components": [{"kind": "RectTransform"}, {"kind": "Image"},
        {"kind": "Button", "onClick": [{"target": "/Canvas/b", "kind": "Image", "set": "fillAmount",
                                        "arg": 0.5}]}]}]}]})";
  // The listener sits on the gear and targets the same gear, so a check that refused every call
  // back to its own object would fail here. Only a chain that returns to an event already in it is
  // a loop.
  EXPECT_THAT(problems(once), ::testing::IsEmpty());
  EXPECT_THAT(problems(chain), ::testing::IsEmpty());
}

TEST(EventChains, ALoopTheWiringHidesIsCutWithOneErrorAndTheGameGoesOn) {
  // Two events that each invoke the other twice: without the cut, 2^depth calls.
  SceneEvent a, b;
  // Counts both listeners together, so that the bound below covers the whole chain.
  int calls = 0;
  a.addListener([&] {
    ++calls;
    b.Invoke();
    b.Invoke();
  });
  b.addListener([&] {
    ++calls;
    a.Invoke();
    a.Invoke();
  });
  LogCapture log;
  a.Invoke();
  // The bound grows with the square of the depth, not as a power of two. Were the limit 20, it
  // would allow 800 calls where doubling at each level would give about a million.
  EXPECT_LE(calls, 2 * SceneEvent::kMaxInvokeDepth * SceneEvent::kMaxInvokeDepth);
  // Many branches run into the limit, but the chain as a whole reports it once.
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_THAT(log.errors()[0], HasSubstr("event chain cut"));
  // The next chain starts afresh.
  int later = 0;
  // A separate event invoked after the cut must reach its listener: whatever the cut left behind
  // has to be cleared once the outermost Invoke returns.
  SceneEvent c;
  c.addListener([&] { ++later; });
  c.Invoke();
  EXPECT_EQ(later, 1);
  // Still the one error from before, so the new chain was not taken for part of the old one.
  EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
