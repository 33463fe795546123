// The scene utilities' parts of the app's layouts: the converter buttons on the main panel,
// the featured-foods carousel on the category chooser, the list position file and the
// app-wide session object, and the scenes of the chicken and beef converters.
#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/scene_registry.h"

// A row of two half-width buttons, `chicken` and `beef`, that open the converter scenes.
void AddConverterButtons(Engine& engine, GameObject* mainPanel);
// A carousel of a few featured foods, paged with the buttons `previous` and `next`.
void BuildFeaturedFoods(Engine& engine, GameObject* panel);
// The top-level object that saves `listItemFolder`'s position at quit and reads it back at
// start ("positionFile"), and the session object that outlives scene loads ("AppSession").
void AttachPositionFile(Engine& engine, GameObject* listItemFolder);
// The scenes "CHICKEN", "BEEF" and "proteinsOfTheDay".
void RegisterConverterScenes(SceneRegistry& scenes);
