/*
 * Contains the codec code that needs no template: shape and range checks for vectors and colours,
 * the reading of hex colours, and the check of an event's listeners. A check returns nothing for a
 * good value and otherwise text that says what was expected. Colours are applied without a second
 * look, so the check has to come first.
 */
#include "platform/scene/field_codec.hpp"

#include "platform/core/game_object.hpp"

// No object becomes JSON null, the form in which the reference codecs accept "none".
nlohmann::json objectRefJson(const GameObject* object) {
  return object ? nlohmann::json(object->path()) : nlohmann::json(nullptr);
}

namespace {
bool isNumberList(const nlohmann::json& j, std::size_t minSize, std::size_t maxSize) {
  if (!j.is_array() || j.size() < minSize || j.size() > maxSize) return false;
  for (const auto& v : j)
    if (!isFiniteFloat(v)) return false;
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool parseHexColor(const std::string& s, Color* out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  // Each step reads the two digits after i, so seven characters give three channels and alpha
  // keeps its 1. "#ff8000" gives 255, 128 and 0, that is 1, about 0.502 and 0.
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
    const int hi = hexDigit(s[i + 1]);
    const int lo = hexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  // Written only once all digits are good; a null out asks for the check alone.
  if (out) *out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}
}  // namespace

std::optional<std::string> FieldCodec<Vec2>::validate(const nlohmann::json& j,
                                                      const ValidationContext&) {
  if (isNumberList(j, 2, 2)) return std::nullopt;
  return describe();
}

std::optional<std::string> FieldCodec<Vec3>::validate(const nlohmann::json& j,
                                                      const ValidationContext&) {
  if (isNumberList(j, 2, 3)) return std::nullopt;
  return describe();
}

std::optional<std::string> FieldCodec<Color>::validate(const nlohmann::json& j,
                                                       const ValidationContext&) {
  if (isNumberList(j, 3, 4)) {
    for (const auto& channel : j)
      if (const double c = channel.get<double>(); !(c >= 0.0 && c <= 1.0))
        return "colour channels from 0 to 1 (" + describe() + ")";
    return std::nullopt;
  }
  if (j.is_string() && parseHexColor(j.get<std::string>(), nullptr)) return std::nullopt;
  return describe();
}

void FieldCodec<Color>::apply(Color& v, const nlohmann::json& j, BuildContext&) {
  if (j.is_string()) {
    parseHexColor(j.get<std::string>(), &v);
    return;
  }
  v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
       j.size() > 3 ? j[3].get<float>() : 1.0f};
}

std::optional<std::string> FieldCodec<SceneEvent>::validate(const nlohmann::json& j,
                                                            const ValidationContext& ctx) {
  if (!j.is_array()) return describe();
  // Reports the first bad listener, counted from 0.
  for (std::size_t i = 0; i < j.size(); ++i)
    if (auto e = ctx.checkListener(j[i])) return "listener " + std::to_string(i) + ": " + *e;
  return std::nullopt;
}
