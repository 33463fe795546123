/*
 * Restores a saved position in steps that must each succeed: find the data directory, read the
 * file under a size limit, decode the bytes, and only then create the object. A failure on the way
 * creates nothing.
 */
#include "scene/game_object_loader.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/files/regular_file.h"
#include "platform/log/log.h"
#include "scene/position_stream.h"

namespace {

// A valid file is about a hundred bytes; anything far larger is not worth reading whole.
constexpr std::size_t kMaxFileSize = 4096;

}  // namespace

void GameObjectLoader::LoadGameObjectData() {
  const auto& directory = GetEngine().GetServices().dataDirectory;
  if (directory.empty()) {
    return;
  }
  const auto path = directory / saveFileName;
  const RegularFile::Contents file = RegularFile::Read(path, kMaxFileSize);
  if (file.status == RegularFile::Status::Missing) {
    return;
  }
  if (file.status == RegularFile::Status::Failed) {
    Log::Error("cannot read the list position from " + path.string() + ": " + file.why);
    return;
  }
  const std::string& bytes = file.bytes;
  // Checked ahead of Decode so that an empty file gets a message of its own.
  if (bytes.empty()) {
    Log::Error("cannot read the list position from " + path.string() + ": the file is empty");
    return;
  }
  Vector3 position;
  // A returned value is the reason for the failure; position is used only when there is none.
  if (auto problem = PositionStream::Decode(bytes, position)) {
    Log::Error("cannot read the list position from " + path.string() + ": " + *problem);
    return;
  }
  GetEngine().CreateObject("Content")->SetPosition(position);
}
