#pragma once
// The columns of a shop catalogue line, in file order.

enum class AssetData { name = 0, photo = 1, price = 2, link = 3, description = 4 };
