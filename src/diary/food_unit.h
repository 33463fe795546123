// The unit a catalogue food is typed in. Millilitres (the milks) count like grams in the
// arithmetic; the unit only changes the words shown to the user.
#pragma once

enum class FoodUnit { Grams, Millilitres };
