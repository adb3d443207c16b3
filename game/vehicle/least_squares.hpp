#pragma once
// The straight line fitted through a curve by least squares, as the steering time and the engine
// torque use it. The means are single precision, the sums double precision.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/util/math.hpp"

double leastSquaresSlope(const std::vector<Vec2>& points);
double leastSquaresIntercept(const std::vector<Vec2>& points);

// Scene-data checks for the curves the fit needs: `field` must hold at least two points with
// different x values, or (for a list of numbers) at least `minimum` entries. Values of the wrong
// type are left to the field's own check.
std::optional<std::string> checkFittableCurve(const nlohmann::json& component,
                                              const std::string& field);
std::optional<std::string> checkListLength(const nlohmann::json& component,
                                           const std::string& field, std::size_t minimum);
// Fails when a list field holds a 0 that the model would divide by.
std::optional<std::string> checkNoZero(const nlohmann::json& component, const std::string& field);
