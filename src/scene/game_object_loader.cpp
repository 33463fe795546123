#include "scene/game_object_loader.h"

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/engine/engine.h"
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
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    if (error) {
      Log::Error("cannot read the list position from " + path.string() + ": " + error.message());
    }
    return;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Error("cannot read the list position: cannot open " + path.string());
    return;
  }
  std::string bytes(kMaxFileSize + 1, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (file.bad()) {
    Log::Error("cannot read the list position: reading " + path.string() + " failed");
    return;
  }
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  file.close();
  if (bytes.size() > kMaxFileSize) {
    Log::Error("cannot read the list position from " + path.string() +
               ": the file is larger than " + std::to_string(kMaxFileSize) + " bytes");
    return;
  }

  if (bytes.empty()) {
    Log::Error("cannot read the list position from " + path.string() + ": the file is empty");
    return;
  }
  Vector3 position;
  if (auto problem = PositionStream::Decode(bytes, position)) {
    Log::Error("cannot read the list position from " + path.string() + ": " + *problem);
    return;
  }
  GetEngine().CreateObject("Content")->SetPosition(position);
}
