// A position in world coordinates: x to the right, y down the screen, z toward the viewer,
// in reference pixels of the 360 x 640 canvas.
#pragma once

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend bool operator==(Vector3, Vector3) = default;
};
