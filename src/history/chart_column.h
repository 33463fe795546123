// ChartColumn: the objects of one day's column in the history chart, as the layout makes
// them: the bar, the day's total above it and its date below it.
#pragma once

class GameObject;
class Image;
class Label;

struct ChartColumn {
  GameObject* column = nullptr;
  Image* bar = nullptr;
  Label* value = nullptr;
  Label* date = nullptr;
};
