/*
 * Makes a diary panel in two stages. HiddenPanel creates just the inactive top object and hands
 * over the parts that fill it later; the other methods are the steps such parts use, each adding
 * to the panel it is given. Bound makes the buttons for both Grid and Back.
 */
#include "app/panel_maker.h"

#include "diary/calculator.h"

GameObject* PanelMaker::HiddenPanel(Engine& engine, const char* name,
                                    std::unique_ptr<BuiltParts> parts) {
  GameObject* panel = engine.CreateDeferred(name, nullptr, std::move(parts));
  panel->SetSize(theme::kCanvasWidth, theme::kCanvasHeight);
  panel->SetActive(false);
  return panel;
}

void PanelMaker::Top(GameObject& panel, const std::string& title) const {
  panel.AddComponent<Panel>()->background = theme::kBackground;
  layout::MakeTitle(*engine_, &panel, title);
}

Button* PanelMaker::Bound(GameObject* panel, const std::string& operation, Rect rect,
                          const std::string& caption, ButtonStyle style) const {
  return layout::MakeBoundButton(*engine_, panel, c_, operation, rect, caption, style);
}

void PanelMaker::Note(GameObject* panel, Rect rect, const std::string& text) const {
  Label* note = layout::MakeLabel(*engine_, panel, "note", rect, text, theme::kCaption);
  note->color = theme::kMutedText;
}

// Tiles fill row by row, left then right, each half the full width less one gap. With the default
// pitch and a top of 68, tile 2 starts the second row at y = 118. The pitch runs from top to top,
// so it must exceed the height to leave space between rows.
void PanelMaker::Grid(GameObject* panel, float top, const std::vector<Tile>& tiles, float height,
                      float pitch) const {
  const float width = (kFullWidth - theme::kGap) / 2;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const float x = theme::kMargin + static_cast<float>(i % 2) * (width + theme::kGap);
    const float y = top + static_cast<float>(i / 2) * pitch;
    Bound(panel, std::string(tiles[i].operation), {x, y, width, height}, tiles[i].caption,
          tiles[i].style);
  }
}

void PanelMaker::Back(GameObject* panel, const std::string& caption) const {
  Bound(panel, "Back", kBottomButton, caption, ButtonStyle::Secondary)->goesBack = true;
}
