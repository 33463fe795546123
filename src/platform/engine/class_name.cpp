#include "platform/engine/class_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string ClassName(const std::type_info& type) {
  const char* mangled = type.name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // The app's classes live in no namespace; test doubles may sit in an anonymous one.
  const auto scope = name.rfind("::");
  return scope == std::string::npos ? name : name.substr(scope + 2);
}
