#include "platform/storage/AssetCache.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/render/Texture.h"

namespace fs = std::filesystem;

namespace {
constexpr char kMagic[8] = {'C', 'T', 'R', 'L', 'A', 'C', '0', '1'};

struct State {
  std::string folder;
  bool pinned = false;
  AssetCache::SourceStamper sources;
};
State& Cache() {
  static State state;
  return state;
}

uint64_t Checksum(const void* data, size_t size) {
  // FNV-1a: catches a damaged or cut-short file, which is all it is for.
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// A file name from the id: letters, digits, '-' and '.' kept, anything else '_'. The id is
// stored in the file too, so two ids that map to one name never mix.
std::string FileFor(std::string_view id, const char* kind) {
  std::string name;
  for (char c : id) name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' ? c : '_';
  return (fs::path(Cache().folder) / (name + kind)).string();
}

// Little record writer and reader: header fields, then the payload with its checksum.
class Writer {
 public:
  template <class V>
  void Put(const V& v) {
    const auto* p = reinterpret_cast<const char*>(&v);
    bytes_.insert(bytes_.end(), p, p + sizeof v);
  }
  void PutText(std::string_view s) {
    Put(static_cast<uint32_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
  }
  void PutPayload(const void* data, size_t size) {
    Put(static_cast<uint64_t>(size));
    Put(Checksum(data, size));
    const auto* p = static_cast<const char*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  // Written under a temporary name and moved into place, so a reader never sees half a file.
  void Save(const std::string& file) const {
    // Only the cache folder itself is made: a data folder that has gone stays gone.
    std::error_code ec;
    fs::create_directory(fs::path(file).parent_path(), ec);
    const std::string temp = file + ".tmp" + std::to_string(::getpid());
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
      if (!out) {
        out.close();
        fs::remove(temp, ec);
        return;
      }
    }
    fs::rename(temp, file, ec);
    if (ec) fs::remove(temp, ec);
  }

 private:
  std::vector<char> bytes_;
};

class Reader {
 public:
  explicit Reader(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fileSize_ = bytes_.size();
    ok_ = true;
  }
  // Only the first `limit` bytes, for a look at the header; fileSize() is still the whole file's.
  Reader(const std::string& file, size_t limit) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return;
    const std::streamoff size = in.tellg();
    if (size < 0) return;
    fileSize_ = static_cast<size_t>(size);
    bytes_.resize(std::min(fileSize_, limit));
    in.seekg(0);
    ok_ = static_cast<bool>(in.read(bytes_.data(), static_cast<std::streamsize>(bytes_.size())));
  }
  bool ok() const { return ok_; }
  size_t position() const { return at_; }
  size_t fileSize() const { return fileSize_; }
  template <class V>
  bool Get(V& v) {
    if (!ok_ || bytes_.size() - at_ < sizeof v) return ok_ = false;
    std::memcpy(&v, bytes_.data() + at_, sizeof v);
    at_ += sizeof v;
    return true;
  }
  bool GetText(std::string& s) {
    uint32_t n = 0;
    if (!Get(n) || bytes_.size() - at_ < n) return ok_ = false;
    s.assign(bytes_.data() + at_, n);
    at_ += n;
    return true;
  }
  // The payload as `count` values of V, when its size and checksum match.
  template <class V>
  bool GetPayload(std::vector<V>& out, size_t count) {
    uint64_t size = 0, sum = 0;
    if (!Get(size) || !Get(sum) || size != count * sizeof(V) || bytes_.size() - at_ != size) return ok_ = false;
    if (Checksum(bytes_.data() + at_, size) != sum) return ok_ = false;
    out.resize(count);
    std::memcpy(out.data(), bytes_.data() + at_, size);
    return true;
  }

 private:
  std::vector<char> bytes_;
  size_t at_ = 0;
  size_t fileSize_ = 0;
  bool ok_ = false;
};

// The build's stamp, followed by that of the asset's other sources when it has any.
std::string StampFor(std::string_view id) {
  std::string stamp = AssetCache::BuildStamp();
  if (const auto& sources = Cache().sources)
    if (std::string source = sources(id); !source.empty()) stamp += " " + source;
  return stamp;
}

// The common header: magic, stamp and id; false when the file is not this asset's.
bool ReadHeader(Reader& r, std::string_view id) {
  char magic[sizeof kMagic];
  std::string stamp, storedId;
  return r.Get(magic) && std::memcmp(magic, kMagic, sizeof kMagic) == 0 && r.GetText(stamp) &&
         stamp == StampFor(id) && r.GetText(storedId) && storedId == id;
}

void WriteHeader(Writer& w, std::string_view id) {
  w.Put(kMagic);
  w.PutText(StampFor(id));
  w.PutText(id);
}

constexpr int kMaxSide = 16384;
// Enough for any header: a look at a file reads this much of it at most.
constexpr size_t kHeaderLook = 4096;
constexpr int kMaxFrames = 48000 * 600;

struct TextureHeader {
  int32_t width = 0, height = 0;
  uint8_t mipmaps = 0;
  std::string name;

  size_t payloadBytes() const { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }
};

bool ReadTextureHeader(Reader& r, std::string_view id, TextureHeader& h) {
  return r.ok() && ReadHeader(r, id) && r.Get(h.width) && r.Get(h.height) && r.Get(h.mipmaps) && r.GetText(h.name) &&
         h.width > 0 && h.height > 0 && h.width <= kMaxSide && h.height <= kMaxSide;
}

// As PeekClip: the header of a file whose length matches it.
bool PeekTexture(const std::string& file, std::string_view id, TextureHeader& h) {
  Reader r(file, kHeaderLook);
  uint64_t size = 0, sum = 0;
  return ReadTextureHeader(r, id, h) && r.Get(size) && r.Get(sum) && size == h.payloadBytes() &&
         r.fileSize() == r.position() + size;
}

bool LoadPixels(const std::string& file, std::string_view id, std::vector<uint8_t>& pixels) {
  Reader r(file);
  TextureHeader h;
  return ReadTextureHeader(r, id, h) && r.GetPayload(pixels, h.payloadBytes());
}

// `t` describes the picture; `pixels` are its own, or those painted for a deferred t.
void SaveTexture(const std::string& file, std::string_view id, const Texture& t, const std::vector<uint8_t>& pixels) {
  const size_t expected = static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4;
  if (pixels.size() != expected) return;
  Writer w;
  WriteHeader(w, id);
  w.Put(static_cast<int32_t>(t.width()));
  w.Put(static_cast<int32_t>(t.height()));
  w.Put(static_cast<uint8_t>(t.mipmaps()));
  w.PutText(t.name);
  w.PutPayload(pixels.data(), pixels.size());
  w.Save(file);
}

struct ClipHeader {
  std::string name;
  AudioClip::Encoding encoding = AudioClip::Encoding::Float32;
  int32_t channels = 0, frequency = 0, frames = 0;
  float minDistance = 0, maxDistance = 0, farFrom = 0;

  size_t count() const { return static_cast<size_t>(frames) * static_cast<size_t>(channels); }
  size_t payloadBytes() const {
    return count() * (encoding == AudioClip::Encoding::Pcm16 ? sizeof(int16_t) : sizeof(float));
  }
};

// Everything about a stored sound but its samples; false when the file is not this asset's.
bool ReadClipHeader(Reader& r, std::string_view id, ClipHeader& h) {
  uint8_t encoding = 0;
  if (!r.ok() || !ReadHeader(r, id) || !r.GetText(h.name) || !r.Get(encoding) || !r.Get(h.channels) ||
      !r.Get(h.frequency) || !r.Get(h.frames) || !r.Get(h.minDistance) || !r.Get(h.maxDistance) || !r.Get(h.farFrom) ||
      (h.channels != 1 && h.channels != 2) || h.frequency <= 0 || h.frames <= 0 || h.frames > kMaxFrames ||
      encoding > static_cast<uint8_t>(AudioClip::Encoding::Float32))
    return false;
  h.encoding = static_cast<AudioClip::Encoding>(encoding);
  return true;
}

// A header followed by no more and no less than the payload it describes: a file cut short
// or run on is not used. The checksum is looked at only when the samples are read.
bool PeekClip(const std::string& file, std::string_view id, ClipHeader& h) {
  Reader r(file, kHeaderLook);
  uint64_t size = 0, sum = 0;
  return ReadClipHeader(r, id, h) && r.Get(size) && r.Get(sum) && size == h.payloadBytes() &&
         r.fileSize() == r.position() + size;
}

void Place(AudioClip& clip, const ClipHeader& h) {
  clip.pointMinDistance = h.minDistance;
  clip.pointMaxDistance = h.maxDistance;
  clip.farFrom = h.farFrom;
}

std::shared_ptr<AudioClip> LoadClip(const std::string& file, std::string_view id) {
  Reader r(file);
  ClipHeader h;
  if (!ReadClipHeader(r, id, h)) return nullptr;
  std::shared_ptr<AudioClip> clip;
  if (h.encoding == AudioClip::Encoding::Float32) {
    std::vector<float> samples;
    if (r.GetPayload(samples, h.count())) clip = AudioClip::Create(h.name, std::move(samples), h.channels, h.frequency);
  } else {
    std::vector<int16_t> samples;
    if (r.GetPayload(samples, h.count())) clip = AudioClip::Create(h.name, std::move(samples), h.channels, h.frequency);
  }
  if (clip) Place(*clip, h);
  return clip;
}

// `c` describes the sound; `samples` (c itself, or what was made for a deferred c) holds them.
void SaveClip(const std::string& file, std::string_view id, const AudioClip& c, const AudioClip& samples) {
  // A clip tied to another (near and far versions) is made with its partner each run.
  if (!c.nearVersion.expired() || !c.farVersion.expired()) return;
  const bool pcm = c.encoding() == AudioClip::Encoding::Pcm16;
  const size_t count = static_cast<size_t>(c.samples()) * static_cast<size_t>(c.channels());
  if (samples.encoding() != c.encoding() || samples.channels() != c.channels() ||
      samples.frequency() != c.frequency() || (pcm ? samples.pcm16().size() : samples.float32().size()) != count)
    return;
  Writer w;
  WriteHeader(w, id);
  w.PutText(c.name);
  w.Put(static_cast<uint8_t>(c.encoding()));
  w.Put(static_cast<int32_t>(c.channels()));
  w.Put(static_cast<int32_t>(c.frequency()));
  w.Put(static_cast<int32_t>(c.samples()));
  w.Put(c.pointMinDistance);
  w.Put(c.pointMaxDistance);
  w.Put(c.farFrom);
  if (pcm) w.PutPayload(samples.pcm16().data(), count * sizeof(int16_t));
  else w.PutPayload(samples.float32().data(), count * sizeof(float));
  w.Save(file);
}
}  // namespace

void AssetCache::SetFolder(std::string folder, bool pin) {
  State& s = Cache();
  if (s.pinned && !pin) return;
  s.folder = std::move(folder);
  s.pinned = pin;
}

const std::string& AssetCache::Folder() { return Cache().folder; }

void AssetCache::SetSourceStamper(SourceStamper stamper) { Cache().sources = std::move(stamper); }

const std::string& AssetCache::BuildStamp() {
  static const std::string stamp = [] {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string();
    const auto size = fs::file_size(self, ec);
    const auto time = fs::last_write_time(self, ec).time_since_epoch().count();
    return ec ? std::string() : std::to_string(size) + "-" + std::to_string(time);
  }();
  return stamp;
}

std::shared_ptr<Texture> AssetCache::FindTexture(std::string_view id, const std::function<std::shared_ptr<Texture>()>& make) {
  if (Folder().empty() || BuildStamp().empty()) return make();
  const std::string file = FileFor(id, ".texture");
  // A stored picture is read when first drawn or read: start-up reads no more than the
  // pictures on its first screen, however many the catalogue holds.
  if (TextureHeader h; PeekTexture(file, id, h)) {
    auto texture = Texture::CreateDeferred(h.width, h.height, h.mipmaps != 0, [file, id = std::string(id), make] {
      if (std::vector<uint8_t> pixels; LoadPixels(file, id, pixels)) return pixels;
      // Damaged since it was looked at: painted again now, and kept.
      std::shared_ptr<Texture> again = make();
      if (!again) return std::vector<uint8_t>();
      SaveTexture(file, id, *again, again->pixels());
      return again->pixels();
    });
    texture->name = std::move(h.name);
    return texture;
  }
  std::shared_ptr<Texture> made = make();
  if (!made) return nullptr;
  if (made->pixelsLoaded()) {
    SaveTexture(file, id, *made, made->pixels());
    return made;
  }
  // Kept once painted, as a sound made on first use is.
  Texture* described = made.get();
  made->WrapPixelLoader([id = std::string(id), described](Texture::PixelLoader inner) {
    return Texture::PixelLoader([inner = std::move(inner), id, described] {
      std::vector<uint8_t> pixels = inner();
      if (!Folder().empty()) SaveTexture(FileFor(id, ".texture"), id, *described, pixels);
      return pixels;
    });
  });
  return made;
}

std::shared_ptr<AudioClip> AssetCache::FindClip(std::string_view id, const std::function<std::shared_ptr<AudioClip>()>& make) {
  if (Folder().empty() || BuildStamp().empty()) return make();
  const std::string file = FileFor(id, ".sound");
  // A stored sound is read only when something reads its samples: a run without a sound
  // device reads none.
  if (ClipHeader h; PeekClip(file, id, h)) {
    auto clip = AudioClip::CreateDeferred(
        h.name, h.encoding, h.channels, h.frequency, h.frames,
        [file, id = std::string(id), make]() -> std::shared_ptr<AudioClip> {
          if (auto cached = LoadClip(file, id)) return cached;
          // Damaged since it was looked at: made again now, and kept.
          std::shared_ptr<AudioClip> again = make();
          if (again) SaveClip(file, id, *again, *again);
          return again;
        });
    Place(*clip, h);
    return clip;
  }
  std::shared_ptr<AudioClip> made = make();
  if (!made) return nullptr;
  if (made->samplesMade()) {
    SaveClip(file, id, *made, *made);
    return made;
  }
  // Kept when its samples are made, in the cache folder of that moment. The maker lives
  // inside the clip, so the pointer holds.
  AudioClip* described = made.get();
  made->WrapSampleMaker([id = std::string(id), described](AudioClip::SampleMaker inner) {
    return AudioClip::SampleMaker([inner = std::move(inner), id, described]() -> std::shared_ptr<AudioClip> {
      std::shared_ptr<AudioClip> samples = inner();
      if (samples && !Folder().empty()) SaveClip(FileFor(id, ".sound"), id, *described, *samples);
      return samples;
    });
  });
  return made;
}
