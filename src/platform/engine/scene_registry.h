// The scenes the app can load by name. A scene is a function that builds its objects and
// sets their components' settings; the engine then runs the creation calls.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class Engine;

class SceneRegistry {
 public:
  using Builder = std::function<void(Engine&)>;

  void Add(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }
  const Builder* Find(const std::string& name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : &it->second;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders_) {
      names.push_back(name);
    }
    return names;
  }

 private:
  std::map<std::string, Builder> builders_;
};
