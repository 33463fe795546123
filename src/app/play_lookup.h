// PlayLookup finds what a play script names: an object by its name or by a path
// "PARENT[i]/NAME", a button by its object's name or by its bound operation, and an input
// field. A name that finds nothing, or more than one object where one is wanted, throws a
// ScriptError that says so. A script sees every part as made: the lookups build the waiting
// parts that carry what they look for, and the objects whose parts they read.
#pragma once

#include <string>

class Button;
class Engine;
class GameObject;
class InputField;

class PlayLookup {
 public:
  explicit PlayLookup(Engine& engine) : engine_(engine) {}

  // Whether `name` is a path rather than a plain object name.
  static bool IsPath(const std::string& name);

  // The one object named `name`; among several, the one shown. A path "PARENT[i]/NAME" names
  // the object NAME inside the i-th child of PARENT, and "PARENT[i]" that child. Its own
  // parts may still wait; FindMade() builds them.
  GameObject& FindObject(const std::string& name);
  GameObject& FindMade(const std::string& name);
  GameObject& FindPath(const std::string& path);
  // The one button named `name`, or else bound to the operation `name`; when `mustBeShown`,
  // only a shown, interactable one counts.
  Button& FindButton(const std::string& name, bool mustBeShown);
  // The one shown input field named `name`, or at the path `name`.
  InputField& FindShownField(const std::string& name);

 private:
  Engine& engine_;
};
