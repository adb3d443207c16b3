// The scene loader reads most files straight into the plan and the rest through one nlohmann
// document. Both must give the same plan for a good file and the same messages for a bad one:
// every shipped scene, and texts at the edges of JSON and of the scene format. (The mutation
// test and the fuzz targets hold damaged files to the same through their harness.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/fuzz_harness.hpp"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A scene of one object around `object`'s keys, or with `components` as its components.
std::string withObject(const std::string& object) {
  return R"({"objects": [)" + object + "]}";
}
std::string withComponent(const std::string& component) {
  return withObject(R"({"name": "a", "components": [)" + component + "]}");
}

TEST(SceneReaders, AgreeOnEveryShippedScene) {
  int scenes = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(PARKING_ASSET_DIR) / "scenes")) {
    if (entry.path().extension() != ".json") continue;
    ++scenes;
    EXPECT_EQ(readersDisagree(readFile(entry.path())), "") << entry.path();
  }
  EXPECT_GT(scenes, 30);
}

TEST(SceneReaders, AgreeAtTheEdgesOfJsonAndOfTheFormat) {
  const std::string sprite = R"({"kind": "SpriteRenderer", "size": )";
  const std::string cases[] = {
      // strings: escapes, surrogate pairs, raw UTF-8, bytes that are not UTF-8, control bytes
      withObject(R"({"name": "a\u00e9\"\\\/\b\f\n\r\tb"})"),
      withObject(R"({"name": "\ud83d\ude97 car"})"),
      withObject(R"({"name": "\ud83d"})"),
      withObject(R"({"name": "\ude97"})"),
      withObject(R"({"name": "\u12"})"),
      withObject(R"({"name": "\x"})"),
      withObject("{\"name\": \"caf\xc3\xa9 \xe2\x98\x85 \xf0\x9f\x9a\x97\"}"),
      withObject("{\"name\": \"\xc0\xaf\"}"),
      withObject("{\"name\": \"\xed\xa0\x80\"}"),
      withObject("{\"name\": \"\xf4\x90\x80\x80\"}"),
      withObject("{\"name\": \"a\tb\"}"),
      withObject(std::string("{\"name\": \"a\"}\0", 14)),
      withObject(R"({"name": "a"})") + std::string(1, '\0'),
      // numbers: kinds, signs, exponents, the ends of the integer and double ranges
      withComponent(sprite + "[-0, 0]}"),
      withComponent(sprite + "[1e2, 1E+2]}"),
      withComponent(sprite + "[-1.5e-3, 0.25]}"),
      withComponent(sprite + "[18446744073709551615, 1]}"),
      withComponent(sprite + "[18446744073709551616, 1]}"),
      withComponent(sprite + "[-9223372036854775808, 1]}"),
      withComponent(sprite + "[-9223372036854775809, 1]}"),
      withComponent(sprite + "[1e400, 1]}"),
      withComponent(sprite + "[1e-400, 1]}"),
      withComponent(sprite + "[01, 1]}"),
      withComponent(sprite + "[1., 1]}"),
      withComponent(sprite + "[.5, 1]}"),
      withComponent(sprite + "[+1, 1]}"),
      withComponent(sprite + "[1, 1,]}"),
      withComponent(sprite + "[1, 1]"),
      withComponent(R"({"kind": "SpriteRenderer", "size": [1, 1], "size": [2, 2]})"),
      withComponent(R"({"kind": "SpriteRenderer", "enabled": false, "// note": [{"a": null}]})"),
      withComponent(R"({"kind": "SpriteRenderer", "enabled": 1})"),
      withComponent(R"({"kind": "NoSuchKind"})"),
      withComponent(R"({"size": [1, 1]})"),
      withComponent(R"([])"),
      // object keys: any order, written twice, unknown, comments, prefab instances
      withObject(R"({"children": [{"name": "c"}], "id": "x", "name": "p", "active": false,
                     "tag": "Finish", "transform": {"scale": 2, "rotation": 90,
                     "position": [1, 2, 3]}})"),
      withObject(R"({"name": "a", "name": "b"})"),
      withObject(R"({"name": "a", "colour": 1})"),
      withObject(R"({"name": "a/b"})"),
      withObject(R"({"name": ""})"),
      withObject(R"({"name": 1})"),
      withObject(R"({"tag": "x"})"),
      withObject(R"({"name": "a", "active": "yes"})"),
      withObject(R"({"name": "a", "id": ""})"),
      withObject(R"({"name": "a", "id": "x"}, {"name": "b", "id": "x"})"),
      withObject(R"({"name": "a", "transform": {"position": [1]}})"),
      withObject(R"({"name": "a", "transform": {"position": [1, 2, 3, 4]}})"),
      withObject(R"({"name": "a", "transform": {"position": [1, "2"]}})"),
      withObject(R"({"name": "a", "transform": {"position": 1}})"),
      withObject(R"({"name": "a", "transform": {"position": [1, 1e39]}})"),
      withObject(R"({"name": "a", "transform": {"position": [1, 2], "position": "x"}})"),
      withObject(R"({"name": "a", "transform": {"position": "x", "position": [1, 2]}})"),
      withObject(R"({"name": "a", "transform": {"rotation": [90]}})"),
      withObject(R"({"name": "a", "transform": {"rotation": -0, "scale": [2, 3]}})"),
      withObject(R"({"name": "a", "transform": {"scale": [2, 3, 4], "// x": {"y": 1e400}}})"),
      withObject(R"({"name": "a", "transform": {"scale": [2, 3, 4], "// x": [1]}})"),
      withObject(R"({"name": "a", "transform": {"scale": null}})"),
      withObject(R"({"name": "a", "transform": {}})"),
      withObject(R"({"name": "a", "transform": [1, 2]})"),
      withObject(R"({"name": "a", "transform": {"turn": 1}})"),
      withObject(R"({"name": "a", "// why": {"deep": [1, 2]}, "children": [{"name": "b"}]})"),
      withObject(R"({"name": "a", "children": [{"prefab": "slot", "name": "bay"}]})"),
      withObject(R"({"transform": {"position": [4, 5]}, "prefab": "slot"})"),
      withObject(R"({"prefab": "no_such_prefab"})"),
      withObject(R"({"name": "a", "prefab": "slot", "colour": 1})"),
      withObject(R"(1)"),
      // the file as a whole
      "",
      "[]",
      "1",
      "-0",
      " 42 ",
      "true",
      "null",
      R"("objects")",
      R"({"objects": {}})",
      R"({"name": "n", "// c": 1, "objects": []})",
      R"({"objects": [], "objects": [{"name": "a"}]})",
      R"({"objects": [], "extra": 1})",
      R"({"objects": []} {})",
      R"({"objects": [],})",
      "\xef\xbb\xbf{\"objects\": []}",
      " \t\r\n{\"objects\": []} \n",
      std::string(300, '[') + std::string(300, ']'),
      R"({"objects": [{"name": "a", "components": [{"kind": "SpriteRenderer", "x": )" +
          std::string(300, '[') + std::string(300, ']') + "}]}]}",
  };
  for (const std::string& text : cases)
    EXPECT_EQ(readersDisagree(text), "") << text;
}

}  // namespace
