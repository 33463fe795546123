// Small scenes and helpers shared by the renderer's tests: objects are built straight on an
// engine, as a layout would build them.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/scripted_ads.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_rect.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_view.h"

namespace screen_scene {

inline GameObject* Make(Engine& engine, GameObject* parent, const std::string& name,
                        CanvasRect rect) {
  GameObject* object = engine.CreateObject(name, parent);
  object->SetLocalPosition({rect.x, rect.y, 0});
  object->SetSize(rect.width, rect.height);
  return object;
}

inline GameObject* MakePanel(Engine& engine, const std::string& name, Color background = {}) {
  GameObject* panel = Make(engine, nullptr, name, {0, 0, 360, 640});
  panel->AddComponent<Panel>()->background =
      background == Color{} ? Color{0xF8, 0xFA, 0xFC, 0xFF} : background;
  return panel;
}

inline Label* MakeLabel(Engine& engine, GameObject* parent, const std::string& name,
                        CanvasRect rect, const std::string& text, Color color, bool wrap = true) {
  auto* label = Make(engine, parent, name, rect)->AddComponent<Label>();
  label->SetText(text);
  label->color = color;
  label->wrap = wrap;
  return label;
}

// A button with a caption whose handler counts its presses.
inline Button* MakeButton(Engine& engine, GameObject* parent, const std::string& name,
                          CanvasRect rect, int* presses, bool interactable = true) {
  GameObject* object = Make(engine, parent, name, rect);
  auto* button = object->AddComponent<Button>();
  button->interactable = interactable;
  button->Bind(name, [presses] { ++*presses; });
  auto* caption = object->AddComponent<Label>();
  caption->SetText(name);
  caption->align = TextAlign::Center;
  caption->color = {0xFF, 0xFF, 0xFF, 0xFF};
  return button;
}

// A viewport with a scroll container of `count` lines, each a label "Line N".
inline ScrollView* MakeList(Engine& engine, GameObject* parent, CanvasRect viewport, int count,
                            Color textColor) {
  GameObject* port = Make(engine, parent, "viewport", viewport);
  GameObject* container = Make(engine, port, "listItemFolder", {0, 0, viewport.width, 0});
  auto* view = container->AddComponent<ScrollView>();
  for (int i = 0; i < count; ++i) {
    MakeLabel(engine, container, "line", {}, "Line " + std::to_string(i), textColor);
  }
  view->LayoutChildren();
  return view;
}

// Puts a loaded scripted ad on screen; it covers from the next frame's BeginFrame.
inline std::shared_ptr<InterstitialAd> ShowAd(ScriptedAds& ads) {
  std::shared_ptr<InterstitialAd> loaded;
  ads.LoadInterstitial("unit", AdRequest(),
                       [&](std::shared_ptr<InterstitialAd> ad, std::shared_ptr<LoadAdError>) {
                         loaded = std::move(ad);
                       });
  ads.CompleteOldestLoad(true);
  if (loaded) {
    loaded->Show();
  }
  ads.BeginFrame();
  return loaded;
}

}  // namespace screen_scene
