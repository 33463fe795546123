#include "platform/engine/ref.h"

#include <algorithm>

namespace {

thread_local std::vector<RefBase*>* collecting = nullptr;

}  // namespace

RefBase::Collector::Collector(std::vector<RefBase*>& into) : previous_(collecting) {
  collecting = &into;
}

RefBase::Collector::~Collector() {
  collecting = previous_;
}

void RefBase::Noted() {
  if (collecting) {
    collecting->push_back(this);
  }
}

void RefBase::Forgotten() {
  if (!collecting) {
    return;
  }
  // A temporary copy dies soon after it was made, so look from the end.
  auto it = std::find(collecting->rbegin(), collecting->rend(), this);
  if (it != collecting->rend()) {
    collecting->erase(std::next(it).base());
  }
}
