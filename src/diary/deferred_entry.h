// DeferredEntry: a diary entry whose card, label and text component are made when first
// needed (see DeferredParts), with the text it shows kept until then. An entry is deferred
// only where its text component's first activation would change nothing (no food code set),
// so the entry shows the text it was made with, as an entry made whole does.
#pragma once

#include <string>
#include <utility>

#include "platform/engine/deferred_parts.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/label.h"

class DeferredEntry : public DeferredParts {
 public:
  explicit DeferredEntry(std::string shown) : shown_(std::move(shown)) {}

  const std::string& Shown() const { return shown_; }
  // The text that `entry` shows, from its label or from what waits to make it.
  static const std::string& ShownText(const GameObject& entry) {
    if (const auto* deferred = dynamic_cast<const DeferredEntry*>(entry.Deferred())) {
      return deferred->shown_;
    }
    static const std::string kNone;
    const Label* label = entry.GetComponentInChildren<Label>();
    return label ? label->Text() : kNone;
  }

  // Makes `entry` show `text`; its parts are made first when they wait.
  static void SetShownText(GameObject& entry, std::string text) {
    entry.GetEngine().EnsureBuilt(entry);
    if (Label* label = entry.GetComponentInChildren<Label>()) {
      label->SetText(std::move(text));
    }
  }

  void Made(GameObject& entry) override {
    if (Label* label = entry.GetComponentInChildren<Label>()) {
      label->SetText(std::move(shown_));
    }
  }

 private:
  std::string shown_;
};
