#include "scene/game_object_serializer.h"

#include "platform/engine/engine.h"
#include "platform/files/atomic_file.h"
#include "platform/log/log.h"
#include "scene/position_stream.h"

void GameObjectSerializer::SaveGameObjectData() {
  const auto& directory = GetEngine().GetServices().dataDirectory;
  if (directory.empty()) {
    Log::Error("cannot save the list position: there is no data directory");
    return;
  }
  // The position is read before the file is touched, and the file is replaced as a whole,
  // so a failure at any step leaves the previous file as it was.
  const Vector3 position = listItemFolder->Position();
  if (auto error =
          AtomicFile::Replace(directory / saveFileName, PositionStream::Encode(position))) {
    Log::Error("cannot save the list position: " + *error);
  }
}
