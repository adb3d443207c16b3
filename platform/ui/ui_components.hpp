#pragma once
class ComponentRegistry;
// Registers the UI kinds (Canvas, RectTransform, Image, Text, Button...) and their enumerations.
void registerUiComponents(ComponentRegistry& registry);
