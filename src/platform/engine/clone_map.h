// The correspondence between a template and its clone, with which the engine points the
// references copied with a clone into the clone instead. The clone's tree is the template's
// shape for shape, so an object's counterpart is found by walking up to the template's top
// and down the same child positions: nothing is stored, whatever the template's size.
#pragma once

class GameObject;
class Component;

class CloneMap {
 public:
  CloneMap(const GameObject& original, GameObject& clone) : original_(original), clone_(clone) {}

  // The clone of `object` or of `component`, or nullptr when it is not part of the template.
  GameObject* Find(const GameObject* object) const;
  Component* Find(const Component* component) const;

 private:
  const GameObject& original_;
  GameObject& clone_;
};
