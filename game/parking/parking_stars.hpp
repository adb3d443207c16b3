#pragma once
// A parking slot's rating, shown by its star children.
enum class parkingStars { none = 0, oneStar = 1, twoStars = 2, threeStars = 3 };
