#pragma once
class ComponentRegistry;

// The driving assists: path guide, ghost of the best run, crash freeze.
void register_assists(ComponentRegistry& registry);
