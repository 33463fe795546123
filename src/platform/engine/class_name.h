// The name of a class as the app knows it ("calculator", "FoodPanelParts"): demangled, without
// its namespaces, for the error log's lines about a component or a part.
#pragma once

#include <string>
#include <typeinfo>

std::string ClassName(const std::type_info& type);
