// Named assets made by content (pictures, meshes, materials, sounds), so that data files can
// refer to them by string id. An asset can be registered ready-made or as a factory that runs
// on first look-up, so start-up only pays for what the game asks for.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

template <class T>
class AssetRegistry {
 public:
  using Factory = std::function<std::shared_ptr<T>()>;
  // What runs a factory on first look-up, given the id (a disk cache); none calls it directly.
  using Maker = std::shared_ptr<T> (*)(std::string_view id, const Factory& factory);
  static void SetMaker(Maker maker) { MakerSlot() = maker; }

  static void Register(std::string id, std::shared_ptr<T> asset) { Entries()[std::move(id)] = Entry{nullptr, std::move(asset)}; }
  static void RegisterFactory(std::string id, Factory factory) {
    Entries()[std::move(id)] = Entry{std::move(factory), nullptr};
  }
  // The asset, made now if it was registered as a factory; nothing for an unknown id.
  static std::shared_ptr<T> Find(std::string_view id) {
    auto it = Entries().find(id);
    if (it == Entries().end()) return nullptr;
    Entry& e = it->second;
    if (!e.asset && e.factory) e.asset = MakerSlot() ? MakerSlot()(it->first, e.factory) : e.factory();
    return e.asset;
  }
  static bool Has(std::string_view id) { return Entries().find(id) != Entries().end(); }
  static std::vector<std::string> Ids() {
    std::vector<std::string> ids;
    for (const auto& [id, e] : Entries()) ids.push_back(id);
    return ids;
  }

 private:
  struct Entry {
    Factory factory;
    std::shared_ptr<T> asset;
  };
  static Maker& MakerSlot() {
    static Maker maker = nullptr;
    return maker;
  }
  static std::map<std::string, Entry, std::less<>>& Entries() {
    static std::map<std::string, Entry, std::less<>> entries;
    return entries;
  }
};
