#pragma once
// The references that scene data may set although the component looks them up itself when they
// are left empty, as the Markdown table of the scene-format document.
#include <string>

class ComponentRegistry;

// One row per kind and field, kinds in name order, fields in registration order.
std::string lookedUpReferenceTable(const ComponentRegistry& registry);
