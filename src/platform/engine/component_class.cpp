/*
 * Numbers component classes from 0; the atomic keeps concurrent first uses distinct.
 */
#include "platform/engine/component_class.h"

#include <atomic>

std::uint32_t ComponentClass::NextId() {
  static std::atomic<std::uint32_t> next{0};
  return next++;
}
