// The shortest text that reads back as the same 32-bit float ("40.5", "78.36001"), with no
// locale: how the app writes a float for machines (exports, logs, play-script answers).
#pragma once

#include <string>

// "NaN", "Infinity" and "-Infinity" for the values that have no digits.
std::string ShortestFloatText(float value);
