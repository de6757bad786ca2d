// Generated pictures and sounds kept on disk beside the saves, so that a later run of the same
// build reads them back instead of painting and synthesising them again. A file names its asset,
// the build that made it and what else it was made from; anything else (another build, a damaged or cut-short file) is made
// afresh and written again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class AudioClip;
class Texture;

class AssetCache {
 public:
  // The folder to keep files in; empty keeps nothing (the default). A pinned folder stays
  // through later unpinned calls: a batch of runs shares one cache.
  static void SetFolder(std::string folder, bool pin = false);
  static const std::string& Folder();

  // The asset `id` read from the cache, else made by `make` and stored (when it made one).
  static std::shared_ptr<Texture> FindTexture(std::string_view id, const std::function<std::shared_ptr<Texture>()>& make);
  static std::shared_ptr<AudioClip> FindClip(std::string_view id, const std::function<std::shared_ptr<AudioClip>()>& make);

  // What distinguishes this build's assets from another's: the running program's size and time.
  static const std::string& BuildStamp();
  // What an asset is made from besides the program (a song file's text, say), asked at each
  // look-up and store: a stored copy made from other sources is made again. Empty for none.
  using SourceStamper = std::function<std::string(std::string_view id)>;
  static void SetSourceStamper(SourceStamper stamper);
};
