/*
 * Fits a straight line to curve points and, separately, vets the scene data such a fit depends on.
 * The fit has no guard of its own: an empty list makes the means 0 / 0, and equal x values leave
 * the slope dividing by a zero spread. The checks return a message to reject the data and nullopt
 * to let it pass.
 */
#include "game/vehicle/least_squares.hpp"

namespace {

void means(const std::vector<Vec2>& points, float* meanX, float* meanY) {
  float sumX = 0.0f, sumY = 0.0f;
  for (const Vec2& p : points) {
    sumX += p.x;
    sumY += p.y;
  }
  const auto n = static_cast<float>(points.size());
  *meanX = sumX / n;
  *meanY = sumY / n;
}

}  // namespace

// For (0, 1) and (2, 5) the means are 1 and 3, sxy is 4 and sxx is 2, so the slope is 2.
double leastSquaresSlope(const std::vector<Vec2>& points) {
  float mx = 0.0f, my = 0.0f;
  means(points, &mx, &my);
  double sxy = 0.0, sxx = 0.0;
  for (const Vec2& p : points) {
    const double dx = static_cast<double>(p.x) - static_cast<double>(mx);
    sxy += dx * (static_cast<double>(p.y) - static_cast<double>(my));
    sxx += dx * dx;
  }
  return sxy / sxx;
}

double leastSquaresIntercept(const std::vector<Vec2>& points) {
  float mx = 0.0f, my = 0.0f;
  means(points, &mx, &my);
  // The fitted line passes through the mean point, which fixes the intercept: 3 - 2 * 1 = 1 for
  // the points above.
  return static_cast<double>(my) - leastSquaresSlope(points) * static_cast<double>(mx);
}

std::optional<std::string> checkFittableCurve(const nlohmann::json& component,
                                              const std::string& field) {
  const auto it = component.find(field);
  const std::string problem =
      field + ": the curve needs at least two points with different x values";
  if (it == component.end()) return problem + ", and there is none";
  if (!it->is_array()) return std::nullopt;
  bool haveFirst = false;
  double firstX = 0.0;
  for (const auto& point : *it) {
    if (!point.is_array() || point.empty() || !point[0].is_number()) return std::nullopt;
    const double x = point[0].get<double>();
    // Later x values are compared with the first one as floats, the precision the fit works in;
    // 0.1 and 0.1000000001 count as equal.
    if (!haveFirst) {
      firstX = x;
      haveFirst = true;
    } else if (static_cast<float>(x) != static_cast<float>(firstX)) {
      return std::nullopt;
    }
  }
  // Reached by an empty list and by one whose x values all coincide.
  return problem;
}

std::optional<std::string> checkListLength(const nlohmann::json& component,
                                           const std::string& field, std::size_t minimum) {
  const auto it = component.find(field);
  // An absent field counts as 0 entries and fails, unlike in checkNoZero, where it passes.
  if (it != component.end() && (!it->is_array() || it->size() >= minimum)) return std::nullopt;
  return field + ": needs at least " + std::to_string(minimum) + " entries, got " +
         std::to_string(it == component.end() ? 0 : it->size());
}

std::optional<std::string> checkNoZero(const nlohmann::json& component, const std::string& field) {
  const auto it = component.find(field);
  if (it == component.end() || !it->is_array()) return std::nullopt;
  for (std::size_t i = 0; i < it->size(); ++i)
    if ((*it)[i].is_number() && (*it)[i].get<double>() == 0.0)
      return field + ": entry " + std::to_string(i) + " is 0; the car's speed divides by it";
  return std::nullopt;
}
