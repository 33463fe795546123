// PanelMaker: makes the objects of the diary's panels (buttons bound to the diary's
// operations, notes, grids of tiles, the way back), with the sizes they share, both while the
// scene is built and when a hidden panel is built. It is a value, so what makes a
// panel later can keep one.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/layout_kit.h"
#include "app/theme.h"
#include "platform/engine/built_parts.h"

class calculator;

class PanelMaker {
 public:
  static constexpr float kBottomY = theme::kCanvasHeight - theme::kMargin - theme::kTouch;
  static constexpr float kFullWidth = theme::kCanvasWidth - 2 * theme::kMargin;
  static constexpr Rect kBottomButton{theme::kMargin, kBottomY, kFullWidth, theme::kTouch};
  // Grids of two columns fit twenty foods above the bottom button.
  static constexpr float kTileHeight = theme::kSmallestTarget;
  static constexpr float kTilePitch = 50;
  static constexpr float kGridTop = 68;

  struct Tile {
    std::string_view operation;  // the catalogue's name, or a literal
    std::string caption;
    ButtonStyle style = ButtonStyle::Tile;
  };

  PanelMaker(Engine& engine, calculator* controller) : engine_(&engine), c_(controller) {}

  // A hidden, full-canvas panel at the top level, whose title and the rest `parts` makes when
  // the panel is built.
  static GameObject* HiddenPanel(Engine& engine, const char* name,
                                 std::unique_ptr<BuiltParts> parts);
  // What such a panel makes first: its own background and its title.
  void Top(GameObject& panel, const std::string& title) const;

  Button* Bound(GameObject* panel, const std::string& operation, Rect rect,
                const std::string& caption, ButtonStyle style = ButtonStyle::Primary) const;
  void Note(GameObject* panel, Rect rect, const std::string& text) const;
  // Lays tiles out two to a row from `top`.
  void Grid(GameObject* panel, float top, const std::vector<Tile>& tiles,
            float height = kTileHeight, float pitch = kTilePitch) const;
  void Back(GameObject* panel, const std::string& caption) const;

 private:
  Engine* engine_;
  calculator* c_;
};
